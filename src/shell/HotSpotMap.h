// The fixed map of the main window's hot spots: 64 rectangles in client coordinates, each
// with its face name (the button pictures in "Buttons.ui"), tooltip and help context, and
// the six regions of the layout screen. The main window hit-tests and draws with this
// table, and the asset tool draws the skins and faces from it, so the pictures and the
// code always agree on where every button is.
#pragma once

#include <string>

#include "shell/ScreenState.h"

namespace quill {

// A rectangle of the main window's client area with both edges included: the pixels
// left..right by top..bottom. An empty rectangle contains no point.
struct ClientRect {
  int left = 0, top = 0, right = -1, bottom = -1;

  constexpr bool Empty() const { return right < left || bottom < top; }
  constexpr int Width() const { return Empty() ? 0 : right - left + 1; }
  constexpr int Height() const { return Empty() ? 0 : bottom - top + 1; }
  constexpr bool Contains(int x, int y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
  constexpr bool Intersects(const ClientRect& o) const {
    return !Empty() && !o.Empty() && left <= o.right && o.left <= right && top <= o.bottom &&
           o.top <= bottom;
  }
  // The rectangle of a child window placed at (x, y) with the given size.
  static constexpr ClientRect AtSize(int x, int y, int width, int height) {
    return {x, y, x + width - 1, y + height - 1};
  }
};

constexpr bool operator==(const ClientRect& a, const ClientRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr int kHotSpotCount = 64;
// Index 63 stands for "no hot spot": the hit test never returns it for a real hit.
constexpr int kNoHotSpot = 63;

// String ids: the face name of index i is kFaceNameBase + i, its tooltip kTooltipBase + i.
constexpr int kFaceNameBase = 9001;
constexpr int kTooltipBase = 9500;
// The tips button's tooltip while tips are off.
constexpr int kTipsOffTooltip = 9499;

struct HotSpot {
  ClientRect rect;   // empty for the reserved and never-hit indices
  int tooltipId;     // string id, 0 when the hot spot has no tooltip
  int helpContext;   // help topic, 0 when there is none
};

// Index 0 to 63; anything else is treated as 63.
const HotSpot& HotSpotAt(int index);
// The face name ("print", "scroll", ...) or nullptr when the index has no face.
const char* HotSpotFaceName(int index);

// The indices a screen tests after the common 0 to 5, inclusive; first > last for the
// reserved screen.
struct HotSpotRange {
  int first, last;
};
HotSpotRange ScreenHotSpots(ScreenState screen);

// The hot spot at a client point on a screen, or kNoHotSpot. Indices 0 to 5 are tested
// first, in order; index 4 counts only on the layout screen and index 5 only on the
// others, and a rectangle that does not count ends the test without a hit. Then the
// screen's own range, in order: the first rectangle that contains the point wins.
int HitTestHotSpot(ScreenState screen, int x, int y);

// Help topics of a screen when no hot spot is meant, and of the page view's own help.
int ScreenHelpContext(ScreenState screen);
constexpr int kPageHelpContext = 550;

// The layout screen's regions: 0 copies counter, 3 a quiet area, 4 layout-kind name box,
// 5 photo-size text box; 1 and 2 are empty.
constexpr int kLayoutRegionCount = 6;
constexpr int kCopiesRegion = 0;
constexpr int kLayoutNameRegion = 4;
constexpr int kPhotoSizeRegion = 5;
struct LayoutRegion {
  ClientRect rect;
  int tooltipId;  // 0 for none
};
// Region 0 to 5; anything else gives an empty region.
const LayoutRegion& LayoutRegionAt(int region);
// The region at a client point, or -1.
int HitTestLayoutRegion(int x, int y);

// The four looks of a face and the picture names they are stored under in "Buttons.ui":
// name + ".bmp", "1.bmp", "2.bmp", "3.bmp".
enum class FaceLook { Normal, Lit, Pressed, Track };
constexpr int kFaceLookCount = 4;
std::string FaceFileName(const char* faceName, FaceLook look);

// Sliders. Every thumb is kThumbLength pixels along its track and as thick as the track;
// it is drawn at the track's top-left corner moved along the track by its position.
constexpr int kThumbLength = 32;
enum class SliderAxis { None, Horizontal, Vertical };
SliderAxis HotSpotSlider(int index);
// The first and last position of a slider's thumb (its left or top edge), and where it
// starts; {0, -1} and 0 for indices that are no slider.
struct ThumbTravel {
  int first, last, start;
};
ThumbTravel SliderThumbTravel(int index);
// The rectangle a slider's thumb covers at a position along the track.
ClientRect SliderThumbRect(int index, int position);

}  // namespace quill
