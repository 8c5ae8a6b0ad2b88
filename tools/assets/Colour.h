// Colours of the drawing library: straight (not premultiplied) RGBA in 0..1 floats.
// The canvas keeps premultiplied values internally; everything a caller writes is straight.
#pragma once

#include <algorithm>
#include <cstdint>

namespace assets {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// An opaque or translucent colour from 8-bit channels, the way designers write them.
constexpr Rgba Rgb8(int r, int g, int b, int a = 255) {
  return Rgba{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

inline Rgba WithAlpha(Rgba c, float alpha) {
  c.a = alpha;
  return c;
}

// Straight-alpha interpolation for picking in-between design colours (not for compositing).
inline Rgba Mix(Rgba x, Rgba y, float t) {
  return Rgba{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
              x.a + (y.a - x.a) * t};
}

// Towards white (amount > 0) or black (amount < 0), alpha kept.
inline Rgba Shade(Rgba c, float amount) {
  Rgba target = amount >= 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
  return Mix(c, target, amount >= 0 ? amount : -amount);
}

inline float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

inline std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

// The program's shell colour: page view, album cells and the brand.
constexpr Rgba kShellBlue = Rgb8(102, 127, 229);

}  // namespace assets
