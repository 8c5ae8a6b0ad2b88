// Vector paths: contours of lines and cubic curves, built in any coordinate space and
// flattened to polygons in pixel space for the rasteriser and the stroker.
#pragma once

#include <vector>

#include "Geometry.h"

namespace assets {

// A flattened contour: corner points in order; closed contours join the last to the first.
struct Polyline {
  std::vector<Point> points;
  bool closed = false;
};

class Path {
 public:
  Path& MoveTo(Point p);
  Path& LineTo(Point p);
  Path& QuadTo(Point control, Point end);
  Path& CubicTo(Point c1, Point c2, Point end);
  // A circular arc around centre, angles in degrees (0 = +x, growing clockwise on screen);
  // joins the current contour with a line, or starts one when none is open.
  Path& ArcTo(Point centre, double radius, double startDegrees, double endDegrees);
  Path& Close();

  // Whole closed shapes, each its own contour, all turning the same way (clockwise on
  // screen), so that shapes added to one path unite under the non-zero rule.
  Path& AddRect(const Rect& r);
  Path& AddRoundedRect(const Rect& r, double radius);
  Path& AddEllipse(Point centre, double rx, double ry);
  Path& AddCircle(Point centre, double radius) { return AddEllipse(centre, radius, radius); }
  Path& AddPolygon(const std::vector<Point>& points);
  Path& AddPath(const Path& other);

  // The same path with every point (and control point) mapped through m.
  Path Transformed(const Affine& m) const;

  // Curves cut into lines no further than tolerance (pixels) from the true curve.
  std::vector<Polyline> Flatten(double tolerance = 0.01) const;

  bool Empty() const { return verbs_.empty(); }

 private:
  enum class Verb { Move, Line, Cubic, Close };
  std::vector<Verb> verbs_;
  std::vector<Point> points_;  // one per Move/Line, three per Cubic, none per Close
  Point current_{};
  Point start_{};
  bool open_ = false;
};

}  // namespace assets
