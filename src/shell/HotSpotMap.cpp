/*
 * Finds the button, slider or layout box under a client point and supplies its face name, tooltip,
 * help topic and thumb geometry, working from two constant tables. HitTestHotSpot tries the shared
 * indices, then the range ScreenHotSpots gives for the screen, and the index it returns is the key
 * for HotSpotAt, HotSpotFaceName and the slider functions. Several screens reuse the same
 * rectangles, so the screen decides which index a point yields. The tables are found by position,
 * so inserting or removing a row shifts the meaning of those after it.
 */
#include "shell/HotSpotMap.h"

#include <iterator>

#include "shell/StringTable.h"

namespace quill {
namespace {

// The default rectangle has its right and bottom edges at -1, left of and above its origin, so
// Contains fails for every point. Unused rows can therefore hold their place in the tables without
// being hit.
constexpr ClientRect kNone{};

// Rectangles as left, top, right, bottom with both edges included; the tooltip ids are
// those of the string table (9500 + index) where the hot spot shows one.
constexpr HotSpot kHotSpots[kHotSpotCount] = {
    /* 0 tip      */ {{514, 9, 539, 34}, 9500, 555},
    /* 1 help     */ {{544, 9, 569, 34}, 9501, 555},
    /* 2 min      */ {{574, 9, 599, 34}, 9502, 555},
    /* 3 exit     */ {{604, 9, 629, 34}, 9503, 555},
    /* 4 tovanel1 */ {{0, 0, 122, 40}, 0, 0},
    /* 5 tovanel2 */ {{0, 456, 41, 480}, 0, 0},
    /* 6 delete   */ {{128, 271, 160, 303}, 9506, 525},
    /* 7 get      */ {{88, 48, 141, 101}, 9507, 505},
    /* 8 crop     */ {{24, 109, 77, 162}, 9508, 510},
    /* 9 edit     */ {{92, 162, 145, 215}, 9509, 515},
    /* 10 frame   */ {{35, 225, 88, 278}, 9510, 520},
    /* 11 toggle  */ {{9, 318, 34, 343}, 0, 540},
    /* 12 plus    */ {{544, 212, 576, 244}, 0, 530},
    /* 13 minus   */ {{580, 242, 612, 274}, 0, 530},
    /* 14 setup   */ {{582, 52, 627, 97}, 9514, 530},
    /* 15 print   */ {{487, 93, 593, 200}, 9515, 530},
    /* 16 up      */ {{599, 352, 631, 384}, 0, 545},
    /* 17 down    */ {{599, 439, 631, 471}, 0, 545},
    /* 18 margin  */ {{489, 318, 630, 350}, 0, 535},
    /* 19-28 reserved */
    {kNone, 0, 0}, {kNone, 0, 0}, {kNone, 0, 0}, {kNone, 0, 0}, {kNone, 0, 0},
    {kNone, 0, 0}, {kNone, 0, 0}, {kNone, 0, 0}, {kNone, 0, 0}, {kNone, 0, 0},
    /* 29 cancelf */ {{420, 410, 473, 463}, 9529, 220},
    /* 30 saveas  */ {{482, 383, 535, 436}, 9530, 225},
    /* 31 next    */ {{549, 386, 618, 455}, 9531, 215},
    /* 32 toggle  */ {{17, 26, 42, 51}, 0, 205},
    /* 33 up      */ {{173, 54, 205, 86}, 0, 0},
    /* 34 down    */ {{173, 404, 205, 436}, 0, 0},
    /* 35 scroll  */ {{177, 97, 209, 400}, 0, 0},
    /* 36 cancelf */ {{420, 410, 473, 463}, 9536, 310},
    /* 37 saveas  */ {{482, 383, 535, 436}, 9537, 315},
    /* 38 next    */ {{549, 386, 618, 455}, 9538, 320},
    /* 39 toggle  */ {{17, 26, 42, 51}, 0, 305},
    /* 40 up      */ {{173, 54, 205, 86}, 0, 0},
    /* 41 down    */ {{173, 404, 205, 436}, 0, 0},
    /* 42 pluse   */ {{570, 66, 602, 98}, 9542, 325},
    /* 43 minuse  */ {{570, 318, 602, 350}, 9543, 325},
    /* 44 never hit */ {kNone, 0, 0},
    /* 45 never hit */ {kNone, 0, 0},
    /* 46 scroll  */ {{177, 97, 209, 400}, 0, 0},
    /* 47 scroll  */ {{573, 104, 605, 313}, 0, 415},
    /* 48 panl    */ {{541, 117, 573, 149}, 9548, 415},
    /* 49 panr    */ {{597, 117, 629, 149}, 9549, 415},
    /* 50 panu    */ {{569, 90, 601, 122}, 9550, 415},
    /* 51 pand    */ {{569, 143, 601, 175}, 9551, 420},
    /* 52 zoomin  */ {{548, 192, 580, 224}, 9552, 420},
    /* 53 zoomout */ {{592, 192, 624, 224}, 9553, 425},
    /* 54 rotl    */ {{548, 246, 580, 278}, 9554, 425},
    /* 55 rotr    */ {{591, 246, 623, 278}, 9555, 440},
    /* 56 cancelf */ {{420, 410, 473, 463}, 9556, 435},
    /* 57 saveas  */ {{482, 383, 535, 436}, 9557, 430},
    /* 58 next    */ {{549, 386, 618, 455}, 9558, 410},
    /* 59 toggle  */ {{17, 26, 42, 51}, 0, 0},
    /* 60 upf     */ {{174, 55, 206, 87}, 0, 0},
    /* 61 downf   */ {{174, 405, 206, 437}, 0, 0},
    /* 62 scroll  */ {{177, 97, 209, 400}, 0, 0},
    /* 63 logo    */ {{587, 208, 618, 239}, 0, 0},
};

constexpr LayoutRegion kLayoutRegions[kLayoutRegionCount] = {
    {{587, 208, 618, 239}, 9512},  // copies counter (the rectangle of index 63)
    {kNone, 9516},                 // never hit
    {kNone, 9518},                 // never hit
    {{230, 348, 261, 379}, 0},
    {{43, 322, 158, 341}, 9511},   // layout-kind name box
    {{169, 322, 470, 341}, 9513},  // photo-size text box
};
// LayoutRegionAt returns a reference, so its answer for a bad region needs an object that outlives
// the call.
constexpr LayoutRegion kNoRegion{kNone, 0};

constexpr int kCommonLast = 5;
constexpr int kLayoutLogo = 4;
constexpr int kTouchUpLogo = 5;

}  // namespace

const HotSpot& HotSpotAt(int index) {
  // Row 63 holds a real rectangle, so a bad index does not come back as an empty one; callers must
  // compare the index with kNoHotSpot instead.
  if (index < 0 || index >= kHotSpotCount) index = kNoHotSpot;
  return kHotSpots[index];
}

const char* HotSpotFaceName(int index) {
  if (index < 0 || index >= kHotSpotCount) return nullptr;
  // Index 15 looks up string 9016. An index out of range gives nullptr above and is not folded to
  // 63 as in HotSpotAt.
  return FindText(kFaceNameBase + index);
}

HotSpotRange ScreenHotSpots(ScreenState screen) {
  switch (screen) {
    case ScreenState::Layout: return {6, 18};
    case ScreenState::Crop: return {29, 35};
    case ScreenState::Edit: return {36, 47};
    case ScreenState::Frame: return {48, 62};
    case ScreenState::Reserved: break;
  }
  // With last below first, the range loop in HitTestHotSpot runs zero times, so the reserved
  // screen has only the shared hot spots.
  return {0, -1};
}

int HitTestHotSpot(ScreenState screen, int x, int y) {
  const bool layout = screen == ScreenState::Layout;
  for (int i = 0; i <= kCommonLast; ++i) {
    if (!kHotSpots[i].rect.Contains(x, y)) continue;
    // Returning here, not continuing, lets an inactive logo mask whatever lies beneath it. On the
    // Crop screen the point (20, 30) is inside both index 4 and index 32 and gives 63, while (20,
    // 45), below index 4, gives 32.
    if ((i == kLayoutLogo && !layout) || (i == kTouchUpLogo && layout)) return kNoHotSpot;
    return i;
  }
  HotSpotRange range = ScreenHotSpots(screen);
  // Order matters where rectangles overlap: on the Frame screen (570, 120) lies in both 48 and 50,
  // and 48 is returned.
  for (int i = range.first; i <= range.last; ++i)
    if (kHotSpots[i].rect.Contains(x, y)) return i;
  return kNoHotSpot;
}

int ScreenHelpContext(ScreenState screen) {
  switch (screen) {
    case ScreenState::Layout: return 500;
    case ScreenState::Crop: return 200;
    case ScreenState::Edit: return 300;
    case ScreenState::Frame: return 400;
    case ScreenState::Reserved: break;
  }
  return 0;
}

const LayoutRegion& LayoutRegionAt(int region) {
  if (region < 0 || region >= kLayoutRegionCount) return kNoRegion;
  return kLayoutRegions[region];
}

int HitTestLayoutRegion(int x, int y) {
  for (int r = 0; r < kLayoutRegionCount; ++r)
    if (kLayoutRegions[r].rect.Contains(x, y)) return r;
  return -1;
}

std::string FaceFileName(const char* faceName, FaceLook look) {
  // Indexed by the value of FaceLook, so the order must follow that enum: "print" with Lit gives
  // "print1.bmp".
  static const char* const kSuffixes[kFaceLookCount] = {".bmp", "1.bmp", "2.bmp", "3.bmp"};
  return std::string(faceName ? faceName : "") + kSuffixes[static_cast<int>(look)];
}

SliderAxis HotSpotSlider(int index) {
  switch (index) {
    case 18: return SliderAxis::Horizontal;
    case 35: case 46: case 47: case 62: return SliderAxis::Vertical;
    default: return SliderAxis::None;
  }
}

ThumbTravel SliderThumbTravel(int index) {
  // 104 and 313 repeat the top and bottom of row 47 and must change with it. The result is 385 / 2
  // = 192, midway between the first position, 104, and the last, 281.
  constexpr int kIntensityStart = (104 + 313 - kThumbLength) / 2;
  const ClientRect& r = HotSpotAt(index).rect;
  switch (HotSpotSlider(index)) {
    case SliderAxis::Horizontal: return {r.left, r.right - kThumbLength, r.left};
    case SliderAxis::Vertical:
      // The intensity slider starts in the middle; the strip sliders at the top.
      return {r.top, r.bottom - kThumbLength, index == 47 ? kIntensityStart : r.top};
    case SliderAxis::None: break;
  }
  // Last below first marks an index without a thumb, so a caller can test for that before using
  // the travel.
  return {0, -1, 0};
}

// The position is a client coordinate as SliderThumbTravel gives it, not an offset from the
// track's start, and it is not clamped here. Index 47 at 192 covers 573 to 605 across and 192 to
// 223 down.
ClientRect SliderThumbRect(int index, int position) {
  const ClientRect& r = HotSpotAt(index).rect;
  switch (HotSpotSlider(index)) {
    case SliderAxis::Horizontal:
      return ClientRect::AtSize(position, r.top, kThumbLength, r.Height());
    case SliderAxis::Vertical:
      return ClientRect::AtSize(r.left, position, r.Width(), kThumbLength);
    case SliderAxis::None: break;
  }
  return {};
}

}  // namespace quill
