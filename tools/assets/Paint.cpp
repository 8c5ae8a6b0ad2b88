/*
 * Finds a fill colour by mapping a point back into gradient space with a stored inverse matrix,
 * where the x coordinate or the distance from the origin gives the position among the stops.
 * Moving a paint changes only that matrix. Colours leave premultiplied.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace assets {

Rgba Premultiply(Rgba c) { return Rgba{c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

Paint Paint::Linear(Point p0, Point p1, std::vector<ColourStop> stops) {
  Paint paint(Kind::Linear, std::move(stops));
  // The gradient's unit frame: x along p0->p1, y across it.
  Point d = p1 - p0;
  // Sends (1, 0) to p1, so with p0 = (10, 0) and p1 = (30, 0) the point (20, 5) maps back to x =
  // 0.5.
  Affine fromGradient{d.x, d.y, -d.y, d.x, p0.x, p0.y};
  paint.toGradient_ = fromGradient.Inverse();
  return paint;
}

Paint Paint::Radial(Point centre, double radius, std::vector<ColourStop> stops) {
  Paint paint(Kind::Radial, std::move(stops));
  Affine fromGradient{radius, 0, 0, radius, centre.x, centre.y};
  paint.toGradient_ = fromGradient.Inverse();
  return paint;
}

Paint Paint::Transformed(const Affine& m) const {
  Paint out = *this;
  // Points are taken back through m first, then into gradient space.
  out.toGradient_ = toGradient_ * m.Inverse();
  return out;
}

Rgba Paint::StopColour(double t) const {
  if (stops_.empty()) return {};
  if (t <= stops_.front().offset) return Premultiply(stops_.front().colour);
  for (size_t i = 1; i < stops_.size(); ++i) {
    const ColourStop& a = stops_[i - 1];
    const ColourStop& b = stops_[i];
    // When two stops share an offset, the first colour holds at exactly that offset and the second
    // right after it, which gives a hard edge.
    if (t <= b.offset) {
      float span = b.offset - a.offset;
      float u = span > 0 ? static_cast<float>((t - a.offset) / span) : 1.0f;
      Rgba pa = Premultiply(a.colour), pb = Premultiply(b.colour);
      return Rgba{pa.r + (pb.r - pa.r) * u, pa.g + (pb.g - pa.g) * u, pa.b + (pb.b - pa.b) * u,
                  pa.a + (pb.a - pa.a) * u};
    }
  }
  return Premultiply(stops_.back().colour);
}

Rgba Paint::At(Point p) const {
  switch (kind_) {
    case Kind::Solid:
      return Premultiply(stops_.front().colour);
    case Kind::Linear:
      return StopColour(toGradient_.Apply(p).x);
    case Kind::Radial:
      return StopColour(Length(toGradient_.Apply(p)));
  }
  return {};
}

}  // namespace assets
