// Coverage masks: one value in 0..1 per pixel, how much of the pixel a shape covers.
// Shapes are rasterised into masks, combined here (union, clip, cut-out, blur for
// shadows) and then painted onto a canvas. A text renderer fits the same seam: glyphs
// become paths (a stroke font) or masks (a bitmap font) and are painted like any shape.
#pragma once

#include <cstddef>
#include <vector>

namespace assets {

class Mask {
 public:
  Mask() = default;
  Mask(int width, int height, float value = 0.0f);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Outside the mask the coverage is 0.
  float At(int x, int y) const;
  void Set(int x, int y, float value);
  float* Row(int y) { return &values_[static_cast<std::size_t>(y) * width_]; }
  const float* Row(int y) const { return &values_[static_cast<std::size_t>(y) * width_]; }

  // Combining masks of the same size, pixel by pixel.
  Mask& Unite(const Mask& other);      // max: the shape of either
  Mask& Intersect(const Mask& other);  // product: this shape clipped to other
  Mask& Subtract(const Mask& other);   // this shape with other cut out
  Mask& Invert();
  Mask& Scale(float factor);

  // Moved by whole pixels; what moves in from outside is empty.
  Mask Shifted(int dx, int dy) const;
  // Gaussian blur with the given standard deviation in pixels (shadows and glows).
  Mask Blurred(double sigma) const;
  // Grown by radius pixels: within a square (8-neighbour) or a diamond (4-neighbour).
  Mask Dilated(int radius, bool square) const;
  // Hard-edged copy: 1 where coverage reaches level, else 0 (pixel-exact cursors).
  Mask Thresholded(float level) const;

  // Sum of all coverage: the shape's area in pixels.
  double Area() const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<float> values_;
};

}  // namespace assets
