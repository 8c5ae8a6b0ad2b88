// Soft drop shadows: the shape's coverage moved, blurred and painted in a shadow colour
// beneath where the shape itself will be drawn.
#pragma once

#include "Canvas.h"

namespace assets {

struct ShadowStyle {
  double dx = 0, dy = 1;  // offset in pixels, fractions allowed
  double blur = 1;        // standard deviation of the blur in pixels
  Rgba colour = Rgb8(0, 0, 0, 96);
};

void DrawShadow(Canvas& canvas, const Path& shape, const ShadowStyle& style);

}  // namespace assets
