#include "ScreenPreview.h"

#include <algorithm>

#include "Counter.h"
#include "Icons.h"
#include "Text.h"
#include "shell/HotSpotMap.h"
#include "shell/ScreenGeometry.h"

namespace assets {
namespace {

using quill::ClientRect;

// White text on black in the program's text boxes (the program writes with a 16-pixel
// Arial; this is only a stand-in of about that size).
void TextBox(Canvas& c, const ClientRect& r, const std::string& text) {
  c.FillPath(Path().AddRect(ToRect(r)), Rgb8(0, 0, 0));
  TextStyle st{8.5, 1.3, 0.2, true};
  // ClientRect's right edge is inclusive, so the middle needs the extra 1: a box from 50 to 161
  // covers 112 pixels and centres on 106.
  DrawText(c, text, st, (r.left + r.right + 1) / 2.0, r.top + 13.5, Rgb8(255, 255, 255), Align::Centre);
}

// A stand-in photo: the icon's landscape, drawn big.
void Photo(Canvas& c, const Rect& r) {
  c.FillPath(Path().AddRect(r), Paint::Linear({r.x, r.y}, {r.x, r.Bottom()},
                                              {{0, Rgb8(70, 130, 220)}, {0.6f, Rgb8(180, 214, 248)},
                                               {0.61f, Rgb8(80, 160, 90)}, {1, Rgb8(40, 110, 50)}}));
  c.FillPath(Path().AddCircle({r.x + r.w * 0.3, r.y + r.h * 0.3}, r.h * 0.12), Rgb8(255, 226, 110));
}

void PageView(Canvas& c) {
  Rect v = ToRect(quill::kPageViewRect);
  // The page is sized from the height, with 4 pixels free above and below, and then centred
  // across. Its cells sit on an even pitch and are 4 pixels smaller than that pitch, which leaves
  // the white gaps between photos.
  c.FillPath(Path().AddRect(v), kShellBlue);
  // A letter page with two columns of three cells, as the landscape layouts give.
  double ph = v.h - 8, pw = ph * 5100 / 6600;
  Rect page{v.x + (v.w - pw) / 2, v.y + 4, pw, ph};
  c.FillPath(Path().AddRect(page), Rgb8(255, 255, 255));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) {
      Rect cell{page.x + 10 + col * (pw - 20) / 2, page.y + 12 + row * (ph - 24) / 3, (pw - 20) / 2 - 4,
                (ph - 24) / 3 - 4};
      Photo(c, cell.Inset(3));
    }
}

void LayoutStrip(Canvas& c) {
  Rect s = ToRect(quill::kLayoutStripRect);
  c.FillPath(Path().AddRect(s), Rgb8(114, 134, 217));
  double slot = s.w / 5;
  // Sample k shows k + 1 rows, so the five papers run from one row to five. The row height is the
  // paper's height less 12, shared out among the rows.
  for (int k = 0; k < 5; ++k) {
    double ph = s.h - 12, pw = ph * 5100 / 6600;
    Rect paper{s.x + slot * k + (slot - pw) / 2, s.y + 6, pw, ph};
    c.FillPath(Path().AddRect(paper), Rgb8(255, 255, 255));
    Rgba fill = k == 1 ? Rgb8(188, 0, 35) : Rgb8(57, 83, 190);
    int rows = k + 1;
    for (int r = 0; r < rows; ++r) {
      Rect cell{paper.x + 6, paper.y + 6 + r * (ph - 12) / rows, pw - 12, (ph - 12) / rows - 2};
      c.FillPath(Path().AddRect(cell), Rgb8(255, 255, 255));
      c.FillPath(Path().AddRect(cell.Inset(1)), fill);
    }
  }
}

void AlbumStrip(Canvas& c, quill::ScreenState screen) {
  for (int k = 0; k < quill::kAlbumCellCount; ++k) {
    Rect cell = ToRect(quill::AlbumCellRect(k));
    c.FillPath(Path().AddRect(cell), k == 0 ? Rgb8(0, 0, 188) : kShellBlue);
    // The crop screen shows blank shapes that go from tall to wide: 60x100, 80x85, then 100x70.
    // The other screens use one 100x75 photo size.
    double tw = screen == quill::ScreenState::Crop ? 60 + 20 * k : 100, th = screen == quill::ScreenState::Crop ? 100 - 15 * k : 75;
    // Rounding down keeps the thumbnail on whole pixels: a 60x100 shape leaves 27.5 and 7.5, which
    // become offsets of 27 and 7.
    Rect thumb{cell.x + std::floor((115 - tw) / 2), cell.y + std::floor((115 - th) / 2), tw, th};
    c.FillPath(Path().AddRect(thumb.Inset(-1)), Rgb8(0, 0, 0));
    if (screen == quill::ScreenState::Crop) c.FillPath(Path().AddRect(thumb), Rgb8(255, 255, 255));
    else Photo(c, thumb);
  }
  ClientRect name{50, 32, 161, 47};
  c.FillPath(Path().AddRect(ToRect(name)), Rgb8(0, 0, 0));
  const char* title = screen == quill::ScreenState::Crop ? "Crop Shapes"
                    : screen == quill::ScreenState::Edit ? "Effects" : "Frames";
  TextStyle st{8.5, 1.3, 0.2, true};
  DrawText(c, title, st, 104, 45.5, Rgb8(255, 255, 255), Align::Centre);
}

void Preview(Canvas& c, quill::ScreenState screen) {
  Rect p = ToRect(quill::kTouchUpPreviewRect);
  c.FillPath(Path().AddRect(p), screen == quill::ScreenState::Frame ? Rgb8(255, 255, 255) : Rgb8(100, 127, 232));
  // The photo keeps 20 pixels free at either side and is three quarters as high as it is wide.
  Rect photo{p.x + 20, p.y + 50, p.w - 40, (p.w - 40) * 0.75};
  Photo(c, photo);
  if (screen == quill::ScreenState::Crop) {
    Rect crop = photo.Inset(30);
    c.StrokePath(Path().AddRect(crop), StrokeStyle{1, LineJoin::Miter, LineCap::Butt}, Rgb8(0, 0, 0));
  }
}

}  // namespace

Canvas ComposeScreen(Skin skin, ButtonLook look) {
  Canvas background = DrawSkinBackground(skin);
  Canvas c = DrawSkin(skin, background);
  quill::ScreenState screen = ScreenOf(skin);
  for (int i : SkinHotSpots(skin)) {
    bool slider = quill::HotSpotSlider(i) != quill::SliderAxis::None;
    ButtonLook l = look;
    if (RestingLook(skin, i) == ButtonLook::Idle) l = ButtonLook::Idle;  // never lit on an empty page
    // DrawSkin has already pasted the resting buttons, so a normal one needs nothing more. Slider
    // thumbs are not part of the skin and are drawn here in every look.
    if (l == ButtonLook::Normal && !slider) continue;
    quill::ClientRect t = slider ? quill::SliderThumbRect(i, quill::SliderThumbTravel(i).start)
                                 : quill::HotSpotAt(i).rect;
    c.Paste(DrawFace(background, i, l), t.left, t.top);
  }
  if (screen == quill::ScreenState::Layout) {
    c.Paste(DrawCounter(2), quill::kCopiesCounterRect.left, quill::kCopiesCounterRect.top);
    PageView(c);
    LayoutStrip(c);
    TextBox(c, quill::kLayoutNameBox, "Landscape Photos");
    TextBox(c, quill::kPhotoSizeBox, " Photo Size: 3.9\"x2.9\"");
  } else {
    AlbumStrip(c, screen);
    Preview(c, screen);
  }
  return c;
}

}  // namespace assets
