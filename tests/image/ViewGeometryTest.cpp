// Zoom arithmetic of the views: initial zoom of a document, zoom commands with their
// limits and fit to window, scroll ranges and steps, client and Image coordinates.
#include <gtest/gtest.h>

#include "image/ViewGeometry.h"

namespace quill {
namespace {

// Checks the zoom arithmetic from plain numbers, with tables of inputs and expected results. One
// signed zoom runs through all of it: 0 is 1:1, a positive zoom n magnifies n + 1 times, and a
// negative one reduces to 1:(1 - n). The tests follow a picture from its initial zoom through the
// zoom commands and fitting to the scroll ranges, then map points and rectangles between client
// and Image. Divisions drop the fraction, so many cases sit right at a limit where the result
// changes.
TEST(ViewGeometry, InitialDocumentView) {
  // The zoom is minus the longer side divided by 321, and both sides are then divided by 1 - zoom:
  // 1000 / 321 = 3 gives zoom -3, so 100 x 1000 becomes 25 x 250.
  struct Case {
    int w, h, zoom, ww, wh;
  } const cases[] = {
      {300, 200, 0, 300, 200},    // small photos start at 1:1 in a window of their size
      {1600, 1200, -4, 320, 240}, // 1600 / 321 = 4
      {320, 100, 0, 320, 100},
      {321, 100, -1, 160, 50},    // one pixel more than 320: 1:2
      {641, 10, -1, 320, 5},
      {642, 10, -2, 214, 3},
      {100, 1000, -3, 25, 250},   // the longer side decides, whichever it is
      {1, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    const InitialView v = InitialDocumentView(c.w, c.h);
    EXPECT_EQ(v.zoom, c.zoom) << c.w << "x" << c.h;
    EXPECT_EQ(v.windowWidth, c.ww) << c.w << "x" << c.h;
    EXPECT_EQ(v.windowHeight, c.wh) << c.w << "x" << c.h;
    // The window is centred on the fixed point (10320, 10160), so half its size is taken off each
    // coordinate: a 320 x 240 window starts at (10160, 10040).
    EXPECT_EQ(v.x, 10320 - c.ww / 2);
    EXPECT_EQ(v.y, 10160 - c.wh / 2);
  }
}

TEST(ViewGeometry, ZoomedLengthsAndSourceCoordinates) {
  EXPECT_EQ(ZoomedLength(10, 3), 40);
  EXPECT_EQ(ZoomedLength(10, 0), 10);
  EXPECT_EQ(ZoomedLength(10, -2), 3);  // 10 / 3 rounded down
  // The way back divides where ZoomedLength multiplies: 7 / (1 + 1) = 3 at zoom 1, and 7 * (1 + 2)
  // = 21 at zoom -2.
  EXPECT_EQ(SourceCoordinate(7, 1), 3);
  EXPECT_EQ(SourceCoordinate(7, -2), 21);
}

TEST(ViewGeometry, ZoomCommands) {
  // The commands in this table need no client size, so zeros will do; command 234, tested with the
  // fitting below, does need one.
  const FitClient noClient{};
  // Commands from 200 ask for zoom command - 200, those from 216 for 216 - command, and 232 and
  // 233 step by one. Magnification is capped at the smaller of 15 and 16384 / longer side - 1: a
  // side of 2000 gives 8 - 1 = 7, and 1025 gives 15 - 1 = 14.
  struct Case {
    const char* what;
    int command, current, w, h;
    int zoom;
    bool beep, changed;
  } const cases[] = {
      {"215 on 2000 x 1000 is lowered to 16384 / 2000 - 1", 215, -6, 2000, 1000, 7, true, true},
      {"232 at 15 changes nothing", 232, 15, 100, 100, 15, true, false},
      {"233 at 0 gives -1", 233, 0, 100, 100, -1, false, true},
      {"233 has no lower end", 233, -40, 100, 100, -41, false, true},
      {"200 is 1:1", 200, -3, 1600, 1200, 0, false, true},
      {"200 at 1:1 beeps", 200, 0, 1600, 1200, 0, true, false},
      {"205 is 6:1", 205, 0, 100, 100, 5, false, true},
      {"216 is 1:1 too", 216, 2, 100, 100, 0, false, true},
      {"231 is 1:16", 231, 0, 100, 100, -15, false, true},
      {"a limited zoom equal to the current one beeps once", 215, 7, 2000, 1000, 7, true, false},
      {"a huge photo cannot be magnified at all", 201, 0, 9000, 100, 0, true, false},
      {"a magnification within the limit is kept", 215, 0, 1024, 1024, 15, false, true},
      {"one pixel more than the limit", 215, 0, 1025, 10, 14, true, true},
  };
  for (const Case& c : cases) {
    const ZoomOutcome o = ZoomForCommand(c.command, c.current, c.w, c.h, noClient);
    EXPECT_EQ(o.zoom, c.zoom) << c.what;
    // A beep means that the request was cut to the limit or left the zoom as it was, so it can go
    // together with a change: 215 on 2000 x 1000 beeps and still moves from -6 to 7.
    EXPECT_EQ(o.beep, c.beep) << c.what;
    EXPECT_EQ(o.changed, c.changed) << c.what;
  }
}

TEST(ViewGeometry, FitToWindow) {
  // A side that fits allows client / side - 1, one that does not needs -((side - 1) / client), and
  // the smaller zoom wins: 50 x 40 in 200 x 200 allows 3 across and 4 down, so 3. Without taking
  // one off first, an exact multiple would be reduced too far: 399 / 200 = 1, but 400 / 200 = 2.
  struct Case {
    const char* what;
    int w, h, current;
    // The third number is the bar thickness, which counts only if the current zoom needs bars. At
    // zoom 1 a side of 200 is 400 long and has them, at -1 it is 100 long and has none, so the
    // same client gives 0 and -1.
    FitClient client;
    int zoom;
  } const cases[] = {
      {"1000 x 100 in 200 x 200: (1000 - 1) / 200", 1000, 100, 0, {200, 200, 17}, -4},
      {"50 x 40 in 200 x 200", 50, 40, 0, {200, 200, 17}, 3},
      {"the height decides when it reduces more", 100, 1000, 0, {200, 200, 17}, -4},
      {"equal reductions take the height", 400, 400, 0, {200, 200, 17}, -1},
      {"at most 15", 10, 10, 0, {400, 400, 17}, 15},
      {"exactly fitting is 1:1", 200, 200, 0, {200, 200, 17}, 0},
      // The bars of a larger current zoom take room the fitted picture will not need:
      // 183 + 17 = 200 on both sides.
      {"room of the scroll bars counts", 200, 200, 1, {183, 183, 17}, 0},
      {"without bars it would reduce", 200, 200, -1, {183, 183, 17}, -1},
      {"a client narrower than 16 counts as 16", 160, 10, 0, {0, 300, 0}, -9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitToWindowZoom(c.w, c.h, c.current, c.client), c.zoom) << c.what;
  // Through the command, with its limit and change test.
  ZoomOutcome o = ZoomForCommand(234, 0, 1000, 100, {200, 200, 17});
  EXPECT_EQ(o.zoom, -4);
  EXPECT_TRUE(o.changed);
}

TEST(ViewGeometry, ScrollRanges) {
  // One pixel of excess is let pass, and the maximum is picture - client - 1, so 300 in 200 gives
  // 99. With both bars, each range grows by the thickness of the other bar: 300 + 16 - 200 - 1 =
  // 115 across and 190 + 17 - 200 - 1 = 6 down.
  struct Case {
    const char* what;
    int W, H, cw, ch;
    bool h, v;
    int maxX, maxY;
  } const cases[] = {
      {"picture fits", 100, 100, 200, 200, false, false, 0, 0},
      {"one pixel wider needs no bar", 201, 100, 200, 200, false, false, 0, 0},
      {"wider", 300, 100, 200, 200, true, false, 99, 0},
      {"taller", 100, 300, 200, 200, false, true, 0, 99},
      // The horizontal bar eats into the height: 190 + 17 - 200 = 7.
      {"wider makes a vertical bar needed", 300, 190, 200, 200, true, true, 115, 6},
      // The vertical bar eats into the width and then a horizontal bar is needed too.
      {"taller makes a horizontal bar needed", 190, 300, 200, 200, true, true, 5, 116},
      {"both", 400, 400, 200, 200, true, true, 215, 216},
  };
  for (const Case& c : cases) {
    // Here 17 is the height of the horizontal bar and 16 the width of the vertical one; as they
    // differ, swapping them would change the expected ranges.
    const ScrollBarsNeeded s = ComputeScrollBars(c.W, c.H, c.cw, c.ch, 17, 16);
    EXPECT_EQ(s.horizontal, c.h) << c.what;
    EXPECT_EQ(s.vertical, c.v) << c.what;
    EXPECT_EQ(s.maxX, c.maxX) << c.what;
    EXPECT_EQ(s.maxY, c.maxY) << c.what;
  }
  // The stitch window's request: a horizontal maximum of exactly 100 becomes 99.
  EXPECT_EQ(ComputeScrollBars(301, 100, 200, 200, 17, 16, true).maxX, 99);
  EXPECT_EQ(ComputeScrollBars(301, 100, 200, 200, 17, 16, false).maxX, 100);

  // The position keeps its share of the range: 50 * 200 / 100 = 100. An old maximum of 0 has to be
  // caught before that division.
  EXPECT_EQ(RescaledScrollPosition(50, 100, 200), 100);
  EXPECT_EQ(RescaledScrollPosition(50, 100, 10), 5);
  EXPECT_EQ(RescaledScrollPosition(50, 0, 10), 10);   // no old range: limited only
  EXPECT_EQ(RescaledScrollPosition(7, 10, 0), 0);
}

TEST(ViewGeometry, ScrollSteps) {
  // A page is the whole extent, and the result is held between 0 and max: 400 + 200 becomes 500,
  // and 100 - 200 becomes 0.
  struct Case {
    int code, pos, thumb, extent, max, expected;
  } const cases[] = {
      {kScrollLineDown, 0, 0, 200, 500, 20},    // a tenth of the extent
      {kScrollLineUp, 5, 0, 200, 500, 0},       // limited to the range
      {kScrollLineDown, 0, 0, 5, 500, 1},       // at least one pixel
      {kScrollPageDown, 100, 0, 200, 500, 300},
      {kScrollPageDown, 400, 0, 200, 500, 500},
      {kScrollPageUp, 100, 0, 200, 500, 0},
      {kScrollThumbPosition, 0, 321, 200, 500, 321},
      {kScrollThumbTrack, 10, 321, 200, 500, 10},  // tracking does not scroll
      {kScrollTop, 10, 0, 200, 500, 0},
      {kScrollBottom, 10, 0, 200, 500, 500},
      {kScrollEnd, 10, 0, 200, 500, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollTarget(c.code, c.pos, c.thumb, c.extent, c.max), c.expected) << c.code;
}

TEST(ViewGeometry, ClientToImage) {
  // The scroll position is added before scaling. A point beyond the picture is moved to the
  // nearest edge pixel and reported as not inside: 40 * 3 = 120 becomes 99.
  struct Case {
    int x, y, sx, sy, zoom, w, h;
    int ix, iy;
    bool inside;
  } const cases[] = {
      {10, 20, 0, 0, 0, 100, 100, 10, 20, true},
      {10, 20, 5, 6, 1, 100, 100, 7, 13, true},       // (10 + 5) / 2, (20 + 6) / 2
      {10, 20, 0, 0, -2, 100, 100, 30, 60, true},     // x (1 - zoom)
      {99, 0, 0, 0, 0, 100, 100, 99, 0, true},
      {100, 0, 0, 0, 0, 100, 100, 99, 0, false},      // nearest pixel inside
      {500, 500, 0, 0, 0, 100, 50, 99, 49, false},
      {-1, 5, 0, 0, 1, 100, 100, 0, 2, false},        // left of the picture, even zoomed
      {40, 40, 0, 0, -2, 100, 100, 99, 99, false},
  };
  for (const Case& c : cases) {
    const ImagePoint p = ClientToImagePoint(c.x, c.y, c.sx, c.sy, c.zoom, c.w, c.h);
    EXPECT_EQ(p.x, c.ix) << c.x << "," << c.y << " z" << c.zoom;
    EXPECT_EQ(p.y, c.iy) << c.x << "," << c.y << " z" << c.zoom;
    // The sign must be judged before the division: -1 / 2 is 0 in C++, so a point left of the
    // picture would otherwise pass for column 0.
    EXPECT_EQ(p.inside, c.inside) << c.x << "," << c.y << " z" << c.zoom;
  }
}

TEST(ViewGeometry, ImageRectToClient) {
  // Edges are limited to the picture, scaled and shifted by the scroll position, and right and
  // bottom get one pixel more: 10 * 2 - 4 + 1 = 17 at zoom 1, and 9 / 3 + 1 = 4 at zoom -2.
  struct Case {
    ViewRect image;
    int sx, sy, zoom, w, h;
    ViewRect client;
    bool inside;
  } const cases[] = {
      {{2, 3, 10, 20}, 0, 0, 0, 100, 100, {2, 3, 11, 21}, true},
      {{2, 3, 10, 20}, 4, 6, 1, 100, 100, {0, 0, 17, 35}, true},
      {{3, 6, 9, 12}, 0, 0, -2, 100, 100, {1, 2, 4, 5}, true},
      {{-5, -5, 200, 200}, 0, 0, 0, 100, 100, {0, 0, 101, 101}, false},
      {{0, 0, 100, 100}, 0, 0, 0, 100, 100, {0, 0, 101, 101}, true},
  };
  for (const Case& c : cases) {
    const ClientRectResult r = ImageRectToClientRect(c.image, c.sx, c.sy, c.zoom, c.w, c.h);
    EXPECT_EQ(r.rect.left, c.client.left);
    EXPECT_EQ(r.rect.top, c.client.top);
    EXPECT_EQ(r.rect.right, c.client.right);
    EXPECT_EQ(r.rect.bottom, c.client.bottom);
    // An edge equal to the width or height still counts as inside; 200 on a picture of 100 is cut
    // to 100 and does not.
    EXPECT_EQ(r.inside, c.inside);
  }
}

}  // namespace
}  // namespace quill
