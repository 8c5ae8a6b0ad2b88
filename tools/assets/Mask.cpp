/*
 * Does the arithmetic on coverage grids. The in-place operations change this mask and return it
 * for chaining; shifting, blurring, dilating and thresholding build a new one. Reads through At
 * give 0 beyond the border, so a smaller second mask counts as empty where it ends. The blur works
 * on raw rows and trims its own ranges instead.
 */
#include "Mask.h"

#include <algorithm>
#include <cmath>

namespace assets {

// Negative sizes become 0, so the cell count cannot wrap when cast to size_t.
Mask::Mask(int width, int height, float value)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      values_(static_cast<size_t>(width_) * height_, value) {}

float Mask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
  return values_[static_cast<size_t>(y) * width_ + x];
}

void Mask::Set(int x, int y, float value) {
  // Writes outside are dropped, so callers may run past the border; the value itself is stored
  // unclamped.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  values_[static_cast<size_t>(y) * width_ + x] = value;
}

Mask& Mask::Unite(const Mask& other) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) Row(y)[x] = std::max(Row(y)[x], other.At(x, y));
  return *this;
}

Mask& Mask::Intersect(const Mask& other) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) Row(y)[x] *= other.At(x, y);
  return *this;
}

// Multiplying keeps soft edges: 0.8 coverage with 0.5 cut out leaves 0.4.
Mask& Mask::Subtract(const Mask& other) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) Row(y)[x] *= 1.0f - other.At(x, y);
  return *this;
}

Mask& Mask::Invert() {
  for (float& v : values_) v = 1.0f - v;
  return *this;
}

Mask& Mask::Scale(float factor) {
  for (float& v : values_) v = std::min(1.0f, std::max(0.0f, v * factor));
  return *this;
}

Mask Mask::Shifted(int dx, int dy) const {
  Mask out(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.Row(y)[x] = At(x - dx, y - dy);
  return out;
}

Mask Mask::Blurred(double sigma) const {
  if (sigma <= 0) return *this;
  // Three deviations hold nearly all of the curve's weight; sigma 2 gives radius 6 and 13 kernel
  // entries.
  int radius = static_cast<int>(std::ceil(sigma * 3));
  std::vector<float> kernel(2 * radius + 1);
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    kernel[i + radius] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    sum += kernel[i + radius];
  }
  // Makes the weights add up to 1, so the inside of a large filled area keeps its coverage.
  for (float& k : kernel) k = static_cast<float>(k / sum);

  // Separable: rows into a scratch mask, then columns. Outside counts as empty, so a
  // shape near the border fades out instead of smearing its edge pixels.
  // Empty rows stay empty and are skipped: most masks blurred here are small shapes
  // (shadows, glows, text) on a whole window.
  std::vector<char> used(height_, 0);
  for (int y = 0; y < height_; ++y) {
    const float* row = Row(y);
    for (int x = 0; x < width_; ++x)
      if (row[x] != 0) {
        used[y] = 1;
        break;
      }
  }
  Mask horizontal(width_, height_);
  for (int y = 0; y < height_; ++y) {
    if (!used[y]) continue;
    const float* src = Row(y);
    float* dst = horizontal.Row(y);
    for (int x = 0; x < width_; ++x) {
      float v = 0;
      // Limits the kernel to columns inside the row: at x = 0 it starts at offset 0, and the
      // weights left out are not made up for.
      int i0 = std::max(-radius, -x), i1 = std::min(radius, width_ - 1 - x);
      for (int i = i0; i <= i1; ++i) v += kernel[i + radius] * src[x + i];
      dst[x] = v;
    }
  }
  Mask out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    bool near = false;
    // An output row can only be non-zero if a used row lies within radius of it.
    for (int i = std::max(0, y - radius); i <= std::min(height_ - 1, y + radius) && !near; ++i) near = used[i];
    if (!near) continue;
    float* dst = out.Row(y);
    for (int i = -radius; i <= radius; ++i) {
      int sy = y + i;
      if (sy < 0 || sy >= height_ || !used[sy]) continue;
      const float* src = horizontal.Row(sy);
      float k = kernel[i + radius];
      for (int x = 0; x < width_; ++x) dst[x] += k * src[x];
    }
    // Rounding in the kernel sum can lift full coverage slightly above 1.
    for (int x = 0; x < width_; ++x) dst[x] = std::min(1.0f, dst[x]);
  }
  return out;
}

Mask Mask::Dilated(int radius, bool square) const {
  Mask out(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      float v = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          // The diamond keeps offsets whose steps add up to at most radius: with radius 2, (1, 1)
          // counts and (2, 1) does not.
          if (!square && std::abs(dx) + std::abs(dy) > radius) continue;
          v = std::max(v, At(x + dx, y + dy));
        }
      out.Row(y)[x] = v;
    }
  return out;
}

Mask Mask::Thresholded(float level) const {
  Mask out(width_, height_);
  for (size_t i = 0; i < values_.size(); ++i) out.values_[i] = values_[i] >= level ? 1.0f : 0.0f;
  return out;
}

double Mask::Area() const {
  double sum = 0;
  for (float v : values_) sum += v;
  return sum;
}

}  // namespace assets
