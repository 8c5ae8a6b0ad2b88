/*
 * Turns an offset copy of a shape into a blurred mask and fills it with one colour; callers draw
 * the shape itself afterwards.
 */
#include "Shadow.h"

namespace assets {

void DrawShadow(Canvas& canvas, const Path& shape, const ShadowStyle& style) {
  Path moved = shape.Transformed(Affine::Translate(style.dx, style.dy));
  Mask coverage = Rasterize(moved, canvas.Width(), canvas.Height()).Blurred(style.blur);
  canvas.Fill(coverage, Paint(style.colour));
}

}  // namespace assets
