/*
 * Draws the about window's background and the faces of its button, and writes them as 24-bit BMP
 * files. The background is drawn once without the button; each face is a crop of it with the pill
 * drawn on top, so the pixels around the pill match the window in every look. The normal face is
 * then pasted into a copy of the background, which becomes the main picture. Each file is read
 * back after writing, and a failure is carried into the final result without stopping the rest.
 */
#include "AboutArt.h"

#include <cmath>

#include "BmpWriter.h"
#include "FileOutput.h"
#include "Icons.h"
#include "Shadow.h"
#include "Text.h"
#include "Theme.h"
#include "formats/Bmp.h"

namespace assets {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Both ends lie at x = 0, so the colour changes with y alone.
Paint Vertical(double top, double bottom, Rgba a, Rgba b) {
  return Paint::Linear({0, top}, {0, bottom}, {{0, a}, {1, b}});
}

// One print of the illustration: white paper with a scene, tilted about its centre.
void Print(Canvas& c, Rect paper, double degrees, int scene) {
  // The paper, the photo area and the scene's points all go through this one transform, which
  // keeps them aligned at any angle.
  Affine tilt = Affine::RotateAbout(degrees, paper.Centre());
  Path outline = Path().AddRoundedRect(paper, 2).Transformed(tilt);
  DrawShadow(c, outline, ShadowStyle{1, 3, 3.5, Rgb8(0, 0, 10, 150)});
  c.FillPath(outline, Rgb8(250, 251, 255));
  Rect photo = paper.Inset(7);
  // Scenes are drawn on a layer of their own because their shapes run over the photo's edge; the
  // layer is clipped to the photo before it goes onto the paper.
  Canvas layer(c.Width(), c.Height());
  // Turns fractions of the photo into tilted canvas points: (0, 0) is its top left corner and (1,
  // 1) its bottom right. Values outside 0 to 1 fall beyond the photo.
  auto at = [&](double u, double v) { return tilt.Apply({photo.x + photo.w * u, photo.y + photo.h * v}); };
  Path area = Path().AddRect(photo).Transformed(tilt);
  if (scene == 0) {  // sunny hills
    layer.FillPath(area, Paint::Linear(at(0, 0), at(0, 0.7), {{0, Rgb8(52, 104, 210)}, {1, Rgb8(176, 216, 250)}}));
    layer.FillPath(Path().AddCircle(at(0.72, 0.3), photo.h * 0.12), Rgb8(255, 222, 90));
    Path hill;
    hill.MoveTo(at(-0.05, 0.75)).CubicTo(at(0.25, 0.5), at(0.55, 0.55), at(1.05, 0.7)).LineTo(at(1.05, 1.05))
        .LineTo(at(-0.05, 1.05)).Close();
    layer.FillPath(hill, Paint::Linear(at(0, 0.55), at(0, 1), {{0, Rgb8(146, 210, 74)}, {1, Rgb8(52, 140, 46)}}));
  } else if (scene == 1) {  // sea at dusk in the shell blue
    // The stops at 0.55 and 0.56 almost touch, which gives a sharp horizon instead of a blend from
    // sky to sea.
    layer.FillPath(area, Paint::Linear(at(0, 0), at(0, 1), {{0, Rgb8(255, 170, 110)}, {0.55f, Rgb8(250, 214, 160)},
                                                          {0.56f, Shade(kShellBlue, -0.2f)}, {1, Shade(kShellBlue, -0.5f)}}));
    layer.FillPath(Path().AddCircle(at(0.5, 0.55), photo.h * 0.16), Rgb8(255, 240, 200), FillRule::NonZero, 0.9f);
    // Drawn after the sun, whose centre is at 0.55, so the water hides its lower half. It reaches
    // 0.555 + 0.5 = 1.055, just past the bottom edge.
    layer.FillPath(Path().AddRect({photo.x, photo.y + photo.h * 0.555, photo.w, photo.h * 0.5}).Transformed(tilt),
                   Paint::Linear(at(0, 0.56), at(0, 1), {{0, Shade(kShellBlue, -0.1f)}, {1, Shade(kShellBlue, -0.55f)}}));
  } else {  // a flower
    layer.FillPath(area, Paint::Linear(at(0, 0), at(0, 1), {{0, Rgb8(120, 190, 110)}, {1, Rgb8(40, 110, 60)}}));
    for (int k = 0; k < 6; ++k) {
      // Six petals 60 degrees apart. The offsets are fractions of different sides: a photo of 90
      // by 64 gives 0.16 * 90 = 14.4 across and 0.2 * 64 = 12.8 down.
      double a = k * kPi / 3;
      Point p = at(0.5 + 0.16 * std::cos(a), 0.5 + 0.2 * std::sin(a));
      layer.FillPath(Path().AddCircle(p, photo.h * 0.17), Rgb8(255, 120, 170));
    }
    layer.FillPath(Path().AddCircle(at(0.5, 0.5), photo.h * 0.13), Rgb8(255, 214, 80));
  }
  layer.ClipTo(Rasterize(area, c.Width(), c.Height()));
  c.Draw(layer);
}

IconFn WebSiteContent() {
  return [](int w, int h, Point c, double) -> Mask {
    // A globe and the words beside it.
    TextStyle st = LabelText();
    std::string text = "Web Site";
    double tw = TextWidth(text, st), globe = 12, gap = 4;
    // Globe, gap and words are centred as one group, so the measured text width decides where the
    // globe starts.
    double left = c.x - (globe + gap + tw) / 2;
    Point g{left + globe / 2, c.y};
    StrokeStyle pen{1.4, LineJoin::Round, LineCap::Round};
    // The radius is reduced by half the pen width, 1.4 / 2 = 0.7, so the outer edge of the stroke
    // stays within the 12 pixel globe.
    Path lines = Path().AddCircle(g, globe / 2 - 0.7);
    lines.AddEllipse(g, globe * 0.2, globe / 2 - 0.7);
    Path bars;
    bars.MoveTo({g.x - globe / 2 + 1, g.y}).LineTo({g.x + globe / 2 - 1, g.y});
    // At 3.2 from the centre the circle of radius 5.3 is about 4.2 wide to each side, so bars
    // ending at 6 - 2 = 4 meet its stroke without sticking out.
    bars.MoveTo({g.x - globe / 2 + 2, g.y - 3.2}).LineTo({g.x + globe / 2 - 2, g.y - 3.2});
    bars.MoveTo({g.x - globe / 2 + 2, g.y + 3.2}).LineTo({g.x + globe / 2 - 2, g.y + 3.2});
    Mask m = Rasterize(StrokePath(lines, pen).AddPath(StrokePath(bars, StrokeStyle{1.1, LineJoin::Round, LineCap::Butt})), w, h);
    // Rounding before adding 0.5 puts the baseline on a half pixel whatever the cap height is.
    m.Unite(TextMask(w, h, text, st, left + globe + gap, std::round(c.y + st.capHeight / 2) + 0.5));
    return m;
  };
}

bool WritePicture(const std::string& path, const Canvas& picture) {
  std::vector<std::uint8_t> bytes = EncodeBmp24(picture.ToRgba8(), theme::kBaseBottom);
  if (!WriteFileBytes(path, bytes)) return false;
  std::vector<std::uint8_t> back;
  if (!ReadFileBytes(path, back)) return false;
  // The bytes come from the file and not from the buffer just encoded, so a damaged write is
  // noticed too. Status and size are compared, the pixels are not.
  quill::ReadResult read = quill::ReadBmpBytes(back.data(), back.size());
  if (read.status != quill::ReadStatus::Ok || read.width != picture.Width() || read.height != picture.Height())
    return ReportFailure(path, "the program's BMP reader does not read it back at its size");
  return true;
}

}  // namespace

Canvas DrawAboutBackground() {
  Canvas c(kAboutWidth, kAboutHeight);
  Rect all{0, 0, double(kAboutWidth), double(kAboutHeight)};
  c.FillPath(Path().AddRect(all), Vertical(0, kAboutHeight, Rgb8(50, 62, 132), theme::kBaseBottom));
  // A soft light behind the prints.
  c.FillPath(Path().AddRect(all), Paint::Radial({350, 110}, 170, {{0, Rgb8(130, 150, 255, 70)}, {1, Rgb8(130, 150, 255, 0)}}));

  // Later prints cover earlier ones where they overlap, so the order of these three calls decides
  // which lies on top.
  Print(c, {276, 30, 108, 80}, -10, 1);
  Print(c, {334, 66, 104, 78}, 8, 2);
  Print(c, {272, 110, 124, 92}, -3, 0);

  c.Draw(DrawAppIcon(48), 26, 28);
  TextStyle title{17, 3.0, 0.5, true};
  Mask name = TextMask(c.Width(), c.Height(), "Quillora", title, 88, 63.5);
  // The shadow reuses the title's mask one pixel lower and blurred, and has to be filled before
  // the title itself.
  c.Fill(name.Shifted(0, 1).Blurred(1.0), theme::kTextShadow);
  c.Fill(name, theme::kTitle);
  DrawText(c, "2.0", HeadingText(), 88 + TextWidth("Quillora", title) + 6, 51.5, theme::kAccentText);
  DrawCaption(c, "Photo printing at home", 89, 88.5, LabelText(), theme::kCaptionDim);

  const char* features[] = {"Prints of every size on one sheet", "Labels, cards and CD labels",
                            "Crop, special effects and frames", "Photo albums and slide shows"};
  double y = 136.5;
  for (const char* f : features) {
    c.FillPath(Path().AddCircle({34, y - 3.5}, 2.4), theme::kAccentText);
    DrawCaption(c, f, 44, y, LabelText(), theme::kCaption);
    y += 22;
  }

  // The bottom bar with the version and the web-site button.
  DrawPod(c, {6, 280, 448, 44}, 10);
  DrawCaption(c, "Version 2.0", 22, 298.5, LabelText(), theme::kCaption);
  DrawCaption(c, "Click anywhere else to close this window.", 22, 313.5, CaptionText(), theme::kCaptionDim);
  // Inset by half its width, the one pixel line exactly fills the outermost pixels.
  c.StrokePath(Path().AddRect(all.Inset(0.5)), StrokeStyle{1, LineJoin::Miter, LineCap::Butt}, WithAlpha(theme::kPodRim, 0.8f));
  return c;
}

Canvas DrawAboutButton(const Canvas& background, ButtonLook look) {
  // The pill's coordinates are relative to this crop: x = 3 in the face is 377 + 3 = 380 in the
  // window. The background passed in must not have a button on it yet, or the old one would show
  // around the new.
  Canvas face = background.Crop(kAboutButtonX, kAboutButtonY, kAboutButtonWidth, kAboutButtonHeight);
  Rect pill{3, 6, 70, 28};
  DrawPillButton(face, pill, theme::kShell, WebSiteContent(), look);
  return face;
}

bool WriteAboutPictures(const std::string& dir) {
  Canvas background = DrawAboutBackground();
  Canvas withButton = background;
  withButton.Paste(DrawAboutButton(background, ButtonLook::Normal), kAboutButtonX, kAboutButtonY);
  bool ok = WritePicture(dir + "/quilloraabt.log", withButton);
  const char* names[] = {"logo.log", "logo1.log", "logo2.log"};
  const ButtonLook looks[] = {ButtonLook::Normal, ButtonLook::Lit, ButtonLook::Pressed};
  // The write comes before "&& ok", so the remaining faces are still written after a failure while
  // the result stays false.
  for (int i = 0; i < 3; ++i) ok = WritePicture(dir + "/" + names[i], DrawAboutButton(background, looks[i])) && ok;
  return ok;
}

}  // namespace assets
