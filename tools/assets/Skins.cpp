/*
 * Paints the skins of the main window and the faces of its hot spots. DrawSkinBackground makes the
 * bare panel with its wells, grooves and captions; DrawFace cuts a hot spot's piece from that
 * panel and draws the button on it; DrawSkin pastes the resting faces back in place. Skin and
 * faces must come from the same bare background, or a pasted face would show as a patch. Hot spots
 * are known by index and their rectangles come from the shell, while captions and cards have fixed
 * coordinates here that must follow if those rectangles move.
 */
#include "Skins.h"

#include <algorithm>
#include <cmath>

#include "ButtonIcons.h"
#include "Icons.h"
#include "Shadow.h"
#include "Text.h"
#include "shell/HotSpotMap.h"
#include "shell/ScreenGeometry.h"
#include "shell/StringTable.h"

namespace assets {
namespace {

using quill::ClientRect;
using quill::HotSpotAt;
using quill::ScreenState;

constexpr int kWidth = quill::kMainWindowWidth;
constexpr int kHeight = quill::kMainWindowHeight;

// ---------------------------------------------------------------------------------------
// What each hot spot looks like.

enum class FaceKind { Round, Thumb, Logo, SmallLogo, Blank };

// ArtFor fills this by position as kind, body, icon, so the order of the first three fields
// matters. The icon stays null for kinds that do not draw through DrawRoundButton.
struct FaceArt {
  FaceKind kind = FaceKind::Blank;
  theme::BodyColours body{};
  IconFn icon;
  double iconShare = 0.5;   // icon box as a share of the body's diameter
  bool redWhenLit = false;  // the exit button warns before it is clicked
};

FaceArt Round(theme::BodyColours body, IconKind icon, double share = 0.52) {
  FaceArt a;
  a.kind = FaceKind::Round;
  a.body = body;
  a.icon = MakeIcon(icon);
  a.iconShare = share;
  return a;
}

// Makes the plain round button first and then replaces its icon function with one that also
// carries the word.
FaceArt RoundWithWord(theme::BodyColours body, IconKind icon, const char* word, double share) {
  FaceArt a = Round(body, icon, share);
  a.icon = WithWord(icon, word, 0.62);
  return a;
}

// Picks the art by the hot spot's face name. Sliders are sorted out before the names are compared,
// so a slider gets a thumb whatever it is called. A name that matches nothing ends as a blank
// face, which shows plain background.
FaceArt ArtFor(int index) {
  const char* face = quill::HotSpotFaceName(index);
  // A hot spot may have no face name, and a std::string must not be built from a null pointer.
  std::string name = face ? face : "";
  if (quill::HotSpotSlider(index) != quill::SliderAxis::None) return FaceArt{FaceKind::Thumb, {}, nullptr};
  if (name == "tip") return Round(theme::kSteel, IconKind::Tips, 0.62);
  if (name == "help") return Round(theme::kSteel, IconKind::Help, 0.6);
  if (name == "min") return Round(theme::kSteel, IconKind::Minimise, 0.6);
  if (name == "exit") {
    FaceArt a = Round(theme::kSteel, IconKind::Exit, 0.58);
    a.redWhenLit = true;
    return a;
  }
  if (name == "tovanel1") return FaceArt{FaceKind::Logo, {}, nullptr};
  if (name == "tovanel2") return FaceArt{FaceKind::SmallLogo, {}, nullptr};
  if (name == "delete") return Round(theme::kRed, IconKind::ClearPage, 0.56);
  if (name == "get") return Round(theme::kAmber, IconKind::GetPhotos, 0.6);
  if (name == "crop") return Round(theme::kTeal, IconKind::Crop, 0.56);
  if (name == "edit") return Round(theme::kViolet, IconKind::Effects, 0.58);
  if (name == "frame") return Round(theme::kRose, IconKind::Frame, 0.54);
  if (name == "toggle") return Round(theme::kSteel, IconKind::Cycle, 0.66);
  // Some buttons appear under two names; both lead to the same art so that they look alike.
  if (name == "plus" || name == "pluse") return Round(theme::kSteel, IconKind::Plus, 0.5);
  if (name == "minus" || name == "minuse") return Round(theme::kSteel, IconKind::Minus, 0.5);
  if (name == "setup") return Round(theme::kSteel, IconKind::PrinterSetup, 0.6);
  if (name == "print") return RoundWithWord(theme::kShell, IconKind::Printer, "Print", 0.62);
  if (name == "up" || name == "upf") return Round(theme::kSteel, IconKind::Up, 0.46);
  if (name == "down" || name == "downf") return Round(theme::kSteel, IconKind::Down, 0.46);
  if (name == "cancelf") return Round(theme::kRed, IconKind::Cancel, 0.5);
  if (name == "saveas") return Round(theme::kShell, IconKind::SaveAs, 0.52);
  if (name == "next") return RoundWithWord(theme::kGreen, IconKind::Check, "OK", 0.62);
  if (name == "panl") return Round(theme::kSteel, IconKind::Left, 0.52);
  if (name == "panr") return Round(theme::kSteel, IconKind::Right, 0.52);
  if (name == "panu") return Round(theme::kSteel, IconKind::MoveUp, 0.52);
  if (name == "pand") return Round(theme::kSteel, IconKind::MoveDown, 0.52);
  if (name == "zoomin") return Round(theme::kSteel, IconKind::ZoomIn, 0.6);
  if (name == "zoomout") return Round(theme::kSteel, IconKind::ZoomOut, 0.6);
  if (name == "rotl") return Round(theme::kSteel, IconKind::RotateLeft, 0.6);
  if (name == "rotr") return Round(theme::kSteel, IconKind::RotateRight, 0.6);
  return FaceArt{};
}

// The room a round button leaves inside its rectangle for its shadow and glow.
double Margin(int side) { return std::max(2.0, std::round(side * 0.075 * 2) / 2); }

// ---------------------------------------------------------------------------------------
// Drawing a face on its piece of background.

// The area of a hot spot's rectangle that belongs to it alone on its screen: pieces it
// shares with a neighbour (the arrow pad's corners) stay background in both faces.
Mask OwnZone(int index, ScreenState screen) {
  const ClientRect& r = HotSpotAt(index).rect;
  // Starts with the whole rectangle and clears what is shared. The cut works the same from either
  // side, so neither of two neighbours paints the common pixels, and redrawing one cannot damage
  // the other.
  Mask zone(r.Width(), r.Height(), 1.0f);
  auto cut = [&](int other) {
    if (other == index) return;
    // Both rectangles are in window coordinates with inclusive edges, hence the <= in the loops
    // and the shift by r.left and r.top into the mask.
    const ClientRect& o = HotSpotAt(other).rect;
    if (!r.Intersects(o)) return;
    for (int y = std::max(r.top, o.top); y <= std::min(r.bottom, o.bottom); ++y)
      for (int x = std::max(r.left, o.left); x <= std::min(r.right, o.right); ++x)
        zone.Set(x - r.left, y - r.top, 0.0f);
  };
  // Only the hot spots that count on the screen: the big logo's rectangle reaches over
  // the album toggle, but it is no hot spot there.
  for (int i = 0; i <= 5; ++i) {
    // Hot spot 4 belongs to the layout screen and 5 to the other screens. SkinHotSpots applies the
    // same rule, and the two must stay in step.
    bool counts = (i != 4 || screen == ScreenState::Layout) && (i != 5 || screen != ScreenState::Layout);
    if (counts) cut(i);
  }
  quill::HotSpotRange range = quill::ScreenHotSpots(screen);
  for (int i = range.first; i <= range.last; ++i) cut(i);
  // Rows below the window (the small logo's last row) are never seen: keep them plain.
  for (int y = std::max(r.top, quill::kMainWindowHeight); y <= r.bottom; ++y)
    for (int x = 0; x < r.Width(); ++x) zone.Set(x, y - r.top, 0.0f);
  return zone;
}

void DrawLogo(Canvas& c, ButtonLook look) {
  // The program's mark: the icon and the name, as the about window shows them.
  double dy = look == ButtonLook::Pressed ? 1 : 0;
  Canvas icon = DrawAppIcon(32);
  if (look == ButtonLook::Lit) {
    Mask halo = icon.Alpha().Shifted(7, 5).Blurred(2.0);
    c.Fill(halo, theme::kGlow, 0.55f);
  }
  c.Draw(icon, 7, 4 + int(dy), look == ButtonLook::Pressed ? 0.85f : 1.0f);
  TextStyle word{9.0, 2.0, 0.3, true};
  Rgba ink = look == ButtonLook::Lit ? Rgb8(255, 255, 255) : theme::kTitle;
  if (look == ButtonLook::Pressed) ink = Rgb8(190, 202, 240);
  Mask text = TextMask(c.Width(), c.Height(), "Quillora", word, 44, 24.5 + dy);
  // Shadow, glow and ink are laid down in this order, so the sharp letters end up on top of both
  // blurred copies.
  c.Fill(text.Shifted(0, 1).Blurred(0.8), theme::kTextShadow);
  if (look == ButtonLook::Lit) c.Fill(text.Blurred(1.6), theme::kGlow, 0.6f);
  c.Fill(text, ink);
  TextStyle small = CaptionText();
  double versionX = 44 + TextWidth("Quillora", word) + 2;
  // The version is left out when it would come closer than 2 pixels to the right edge, rather than
  // being cut off.
  if (versionX + TextWidth("2.0", small) <= c.Width() - 2) {
    Mask version = TextMask(c.Width(), c.Height(), "2.0", small, versionX, 16.5 + dy);
    c.Fill(version, theme::kAccentText);
  }
}

void DrawSmallLogo(Canvas& c, ButtonLook look) {
  double dy = look == ButtonLook::Pressed ? 1 : 0;
  Canvas icon = DrawAppIcon(16);
  // The height is fixed at 12 instead of taken from the canvas, whose last row lies below the
  // window.
  Point centre{c.Width() / 2.0, 12.0 + dy};
  Path plate = Path().AddCircle(centre, 10.5);
  // The glow circle is one pixel larger than the plate, so part of it stays visible around the
  // rim. It takes the place of the shadow when lit.
  if (look == ButtonLook::Lit) c.Fill(Rasterize(Path().AddCircle(centre, 11.5), c.Width(), c.Height()).Blurred(1.4), theme::kGlow, 0.8f);
  else DrawShadow(c, plate, ShadowStyle{0, 1, 1, Rgb8(0, 0, 12, 150)});
  c.FillPath(plate, Paint::Linear({0, centre.y - 10.5}, {0, centre.y + 10.5},
                                  {{0, theme::kRimLight}, {1, theme::kRimDark}}));
  // The smaller disc leaves a ring 1.3 pixels wide of the plate's gradient, which forms the rim.
  c.FillPath(Path().AddCircle(centre, 9.2), look == ButtonLook::Lit ? Rgb8(64, 80, 168) : Rgb8(34, 44, 104));
  // Casting to int puts the 16-pixel icon on whole pixels: a centre at 12.5 gives a left edge of
  // 4.
  c.Draw(icon, int(centre.x) - 8, int(centre.y) - 8);
}

void DrawButtonArt(Canvas& c, int index, ButtonLook look) {
  FaceArt art = ArtFor(index);
  const int w = c.Width(), h = c.Height();
  switch (art.kind) {
    case FaceKind::Round: {
      // The shorter side sets the size, so the button stays round in an oblong rectangle. For a
      // side of 40 the margin is 3 and the radius 17, which leaves a glow reach of 2.8, just
      // inside the edge.
      double side = std::min(w, h);
      RoundButton b;
      b.centre = {w / 2.0, h / 2.0};
      b.radius = side / 2 - Margin(static_cast<int>(side));
      b.body = art.body;
      if (art.redWhenLit && (look == ButtonLook::Lit || look == ButtonLook::Pressed)) b.body = theme::kRed;
      b.icon = art.icon;
      b.glowReach = side / 2 - b.radius - 0.2;
      // The icon's share is taken of the disc inside the rim and rounded to whole pixels. With
      // radius 17 the rim is 1.87 and the inner diameter 30.26, so a share of 0.52 gives an icon
      // of 16.
      double inner = (b.radius - std::max(1.6, b.radius * 0.11)) * 2;
      b.iconSize = std::round(inner * art.iconShare);
      DrawRoundButton(c, b, look);
      break;
    }
    case FaceKind::Thumb: break;  // drawn by DrawFace on the track
    case FaceKind::Logo: DrawLogo(c, look); break;
    case FaceKind::SmallLogo: DrawSmallLogo(c, look); break;
    case FaceKind::Blank: break;
  }
}

// ---------------------------------------------------------------------------------------
// Backgrounds.

const TextStyle kCaption = LabelText();

// The meaning of x follows align: the left end, the middle or the right end of the text.
void Caption(Canvas& c, const char* text, double x, double baseline, Align align = Align::Left,
             Rgba colour = theme::kCaption) {
  DrawCaption(c, text, x, baseline, kCaption, colour, align);
}

void SmallCaption(Canvas& c, const char* text, double x, double baseline, Align align = Align::Left,
                  Rgba colour = theme::kCaptionDim) {
  DrawCaption(c, text, x, baseline, CaptionText(), colour, align);
}

void WindowButtonsPod(Canvas& c) { DrawPod(c, {508, 4, 128, 36}, 9); }

// Paints from the back to the front: base, cards, wells and boxes, then captions. The buttons are
// missing on purpose, as DrawFace needs the panel without them.
void DrawLayoutBackground(Canvas& c, bool empty) {
  FillBase(c);
  WindowButtonsPod(c);

  // The tool card on the left and the print card on the right.
  DrawPod(c, {4, 44, 156, 264}, 10);
  DrawPod(c, {480, 44, 156, 262}, 10);

  // The control deck along the bottom: layout selector, size readout, margin slider,
  // the layout samples and their page buttons.
  DrawWell(c, ToRect(quill::kPageViewRect), 5, 7);
  DrawPod(c, {3, 314, 634, 163}, 10);  // the deck runs along under the page's well
  // The boxes, the strip's well and the groove lie on the deck and have to come after its pod,
  // which would otherwise paint over them.
  DrawDisplayBox(c, ToRect(quill::kLayoutNameBox));
  DrawDisplayBox(c, ToRect(quill::kPhotoSizeBox));
  DrawWell(c, ToRect(quill::kLayoutStripRect), 3, 5);
  ClientRect margin = HotSpotAt(18).rect;
  DrawHorizontalGroove(c, ToRect(margin), 2);

  // Captions of the tools, beside their buttons.
  Caption(c, "Get Photos", 84, 78, Align::Right);
  if (empty) SmallCaption(c, "Start here", 84, 92, Align::Right, theme::kAccentText);
  // The buttons that need a photo are idle on the empty page, and so are their captions.
  Rgba needsPhoto = empty ? theme::kCaptionDim : theme::kCaption;
  Caption(c, "Crop", 82, 139, Align::Left, needsPhoto);
  Caption(c, "Edit", 88, 192, Align::Right, needsPhoto);
  Caption(c, "Frame", 93, 255, Align::Left, needsPhoto);
  Caption(c, "Clear Page", 124, 290, Align::Right, needsPhoto);
  Caption(c, "Printer", 577, 71, Align::Right);
  Caption(c, "Setup", 577, 84, Align::Right);
  Caption(c, "Copies", 538, 262, Align::Right);
  SmallCaption(c, "Photo Margin", 558, 298, Align::Centre, theme::kCaption);

  // The copies display, with room for the counter picture the program puts in it.
  DrawDisplayBox(c, ToRect(quill::kCopiesCounterRect));
}

// Crop, Edit and Frame share the album strip, the preview well and the action captions. They
// differ in the strip's slider, the title and the right-hand column.
void DrawTouchUpBackground(Canvas& c, Skin skin) {
  FillBase(c);
  WindowButtonsPod(c);

  // The album strip: a card with the album's name, a film strip for the three cells and
  // the strip's arrows and slider.
  DrawPod(c, {8, 18, 206, 428}, 10);
  DrawDisplayBox(c, {50, 32, 113, 17});
  Rect film{38, 55, 134, 380};
  c.FillPath(Path().AddRoundedRect(film, 5), Paint::Linear({0, film.y}, {0, film.Bottom()},
                                                          {{0, Rgb8(8, 10, 26)}, {1, Rgb8(14, 17, 40)}}));
  // Punches the film's holes in two columns, each 3 pixels in from its edge. Tops run from 61 in
  // steps of 11 while the hole still ends 4 pixels above the film's bottom, so the last one starts
  // at 424.
  for (double y = film.y + 6; y + 5 <= film.Bottom() - 4; y += 11) {
    for (double x : {41.0, 165.0})
      c.FillPath(Path().AddRoundedRect({x, y, 4, 5}, 1.2), Rgb8(66, 78, 140));
  }
  for (int k = 0; k < quill::kAlbumCellCount; ++k) {
    Rect cell = ToRect(quill::AlbumCellRect(k));
    // The rectangle one pixel larger leaves a thin dark frame around the cell painted over it.
    c.FillPath(Path().AddRect(cell.Inset(-1)), Rgb8(2, 3, 10));
    c.FillPath(Path().AddRect(cell), kShellBlue);
  }
  ScreenState screen = ScreenOf(skin);
  // Each of these screens has its own hot spot for the strip's slider, so the groove must be drawn
  // at the one that matches the skin.
  int strip = screen == ScreenState::Crop ? 35 : (screen == ScreenState::Edit ? 46 : 62);
  DrawVerticalGroove(c, ToRect(HotSpotAt(strip).rect), 2);

  // The preview in its well, with the screen's name above it.
  DrawWell(c, ToRect(quill::kTouchUpPreviewRect), 6, 8);
  const char* title = screen == ScreenState::Crop ? "Crop Photo"
                    : screen == ScreenState::Edit ? "Special Effects" : "Frame Photo";
  DrawCaption(c, title, 383, 44, HeadingText(), theme::kTitle, Align::Centre);

  // The right-hand column.
  Rect column{536, 58, 100, 300};
  if (screen == ScreenState::Edit) {
    DrawPod(c, {562, 46, 50, 312}, 10);
    SmallCaption(c, "Intensity", 587, 58, Align::Centre, theme::kCaption);
    DrawVerticalGroove(c, ToRect(HotSpotAt(47).rect), 2);
  } else if (screen == ScreenState::Frame) {
    DrawPod(c, column, 10);
    SmallCaption(c, "Move", 586, 79, Align::Centre, theme::kCaption);
    SmallCaption(c, "Size", 586, 186, Align::Centre, theme::kCaption);
    SmallCaption(c, "Turn", 586, 240, Align::Centre, theme::kCaption);
    SmallCaption(c, "or drag the photo", 586, 300, Align::Centre);
  } else {
    DrawPod(c, column, 10);
    const char* lines[] = {"Pick a shape", "on the left.", "", "Drag a corner", "to size it,",
                           "drag inside", "to move it."};
    double y = 90;
    for (const char* line : lines) {
      // An empty line draws nothing but still moves the baseline on by 15, which makes the gap
      // between the two hints: 105 is followed by 135.
      if (*line) SmallCaption(c, line, 586, y, Align::Centre, theme::kCaption);
      y += 15;
    }
  }

  // The action buttons' captions.
  Caption(c, "Cancel", 446.5, 476, Align::Centre);
  Caption(c, "Save As", 508.5, 449, Align::Centre);
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const std::vector<Skin>& AllSkins() {
  static const std::vector<Skin> kSkins{Skin::Layout, Skin::LayoutEmpty, Skin::Crop, Skin::Edit,
                                        Skin::Frame};
  return kSkins;
}

// The two layout skins share one screen and differ in whether a photo is on the page. The return
// after the switch covers a value outside the enumeration.
ScreenState ScreenOf(Skin skin) {
  switch (skin) {
    case Skin::Layout: case Skin::LayoutEmpty: return ScreenState::Layout;
    case Skin::Crop: return ScreenState::Crop;
    case Skin::Edit: return ScreenState::Edit;
    case Skin::Frame: return ScreenState::Frame;
  }
  return ScreenState::Layout;
}

// The names come from the program's string table, so the files written and the names the program
// knows have one source. Id 305 for the empty layout is out of sequence. An unknown skin gives an
// empty name.
std::string SkinFileName(Skin skin) {
  switch (skin) {
    case Skin::Layout: return quill::Text(300);
    case Skin::LayoutEmpty: return quill::Text(305);
    case Skin::Crop: return quill::Text(302);
    case Skin::Edit: return quill::Text(303);
    case Skin::Frame: return quill::Text(304);
  }
  return {};
}

// Lists the hot spots common to the screens first, less the logo that does not apply, and then the
// screen's own range, whose last index is included. Those with an empty rectangle are left out, as
// they have no area to draw on.
std::vector<int> SkinHotSpots(Skin skin) {
  ScreenState screen = ScreenOf(skin);
  std::vector<int> out;
  for (int i = 0; i <= 5; ++i) {
    if (i == 4 && screen != ScreenState::Layout) continue;
    if (i == 5 && screen == ScreenState::Layout) continue;
    out.push_back(i);
  }
  quill::HotSpotRange r = quill::ScreenHotSpots(screen);
  for (int i = r.first; i <= r.last; ++i)
    if (!HotSpotAt(i).rect.Empty()) out.push_back(i);
  return out;
}

Canvas DrawSkinBackground(Skin skin) {
  Canvas c(kWidth, kHeight);
  if (ScreenOf(skin) == ScreenState::Layout) DrawLayoutBackground(c, skin == Skin::LayoutEmpty);
  else DrawTouchUpBackground(c, skin);
  return c;
}

// On the empty page the four hot spots that need a photo rest idle. DrawSkin uses this for the
// skin and ComposeScreen to keep them from being lit.
ButtonLook RestingLook(Skin skin, int index) {
  bool needsPhoto = index == 6 || index == 8 || index == 9 || index == 10;
  return skin == Skin::LayoutEmpty && needsPhoto ? ButtonLook::Idle : ButtonLook::Normal;
}

// Returns an opaque piece of the panel with the art already on it, to be pasted at the hot spot's
// corner, or for a slider at its thumb's corner. The background must be the bare one: cutting from
// a finished skin would leave the resting button underneath.
Canvas DrawFace(const Canvas& background, int index, ButtonLook look) {
  const ClientRect& r = HotSpotAt(index).rect;
  quill::SliderAxis axis = quill::HotSpotSlider(index);
  if (axis != quill::SliderAxis::None) {
    quill::ThumbTravel travel = quill::SliderThumbTravel(index);
    // A slider's face is the size of its thumb, not of the whole groove, and is cut where the
    // thumb stands at the start of its travel.
    ClientRect t = quill::SliderThumbRect(index, travel.start);
    Canvas face = background.Crop(t.left, t.top, t.Width(), t.Height());
    DrawThumb(face, {0, 0, double(t.Width()), double(t.Height())}, axis == quill::SliderAxis::Horizontal, look);
    return face;
  }
  Canvas face = background.Crop(r.left, r.top, r.Width(), r.Height());
  if (index == quill::kNoHotSpot) return face;
  // The screen whose neighbours share corners with this hot spot.
  ScreenState screen = index == 5 ? ScreenState::Crop
                     : index <= 18 ? ScreenState::Layout
                     : index <= 35 ? ScreenState::Crop
                     : index <= 47 ? ScreenState::Edit : ScreenState::Frame;
  // The art goes on a clear layer of its own so that the clipping affects the button alone.
  // Clipping the face itself would also cut away the background in the shared corners.
  Canvas layer(face.Width(), face.Height());
  DrawButtonArt(layer, index, look);
  layer.ClipTo(OwnZone(index, screen));
  face.Draw(layer);
  return face;
}

// Cuts the same rectangle as the slider branch of DrawFace but without the thumb, so the two
// pictures match in size and place. The index must belong to a slider.
Canvas DrawTrackFace(const Canvas& background, int index) {
  quill::ThumbTravel travel = quill::SliderThumbTravel(index);
  ClientRect t = quill::SliderThumbRect(index, travel.start);
  return background.Crop(t.left, t.top, t.Width(), t.Height());
}

// Takes a square one thumb long from the left end of the margin slider's groove. The whole layout
// background is drawn anew for it on each call.
Canvas MarginTrackPiece() {
  const ClientRect& r = HotSpotAt(18).rect;
  return DrawSkinBackground(Skin::Layout).Crop(r.left, r.top, quill::kThumbLength, quill::kThumbLength);
}

// Takes the matching square from the top of the crop screen's strip slider.
Canvas StripTrackPiece() {
  const ClientRect& r = HotSpotAt(35).rect;
  return DrawSkinBackground(Skin::Crop).Crop(r.left, r.top, quill::kThumbLength, quill::kThumbLength);
}

// The background has to be the one drawn for the same skin. It is copied and left unchanged, so
// that each face is cut from the bare panel and not from one that already holds a neighbour's
// button.
Canvas DrawSkin(Skin skin, const Canvas& background) {
  Canvas skinCanvas = background;
  for (int i : SkinHotSpots(skin)) {
    // Thumbs move, so they stay out of the skin and the groove is left empty for them.
    if (quill::HotSpotSlider(i) != quill::SliderAxis::None) continue;
    const ClientRect& r = HotSpotAt(i).rect;
    skinCanvas.Paste(DrawFace(background, i, RestingLook(skin, i)), r.left, r.top);
  }
  return skinCanvas;
}

}  // namespace assets
