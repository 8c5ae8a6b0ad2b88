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

namespace {

// A hand drawn with rounded shapes, then made hard-edged: every pixel at least half
// covered is body. Lines between the fingers are drawn in the outline colour.
Mask HardShape(const Path& shape) { return Rasterize(shape, kCursorSize, kCursorSize).Thresholded(0.5f); }

Path Finger(double x, double top, double bottom, double width, double tilt = 0) {
  Path p = Path().AddRoundedRect({x, top, width, bottom - top}, width / 2);
  if (tilt == 0) return p;
  return p.Transformed(Affine::RotateAbout(tilt, {x + width / 2, bottom}));
}

}  // namespace

CursorArt DrawHandCursor(Hand hand) {
  Path body;
  std::vector<std::pair<Point, Point>> creases;  // dark lines inside the body
  switch (hand) {
    case Hand::Pan: {
      // Spread fingers fanning out from the palm, the thumb out to the left.
      body.AddRoundedRect({9, 14, 14, 12}, 4);
      body.AddPath(Finger(9, 5, 17, 3.2, -12));
      body.AddPath(Finger(12.4, 3, 16, 3.2, -4));
      body.AddPath(Finger(15.8, 3.5, 16, 3.2, 4));
      body.AddPath(Finger(19.0, 6, 17, 3.0, 12));
      body.AddPath(Finger(5, 14, 22, 3.4, -40));
      body.AddPolygon({{10, 24}, {22, 24}, {21, 28}, {11, 28}});
      break;
    }
    case Hand::Grab: {
      // Fingers together and slightly curled, ready to close.
      body.AddRoundedRect({8.5, 12, 15, 14}, 4);
      body.AddPath(Finger(9, 6, 16, 3.4));
      body.AddPath(Finger(12.4, 4, 16, 3.4));
      body.AddPath(Finger(15.8, 4.5, 16, 3.4));
      body.AddPath(Finger(19.2, 7, 16, 3.2));
      body.AddPath(Finger(5.5, 13, 21, 3.4, -35));
      body.AddPolygon({{10, 24}, {22, 24}, {21, 28}, {11, 28}});
      for (double x : {12.4, 15.8, 19.2}) creases.push_back({{x, 6.5}, {x, 13}});
      break;
    }
    case Hand::Grabbing: {
      // The fist: the knuckles in a row over the palm, the thumb folded across.
      body.AddRoundedRect({8.5, 12, 15, 14}, 4);
      for (double x : {10.7, 14.1, 17.5, 20.7}) body.AddCircle({x, 12.5}, 1.9);
      body.AddPolygon({{10, 24}, {22, 24}, {21, 28}, {11, 28}});
      for (double x : {12.4, 15.8, 19.2}) creases.push_back({{x, 10.5}, {x, 14}});
      creases.push_back({{9.5, 17}, {15, 17}});
      break;
    }
  }
  Mask shape = HardShape(body);
  Canvas picture = PaintCursor(shape);
  for (const auto& [a, b] : creases)
    for (int y = int(a.y); y <= int(b.y); ++y)
      for (int x = int(a.x); x <= int(b.x); ++x)
        if (shape.At(x, y) > 0) picture.SetPixel(x, y, kCursorOutline);
  return {picture, 15, 16};
}

bool WriteCursors(const std::string& dir) {
  CursorArt placement = DrawPlacementCursor();
  if (!WriteCur(dir + "/placement.cur", placement.picture.ToRgba8(), placement.hotX, placement.hotY))
    return false;
  struct Named {
    const char* file;
    Hand hand;
  } const hands[] = {{"hand.cur", Hand::Pan}, {"grab.cur", Hand::Grab}, {"grabbing.cur", Hand::Grabbing}};
  for (const Named& n : hands) {
    CursorArt art = DrawHandCursor(n.hand);
    if (!WriteCur(dir + "/" + n.file, art.picture.ToRgba8(), art.hotX, art.hotY)) return false;
  }
  return true;
}

}  // namespace assets
