/*
 * Checks the arithmetic behind an angle dial, panel margins and font heights, and the placing of
 * tips, by calling the rule functions directly with fixed numbers and no window.
 */
#include "controls/ControlRules.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(AngleDial, DirectionsOnTheScreen) {
  // Screen y grows downwards, so a negative dy points up. A slope of 0.01 is about 0.57 degrees,
  // and rounding to the nearest gives 1 above the axis and 359 below it.
  struct Case { int dx, dy, angle; const char* what; } const cases[] = {
      {0, -50, 90, "straight up"},
      {0, 50, 270, "straight down"},
      {-50, 0, 180, "to the left"},
      {50, 0, 0, "to the right"},
      {100, 1, 359, "slightly below the right-hand axis (dy/dx = 0.01)"},
      {100, -1, 1, "slightly above it"},
      {30, -30, 45, "up and right"},
      {-30, -30, 135, "up and left"},
      {-30, 30, 225, "down and left"},
      {30, 30, 315, "down and right"},
  };
  for (const auto& c : cases) EXPECT_EQ(DialAngle(c.dx, c.dy), c.angle) << c.what;
}

TEST(AngleDial, NeedleLength) {
  EXPECT_EQ(DialNeedle(0, 0, 50, false), (Point{50, 0}));
  EXPECT_EQ(DialNeedle(0, 0, 50, true), (Point{50, 0}));  // the centre itself
  EXPECT_EQ(DialNeedle(0, -200, 50, true), (Point{0, -40}));
  // The offset has length 5 and is scaled by 8 to length 40, keeping its direction. The centre has
  // no direction and falls back to (50, 0).
  EXPECT_EQ(DialNeedle(-3, 4, 50, true), (Point{-24, 32}));
}

TEST(Panel, MarginAndFonts) {
  EXPECT_EQ(PanelMargin(panel::kInset, 100), 8);
  EXPECT_EQ(PanelMargin(panel::kInset, 35), 4);
  EXPECT_EQ(PanelMargin(panel::kInset, 200), 8);
  EXPECT_EQ(PanelMargin(0, 100), 0);
  EXPECT_EQ(PanelFontHeight(0x31), 14);
  EXPECT_EQ(PanelFontHeight(0x33), 40);
  EXPECT_EQ(PanelFontHeight(0x30), 0);
}

TEST(Tips, PlacedInsideTheWindow) {
  EXPECT_EQ(WindowTipPosition(100, 100, 60, 16), (Point{100, 120}));
  EXPECT_EQ(WindowTipPosition(600, 100, 60, 16), (Point{580, 120}));  // ends at 640
  EXPECT_EQ(WindowTipPosition(580, 100, 60, 16), (Point{580, 120}));  // exactly fits
  // Below the point the tip would start at 490, so it goes above instead.
  EXPECT_EQ(WindowTipPosition(10, 470, 60, 16), (Point{10, 450}));    // 20 above
  EXPECT_EQ(CellTipPosition(115, 115, 41, 16), (Point{37, 94}));
  // Unlike the window tip, this one stays 2 pixels clear of the edge: 640 - 60 - 2 = 578.
  EXPECT_EQ(ClampCellTipX(600, 640, 60), 578);
  EXPECT_EQ(ClampCellTipX(100, 640, 60), 100);
}

}  // namespace
}  // namespace quill
