/*
 * Stores premultiplied colour and composites masks, paths and other canvases onto it. Straight
 * colours are converted as they enter through the constructor, SetPixel and BlendPixel, and turned
 * back only in ToRgba8. Painting goes through Over, with Times scaling a source by coverage or
 * opacity first, while Paste and Crop copy pixels unblended.
 */
#include "Canvas.h"

#include <algorithm>

namespace assets {
namespace {

// Both colours must be premultiplied. Half-transparent white (0.5 in all four channels) over
// opaque black gives 0.5 grey with alpha 1.
void Over(Rgba& dst, Rgba src) {
  float keep = 1.0f - src.a;
  dst.r = src.r + dst.r * keep;
  dst.g = src.g + dst.g * keep;
  dst.b = src.b + dst.b * keep;
  dst.a = src.a + dst.a * keep;
}

// Scales alpha along with the colour, which keeps a premultiplied value consistent as it fades.
Rgba Times(Rgba c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, c.a * k}; }

}  // namespace

Canvas::Canvas(int width, int height, Rgba background)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, Premultiply(background)) {}

Rgba Canvas::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Canvas::SetPixel(int x, int y, Rgba colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  At(x, y) = Premultiply(colour);
}

void Canvas::BlendPixel(int x, int y, Rgba colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Over(At(x, y), Premultiply(colour));
}

void Canvas::Fill(const Mask& coverage, const Paint& paint, float opacity) {
  Rgba solid = paint.At({0, 0});
  // A mask of another size is allowed; only the shared top-left area is painted.
  int w = std::min(width_, coverage.Width()), h = std::min(height_, coverage.Height());
  for (int y = 0; y < h; ++y) {
    const float* row = coverage.Row(y);
    for (int x = 0; x < w; ++x) {
      float k = row[x] * opacity;
      if (k <= 0) continue;
      // Paints that vary are sampled at the pixel's centre. The colour is blended without
      // conversion, so the paint has to deliver it premultiplied.
      Rgba src = paint.IsSolid() ? solid : paint.At({x + 0.5, y + 0.5});
      Over(At(x, y), Times(src, k));
    }
  }
}

void Canvas::FillPath(const Path& path, const Paint& paint, FillRule rule, float opacity) {
  Fill(Rasterize(path, width_, height_, rule), paint, opacity);
}

void Canvas::StrokePath(const Path& path, const StrokeStyle& style, const Paint& paint,
                        float opacity) {
  // The qualifier is needed because this member hides the free function of the same name.
  FillPath(assets::StrokePath(path, style), paint, FillRule::NonZero, opacity);
}

void Canvas::Draw(const Canvas& layer, int dx, int dy, float opacity) {
  for (int y = 0; y < layer.height_; ++y) {
    int ty = y + dy;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < layer.width_; ++x) {
      int tx = x + dx;
      if (tx < 0 || tx >= width_) continue;
      Over(At(tx, ty), Times(layer.PixelAt(x, y), opacity));
    }
  }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
  Canvas out(w, h);
  for (int j = 0; j < out.height_; ++j)
    for (int i = 0; i < out.width_; ++i) out.At(i, j) = PixelAt(x + i, y + j);
  return out;
}

void Canvas::Paste(const Canvas& piece, int x, int y) {
  for (int j = 0; j < piece.height_; ++j) {
    int ty = y + j;
    if (ty < 0 || ty >= height_) continue;
    for (int i = 0; i < piece.width_; ++i) {
      int tx = x + i;
      // Transparent pixels are copied too, so they clear what was there, unlike in Draw.
      if (tx >= 0 && tx < width_) At(tx, ty) = piece.PixelAt(i, j);
    }
  }
}

void Canvas::ClipTo(const Mask& mask) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) At(x, y) = Times(At(x, y), mask.At(x, y));
}

void Canvas::Erase(const Mask& mask) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) At(x, y) = Times(At(x, y), 1.0f - mask.At(x, y));
}

Mask Canvas::Alpha() const {
  Mask m(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) m.Row(y)[x] = PixelAt(x, y).a;
  return m;
}

Canvas Canvas::Enlarged(int factor) const {
  factor = std::max(1, factor);
  Canvas out(width_ * factor, height_ * factor);
  for (int y = 0; y < out.height_; ++y)
    for (int x = 0; x < out.width_; ++x) out.At(x, y) = PixelAt(x / factor, y / factor);
  return out;
}

Rgba8Image Canvas::ToRgba8() const {
  Rgba8Image image;
  image.width = width_;
  image.height = height_;
  image.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    float a = Clamp01(p.a);
    std::uint8_t* out = &image.rgba[i * 4];
    std::uint8_t alpha = ToByte(a);
    // Alpha that rounds to zero is written as four zero bytes, which also avoids dividing by zero
    // below.
    if (alpha == 0) {
      out[0] = out[1] = out[2] = out[3] = 0;
      continue;
    }
    // Undoes the premultiplication: red 0.25 at alpha 0.5 is stored as 128.
    out[0] = ToByte(p.r / a);
    out[1] = ToByte(p.g / a);
    out[2] = ToByte(p.b / a);
    out[3] = alpha;
  }
  return image;
}

}  // namespace assets
