// The tools of the sample photographs: an opaque floating-point picture, deterministic
// randomness and gradient noise, shapes covered in their own bounding box, soft discs, and
// the "camera" finish (tone, vignette, grain) that makes a drawing read as a photo.
//
// The photos are large (a real camera size) and drawn on every build, so everything here
// works on the pixels a shape touches rather than on the whole picture, and soft, slowly
// varying things (clouds, mist) are computed on a coarse grid and sampled smoothly.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "Mask.h"
#include "Paint.h"
#include "Path.h"
#include "Raster.h"
#include "Rgba8Image.h"
#include "image/Image.h"

namespace assets {

// A display colour, 0..1 per channel, without alpha (photos are opaque).
struct Rgb {
  float r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(int r, int g, int b) { return Rgb{r / 255.0f, g / 255.0f, b / 255.0f}; }
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Lerp(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
// Screen blend: light added the way a glow or a bright haze adds it.
inline Rgb Screen(Rgb a, Rgb b) {
  return {1 - (1 - a.r) * (1 - b.r), 1 - (1 - a.g) * (1 - b.g), 1 - (1 - a.b) * (1 - b.b)};
}
inline float Luma(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
inline float Smoothstep(float e0, float e1, float x) {
  float t = Clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Colour stops along one coordinate (sky gradients, water depth), smooth between stops.
struct RampStop {
  float at;
  Rgb colour;
};
Rgb Ramp(const std::vector<RampStop>& stops, float t);

// Deterministic randomness: the same pictures on every build and every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Next();
  float Uniform();                       // [0, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  int Below(int n) { return static_cast<int>(Uniform() * n); }
  bool Chance(float p) { return Uniform() < p; }

 private:
  std::uint64_t state_;
};

// A value in [0, 1) for a lattice point; grain and per-pixel sparkle.
float Hash01(int x, int y, std::uint32_t seed);
// Gradient noise, about -1..1, smooth, one cycle per unit.
float Noise(float x, float y, std::uint32_t seed);
float Noise1(float x, std::uint32_t seed);
// Octaves of noise, each twice the frequency and half the weight: about -1..1.
float Fbm(float x, float y, int octaves, std::uint32_t seed);
float Fbm1(float x, int octaves, std::uint32_t seed);
// Sharp crests where the noise crosses zero (ridges, gullies, caustics): 0..1.
float Ridged(float x, float y, int octaves, std::uint32_t seed);

// A slowly varying value computed every `step` pixels and read back bilinearly.
class Field {
 public:
  template <typename Fn>
  Field(int width, int height, int step, Fn value) : step_(step) {
    columns_ = width / step + 2;
    rows_ = height / step + 2;
    values_.resize(static_cast<std::size_t>(columns_) * rows_);
    for (int j = 0; j < rows_; ++j)
      for (int i = 0; i < columns_; ++i)
        values_[static_cast<std::size_t>(j) * columns_ + i] =
            value(static_cast<float>(i * step), static_cast<float>(j * step));
  }
  float At(float x, float y) const;

 private:
  int step_, columns_ = 0, rows_ = 0;
  std::vector<float> values_;
};

// A shape's coverage in its own box: the mask's (0, 0) is pixel (x, y) of the picture.
struct Coverage {
  Mask mask;
  int x = 0, y = 0;
  float At(int px, int py) const { return mask.At(px - x, py - y); }
};

// The path rasterised within its bounding box, clipped to a width by height picture.
Coverage Cover(const Path& path, int width, int height, FillRule rule = FillRule::NonZero);
// The coverage blurred (three box passes, close to a Gaussian of about `radius` / 1.7),
// grown by the blur's reach so nothing is cut off.
Coverage Soften(const Coverage& coverage, int radius);

class Photo {
 public:
  Photo(int width, int height, Rgb fill = {});
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb* Row(int y) { return &pixels_[static_cast<std::size_t>(y) * width_]; }
  const Rgb* Row(int y) const { return &pixels_[static_cast<std::size_t>(y) * width_]; }
  Rgb& At(int x, int y) { return Row(y)[x]; }
  const Rgb& At(int x, int y) const { return Row(y)[x]; }
  // Bilinear, clamped at the edges (reflections, ripples).
  Rgb Sample(float x, float y) const;

  // Every pixel of rows y0 to y1 (exclusive) becomes shade(x, y, current colour).
  template <typename Fn>
  void ShadeRows(int y0, int y1, Fn shade) {
    y0 = y0 < 0 ? 0 : y0;
    y1 = y1 > height_ ? height_ : y1;
    for (int y = y0; y < y1; ++y) {
      Rgb* row = Row(y);
      for (int x = 0; x < width_; ++x) row[x] = shade(x, y, row[x]);
    }
  }
  template <typename Fn>
  void Shade(Fn shade) {
    ShadeRows(0, height_, shade);
  }
  // The covered pixels mixed towards colourAt(x, y) by coverage times opacity.
  template <typename Fn>
  void Fill(const Coverage& c, float opacity, Fn colourAt) {
    for (int j = 0; j < c.mask.Height(); ++j) {
      const int y = c.y + j;
      if (y < 0 || y >= height_) continue;
      const float* cover = c.mask.Row(j);
      Rgb* row = Row(y);
      for (int i = 0; i < c.mask.Width(); ++i) {
        const int x = c.x + i;
        const float k = cover[i] * opacity;
        if (k <= 0 || x < 0 || x >= width_) continue;
        row[x] = Lerp(row[x], colourAt(x, y), k > 1 ? 1 : k);
      }
    }
  }
  void Fill(const Coverage& c, Rgb colour, float opacity = 1.0f) {
    Fill(c, opacity, [colour](int, int) { return colour; });
  }
  void Fill(const Coverage& c, const Paint& paint, float opacity = 1.0f);
  void FillPath(const Path& path, Rgb colour, float opacity = 1.0f) {
    Fill(Cover(path, width_, height_), colour, opacity);
  }

  // A disc whose edge fades over `feather` pixels (flowers far off, lights, specks).
  void SoftDisc(Point centre, float radius, float feather, Rgb colour, float opacity = 1.0f);
  // Light added around a point, falling off smoothly to nothing at `radius` (glows).
  void Glow(Point centre, float radius, Rgb colour, float strength);

 private:
  int width_, height_;
  std::vector<Rgb> pixels_;
};

// What the camera adds: a gentle tone curve, saturation, darkened corners and film grain.
struct CameraFinish {
  float contrast = 0.10f;    // strength of the S-curve
  float saturation = 1.05f;
  float vignette = 0.22f;    // darkening in the far corners
  float grain = 0.018f;      // standard deviation of the luminance grain
  std::uint32_t seed = 1;
};
void ApplyCameraFinish(Photo& photo, const CameraFinish& finish);

// The photo as the program's 24-bit Image at 72 dots per inch, and as an 8-bit picture for
// previews.
quill::Image PhotoToImage(const Photo& photo);
Rgba8Image PhotoToRgba8(const Photo& photo);

}  // namespace assets
