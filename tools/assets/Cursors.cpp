#include "Cursors.h"

#include "CurWriter.h"

namespace assets {
namespace {

constexpr Rgba kCursorBody = Rgb8(255, 255, 255);
constexpr Rgba kCursorOutline = Rgb8(0, 0, 0);

// Sets the pixels of the inclusive rectangle (x0, y0)-(x1, y1).
void FillPixels(Mask& m, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) m.Set(x, y, 1.0f);
}

// A hard-edged cursor: the body in white, ringed by a one-pixel black outline that
// follows its staircase edges (8-neighbour, so diagonals stay closed).
Canvas PaintCursor(const Mask& body) {
  Canvas picture(body.Width(), body.Height());
  Mask outline = body.Dilated(1, true).Subtract(body);
  picture.Fill(outline, kCursorOutline);
  picture.Fill(body, kCursorBody);
  return picture;
}

}  // namespace

CursorArt DrawPlacementCursor() {
  // Four arrows around the centre pixel, each head a 45-degree triangle of 9 pixels at its
  // base, on a 3-pixel shaft; the whole is symmetric about pixel (15, 15), the hot spot.
  constexpr int c = 15;
  constexpr int kShaft = 1;      // half thickness of the shafts, beside the centre row
  constexpr int kShaftEnd = 8;   // the shafts run this far from the centre
  constexpr int kHeadBase = 8;   // distance of a head's widest column from the centre
  constexpr int kHeadHalf = 4;   // half the width of a head's base
  Mask body(kCursorSize, kCursorSize);
  FillPixels(body, c - kShaftEnd, c - kShaft, c + kShaftEnd, c + kShaft);
  FillPixels(body, c - kShaft, c - kShaftEnd, c + kShaft, c + kShaftEnd);
  for (int k = 0; k <= kHeadHalf; ++k) {
    int h = kHeadHalf - k, d = kHeadBase + k;
    FillPixels(body, c + d, c - h, c + d, c + h);  // right
    FillPixels(body, c - d, c - h, c - d, c + h);  // left
    FillPixels(body, c - h, c + d, c + h, c + d);  // down
    FillPixels(body, c - h, c - d, c + h, c - d);  // up
  }
  return {PaintCursor(body), c, c};
}

bool WriteCursors(const std::string& dir) {
  CursorArt placement = DrawPlacementCursor();
  return WriteCur(dir + "/placement.cur", placement.picture.ToRgba8(), placement.hotX,
                  placement.hotY);
}

}  // namespace assets
