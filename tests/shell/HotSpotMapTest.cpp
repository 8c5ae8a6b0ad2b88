#include "shell/HotSpotMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/ScreenGeometry.h"
#include "shell/StringTable.h"

namespace quill {
namespace {

const ScreenState kScreens[] = {ScreenState::Layout, ScreenState::Crop, ScreenState::Edit,
                                ScreenState::Frame};

// The indices a screen can hit: the common ones that count there, then its own range.
std::vector<int> IndicesOf(ScreenState screen) {
  std::vector<int> out;
  for (int i = 0; i <= 5; ++i) {
    if (i == 4 && screen != ScreenState::Layout) continue;
    if (i == 5 && screen == ScreenState::Layout) continue;
    out.push_back(i);
  }
  HotSpotRange r = ScreenHotSpots(screen);
  for (int i = r.first; i <= r.last; ++i)
    if (!HotSpotAt(i).rect.Empty()) out.push_back(i);
  return out;
}

std::string Describe(const ClientRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

TEST(HotSpotMap, RectanglesLieInsideTheWindow) {
  for (int i = 0; i < kHotSpotCount; ++i) {
    const ClientRect& r = HotSpotAt(i).rect;
    if (r.Empty()) continue;
    // The touch-up logo reaches one row past the client area; its face loses that row.
    int lastRow = i == 5 ? kMainWindowHeight : kMainWindowHeight - 1;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right < kMainWindowWidth && r.bottom <= lastRow)
        << "index " << i << " " << Describe(r);
  }
}

TEST(HotSpotMap, ScreenRangesSplitTheTable) {
  struct Case {
    ScreenState screen;
    int first, last;
  } const cases[] = {
      {ScreenState::Layout, 6, 18},
      {ScreenState::Crop, 29, 35},
      {ScreenState::Edit, 36, 47},
      {ScreenState::Frame, 48, 62},
  };
  std::set<int> owned;
  for (const Case& c : cases) {
    HotSpotRange r = ScreenHotSpots(c.screen);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
    for (int i = r.first; i <= r.last; ++i) EXPECT_TRUE(owned.insert(i).second) << i;
  }
  HotSpotRange reserved = ScreenHotSpots(ScreenState::Reserved);
  EXPECT_GT(reserved.first, reserved.last);
  // No screen tests the reserved indices, and they (like 44, 45 and 63) have no rectangle
  // a screen could hit.
  for (int i = 19; i <= 28; ++i) {
    EXPECT_EQ(owned.count(i), 0u) << i;
    EXPECT_TRUE(HotSpotAt(i).rect.Empty()) << i;
    EXPECT_EQ(HotSpotFaceName(i), nullptr) << i;
  }
  for (int i : {44, 45}) EXPECT_TRUE(HotSpotAt(i).rect.Empty()) << i;
  EXPECT_EQ(owned.count(kNoHotSpot), 0u);
}

TEST(HotSpotMap, EveryRectangleHasAFaceAndSharedFacesFitEveryUse) {
  std::map<std::string, std::pair<int, int>> sizes;  // face name -> width, height
  for (int i = 0; i < kHotSpotCount; ++i) {
    const ClientRect& r = HotSpotAt(i).rect;
    const char* face = HotSpotFaceName(i);
    if (r.Empty()) {
      EXPECT_EQ(face, nullptr) << i;
      continue;
    }
    ASSERT_NE(face, nullptr) << "index " << i << " has a rectangle but no face name";
    EXPECT_STREQ(face, FindText(kFaceNameBase + i));
    auto size = std::make_pair(r.Width(), r.Height());
    if (HotSpotSlider(i) != SliderAxis::None) {
      // A thumb is kThumbLength along the track and as thick as it.
      size = HotSpotSlider(i) == SliderAxis::Horizontal ? std::make_pair(kThumbLength, r.Height())
                                                        : std::make_pair(r.Width(), kThumbLength);
    }
    auto [it, fresh] = sizes.emplace(face, size);
    EXPECT_TRUE(fresh || it->second == size)
        << "face \"" << face << "\" of index " << i << " is " << size.first << "x" << size.second
        << " here but " << it->second.first << "x" << it->second.second << " elsewhere";
  }
  // The faces the screens share, each used at more than one place.
  for (const char* shared : {"toggle", "up", "down", "scroll", "cancelf", "saveas", "next"})
    EXPECT_EQ(sizes.count(shared), 1u) << shared;
}

TEST(HotSpotMap, TooltipsExistWhereTheTableNamesThem) {
  for (int i = 0; i < kHotSpotCount; ++i) {
    int id = HotSpotAt(i).tooltipId;
    if (id == 0) continue;
    EXPECT_EQ(id, kTooltipBase + i) << i;
    EXPECT_NE(FindText(id), nullptr) << "tooltip " << id;
  }
  EXPECT_STREQ(FindText(kTipsOffTooltip), " Click to Show Tips ");
  for (int r = 0; r < kLayoutRegionCount; ++r) {
    int id = LayoutRegionAt(r).tooltipId;
    // Regions 1 and 2 are never hit, so their tooltips need no text.
    if (id != 0 && !LayoutRegionAt(r).rect.Empty()) {
      EXPECT_NE(FindText(id), nullptr) << id;
    }
  }
}

// Overlapping rectangles on one screen are resolved by the order of the hit test; the
// table has a few, all small corner pieces away from both buttons' centres (the frame
// screen's arrow pad, and the print button's corner under printer set-up).
TEST(HotSpotMap, OverlapsAreOnlyTheKnownCorners) {
  const std::set<std::pair<int, int>> kCornerOverlaps = {
      {14, 15}, {48, 50}, {48, 51}, {49, 50}, {49, 51}};
  for (ScreenState screen : kScreens) {
    std::vector<int> indices = IndicesOf(screen);
    for (size_t a = 0; a < indices.size(); ++a) {
      for (size_t b = a + 1; b < indices.size(); ++b) {
        int i = indices[a], j = indices[b];
        const ClientRect& p = HotSpotAt(i).rect;
        const ClientRect& q = HotSpotAt(j).rect;
        if (!p.Intersects(q)) continue;
        EXPECT_EQ(kCornerOverlaps.count({i, j}), 1u)
            << "indices " << i << " " << Describe(p) << " and " << j << " " << Describe(q);
        ClientRect overlap{std::max(p.left, q.left), std::max(p.top, q.top),
                           std::min(p.right, q.right), std::min(p.bottom, q.bottom)};
        EXPECT_LE(overlap.Width() * overlap.Height(), 12 * 12) << i << " " << j;
        for (const ClientRect* r : {&p, &q})
          EXPECT_FALSE(overlap.Contains((r->left + r->right) / 2, (r->top + r->bottom) / 2));
      }
    }
  }
}

TEST(HotSpotMap, ChildWindowsAndBoxesLeaveTheHotSpotsFree) {
  struct Case {
    ScreenState screen;
    ClientRect area;
    const char* what;
  } const cases[] = {
      {ScreenState::Layout, kPageViewRect, "page view"},
      {ScreenState::Layout, kLayoutStripRect, "layout-sample strip"},
      {ScreenState::Layout, kLayoutNameBox, "layout-kind name box"},
      {ScreenState::Layout, kPhotoSizeBox, "photo-size box"},
      {ScreenState::Crop, kTouchUpPreviewRect, "crop preview"},
      {ScreenState::Edit, kTouchUpPreviewRect, "edit preview"},
      {ScreenState::Frame, kTouchUpPreviewRect, "frame preview"},
      {ScreenState::Crop, AlbumCellRect(0), "album cell 0"},
      {ScreenState::Edit, AlbumCellRect(1), "album cell 1"},
      {ScreenState::Frame, AlbumCellRect(2), "album cell 2"},
      {ScreenState::Frame, kAlbumNameBox, "album name box"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.area.right < kMainWindowWidth && c.area.bottom < kMainWindowHeight) << c.what;
    for (int i : IndicesOf(c.screen))
      EXPECT_FALSE(c.area.Intersects(HotSpotAt(i).rect)) << c.what << " covers index " << i;
  }
  // The layout regions are tested before the hot spots, so none may hide one.
  for (int r = 0; r < kLayoutRegionCount; ++r)
    for (int i : IndicesOf(ScreenState::Layout))
      EXPECT_FALSE(LayoutRegionAt(r).rect.Intersects(HotSpotAt(i).rect)) << r << " " << i;
  EXPECT_TRUE(LayoutRegionAt(kCopiesRegion).rect == HotSpotAt(kNoHotSpot).rect);
  const ClientRect& counter = LayoutRegionAt(kCopiesRegion).rect;
  EXPECT_TRUE(counter.Contains(kCopiesCounterRect.left, kCopiesCounterRect.top) &&
              counter.Contains(kCopiesCounterRect.right, kCopiesCounterRect.bottom));
  for (int k = 0; k + 1 < kAlbumCellCount; ++k)
    EXPECT_LT(AlbumCellRect(k).bottom, AlbumCellRect(k + 1).top);
}

TEST(HotSpotMap, HitTest) {
  struct Case {
    ScreenState screen;
    int x, y;
    int hit;
  } const cases[] = {
      {ScreenState::Layout, 514, 9, 0},      // top-left corner is inside
      {ScreenState::Layout, 539, 34, 0},     // and so is the bottom-right one
      {ScreenState::Layout, 541, 20, 63},    // the gap between tip and help
      {ScreenState::Layout, 60, 20, 4},      // the logo opens the about window on screen 0
      {ScreenState::Crop, 60, 20, 63},       // but is no hot spot on the other screens
      {ScreenState::Layout, 20, 470, 63},    // the small logo does not count on screen 0
      {ScreenState::Frame, 20, 470, 5},      // and does on the others
      {ScreenState::Layout, 540, 150, 15},   // print
      {ScreenState::Layout, 590, 95, 14},    // the corner both share goes to set-up, tested first
      {ScreenState::Crop, 440, 430, 29},     // one rectangle, each screen its own index
      {ScreenState::Edit, 440, 430, 36},
      {ScreenState::Frame, 440, 430, 56},
      {ScreenState::Layout, 440, 430, 63},
      {ScreenState::Frame, 571, 145, 48},    // arrow pad corner: the first in order wins
      {ScreenState::Frame, 600, 120, 49},
      {ScreenState::Edit, 580, 200, 47},     // intensity track
      {ScreenState::Crop, 580, 200, 63},     // the same place on the crop screen is empty
      {ScreenState::Layout, 600, 220, 63},   // the copies counter is a region, not a hot spot
      {ScreenState::Reserved, 550, 20, 1},   // the common buttons answer everywhere
      {ScreenState::Reserved, 440, 430, 63},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HitTestHotSpot(c.screen, c.x, c.y), c.hit)
        << "screen " << static_cast<int>(c.screen) << " at " << c.x << ", " << c.y;
  EXPECT_EQ(HitTestLayoutRegion(600, 220), kCopiesRegion);
  EXPECT_EQ(HitTestLayoutRegion(100, 330), kLayoutNameRegion);
  EXPECT_EQ(HitTestLayoutRegion(470, 341), kPhotoSizeRegion);
  EXPECT_EQ(HitTestLayoutRegion(471, 341), -1);
}

TEST(HotSpotMap, SliderTravel) {
  struct Case {
    int index;
    SliderAxis axis;
    ThumbTravel travel;
    ClientRect thumbAtStart;
  } const cases[] = {
      {18, SliderAxis::Horizontal, {489, 598, 489}, {489, 318, 520, 350}},
      {35, SliderAxis::Vertical, {97, 368, 97}, {177, 97, 209, 128}},
      {46, SliderAxis::Vertical, {97, 368, 97}, {177, 97, 209, 128}},
      {62, SliderAxis::Vertical, {97, 368, 97}, {177, 97, 209, 128}},
      {47, SliderAxis::Vertical, {104, 281, 192}, {573, 192, 605, 223}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotSpotSlider(c.index), c.axis) << c.index;
    ThumbTravel t = SliderThumbTravel(c.index);
    EXPECT_EQ(t.first, c.travel.first) << c.index;
    EXPECT_EQ(t.last, c.travel.last) << c.index;
    EXPECT_EQ(t.start, c.travel.start) << c.index;
    EXPECT_TRUE(SliderThumbRect(c.index, t.start) == c.thumbAtStart)
        << c.index << " " << Describe(SliderThumbRect(c.index, t.start));
    // At the far end (track end - 32) the thumb stops one pixel short of the track's
    // last row or column, which the rectangle includes.
    ClientRect last = SliderThumbRect(c.index, t.last);
    const ClientRect& track = HotSpotAt(c.index).rect;
    if (c.axis == SliderAxis::Horizontal) {
      EXPECT_EQ(last.right, track.right - 1) << c.index;
    } else {
      EXPECT_EQ(last.bottom, track.bottom - 1) << c.index;
    }
  }
  EXPECT_EQ(HotSpotSlider(12), SliderAxis::None);
  EXPECT_GT(SliderThumbTravel(12).first, SliderThumbTravel(12).last);
}

TEST(HotSpotMap, FaceFileNames) {
  EXPECT_EQ(FaceFileName("print", FaceLook::Normal), "print.bmp");
  EXPECT_EQ(FaceFileName("print", FaceLook::Lit), "print1.bmp");
  EXPECT_EQ(FaceFileName("print", FaceLook::Pressed), "print2.bmp");
  EXPECT_EQ(FaceFileName("scroll", FaceLook::Track), "scroll3.bmp");
  EXPECT_EQ(HotSpotFaceName(-1), nullptr);
  EXPECT_EQ(HotSpotFaceName(kHotSpotCount), nullptr);
  EXPECT_STREQ(HotSpotFaceName(kNoHotSpot), "logo");
}

}  // namespace
}  // namespace quill
