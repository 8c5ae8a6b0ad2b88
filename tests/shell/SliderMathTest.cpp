#include "shell/SliderMath.h"

#include <gtest/gtest.h>

#include "shell/HotSpotMap.h"

namespace quill {
namespace {

TEST(SliderMath, MarginValueRunsFromHundredAtTheLeftToEightyAtTheRight) {
  struct Case {
    int thumb, value;
  } const cases[] = {
      {489, 100}, {490, 100},  // less than a step: still 100
      {494, 100}, {495, 99},   // (489 - 495) x 20 / 109 = -1.1, cut toward zero
      {543, 91},  {598, 80},
      {400, 100},              // before the start: clamped
      {1200, 0},               // far beyond the end: clamped at 0
  };
  for (const Case& c : cases) EXPECT_EQ(MarginValue(c.thumb), c.value) << "thumb " << c.thumb;
}

TEST(SliderMath, StripPositionsOfTheThumb) {
  const ThumbTravel t = SliderThumbTravel(kCropStripSlider);  // 97 to 368
  ASSERT_EQ(t.first, 97);
  ASSERT_EQ(t.last, 368);
  struct Case {
    int thumb, maximum, position;
  } const cases[] = {
      {97, 10, 0},
      {368, 10, 10},   // (maximum + 1) at the end is clamped to the maximum
      {97 + 271 / 2, 10, 5},
      {200, 0, 0},     // nothing to scroll
      {368, 1, 1},
      {97 + 135, 1, 0},  // 135 x 2 / 271 = 0
      {97 + 136, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StripPositionOfThumb(kCropStripSlider, c.thumb, c.maximum), c.position)
        << c.thumb << " of " << c.maximum;
}

TEST(SliderMath, StripThumbForPositionKeepsTopForMaximumZeroAndBottomForTheMaximum) {
  for (int index : {kCropStripSlider, kEditStripSlider, kFrameStripSlider}) {
    const ThumbTravel t = SliderThumbTravel(index);
    struct Case {
      int position, maximum, thumb;
    } const cases[] = {
        {0, 0, t.first}, {3, 0, t.first},  {0, 5, t.first},       {5, 5, t.last},
        {9, 5, t.last},  {-1, 5, t.first}, {1, 3, t.first + 90},  {2, 3, t.first + 180},
    };
    for (const Case& c : cases)
      EXPECT_EQ(StripThumbForPosition(index, c.position, c.maximum), c.thumb)
          << index << ": " << c.position << " of " << c.maximum;
  }
}

TEST(SliderMath, IntensityBothWays) {
  struct Case {
    int thumb, intensity;
  } const cases[] = {{104, 100}, {192, 51}, {281, 0}, {90, 100}, {300, 0}, {105, 100}, {106, 99}};
  for (const Case& c : cases) EXPECT_EQ(IntensityOfThumb(c.thumb), c.intensity) << c.thumb;
  // Both directions cut toward zero, so a round trip may land one above.
  for (int v : {0, 25, 50, 99, 100}) EXPECT_NEAR(IntensityOfThumb(IntensityThumbFor(v)), v, 1) << v;
  EXPECT_EQ(IntensityThumbFor(100), 104);
  EXPECT_EQ(IntensityThumbFor(0), 281);
  EXPECT_EQ(IntensityThumbFor(150), 104);
}

TEST(SliderMath, DraggedThumbsStopAtTheEnds) {
  EXPECT_EQ(DragThumb(kMarginSlider, 500, -50), 489);
  EXPECT_EQ(DragThumb(kMarginSlider, 500, 200), 598);
  EXPECT_EQ(DragThumb(kMarginSlider, 500, 20), 520);
  EXPECT_EQ(DragThumb(kIntensitySlider, 192, 500), 281);
  EXPECT_EQ(DragThumb(kFrameStripSlider, 100, -10), 97);
}

TEST(SliderMath, UncoveredTrackOfAMove) {
  struct Case {
    int from, to;
    bool whole;
    int start, length;
  } const cases[] = {
      {500, 500, false, 0, 0},
      {500, 510, false, 500, 10},  // forward: behind the thumb
      {500, 490, false, 522, 10},  // back: past the thumb's new end
      {500, 531, false, 500, 31},
      {500, 532, true, 0, 0},      // a whole thumb length: the track face instead
      {500, 460, true, 0, 0},
  };
  for (const Case& c : cases) {
    const UncoveredTrack u = TrackUncoveredByMove(c.from, c.to);
    EXPECT_EQ(u.wholeThumb, c.whole) << c.from << "->" << c.to;
    EXPECT_EQ(u.start, c.start) << c.from << "->" << c.to;
    EXPECT_EQ(u.length, c.length) << c.from << "->" << c.to;
  }
}

}  // namespace
}  // namespace quill
