// What fills a shape: a solid colour, or a linear or radial gradient between colour
// stops. Gradients are evaluated at pixel centres and interpolated premultiplied, so a
// stop fading to transparent never drags a dark fringe in from its colour.
#pragma once

#include <vector>

#include "Colour.h"
#include "Geometry.h"

namespace assets {

struct ColourStop {
  float offset;  // 0..1 along the gradient, ascending
  Rgba colour;
};

class Paint {
 public:
  Paint(Rgba solid) : kind_(Kind::Solid), stops_{{0, solid}} {}  // NOLINT: a colour is a paint

  // Offset 0 at p0, 1 at p1, constant beyond either end.
  static Paint Linear(Point p0, Point p1, std::vector<ColourStop> stops);
  // Offset 0 at the centre, 1 on the circle; an ellipse through Transformed().
  static Paint Radial(Point centre, double radius, std::vector<ColourStop> stops);

  // The same paint with its geometry mapped through m (a gradient drawn on a rotated
  // shape rotates with it).
  Paint Transformed(const Affine& m) const;

  // Premultiplied colour at a pixel-space point.
  Rgba At(Point p) const;
  bool IsSolid() const { return kind_ == Kind::Solid; }

 private:
  enum class Kind { Solid, Linear, Radial };
  Paint(Kind kind, std::vector<ColourStop> stops) : kind_(kind), stops_(std::move(stops)) {}
  Rgba StopColour(double t) const;

  Kind kind_;
  std::vector<ColourStop> stops_;
  // Gradient space: linear runs from (0,0) to (1,0) along x; radial is the unit circle.
  Affine toGradient_{};
};

Rgba Premultiply(Rgba c);

}  // namespace assets
