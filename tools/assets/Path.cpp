/*
 * Records drawing calls as a list of verbs and a matching list of points, then replays both to
 * produce polylines. Quadratics, arcs, rounded corners and ellipses are stored as cubics, so
 * flattening has one kind of curve to handle. The builders share a pen position, a contour start
 * and an open flag; LineTo and CubicTo use the flag to put a Move before the first segment of a
 * contour, which the replay depends on.
 */
#include "Path.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Control distance of a cubic quarter circle, as a fraction of the radius.
constexpr double kQuarterArc = 0.5522847498307936;
constexpr int kMaxCurveSegments = 256;

Point Lerp(Point p, Point q, double t) { return p + (q - p) * t; }

Point CubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
  Point a = Lerp(p0, p1, t), b = Lerp(p1, p2, t), c = Lerp(p2, p3, t);
  Point d = Lerp(a, b, t), e = Lerp(b, c, t);
  return Lerp(d, e, t);
}

// Segments needed for a cubic to stay within tolerance (Wang's bound on the second
// differences of the control polygon).
int CubicSegments(Point p0, Point p1, Point p2, Point p3, double tolerance) {
  double m = std::max(Length(p0 - p1 * 2 + p2), Length(p1 - p2 * 2 + p3));
  // For a cubic the bound's factor is 3 * 2 / 8 = 0.75; m = 12 at tolerance 0.01 gives sqrt(900) =
  // 30 segments, and a straight, evenly spaced polygon gives 1.
  double n = std::ceil(std::sqrt(0.75 * m / tolerance));
  return static_cast<int>(std::min<double>(kMaxCurveSegments, std::max(1.0, n)));
}

}  // namespace

Path& Path::MoveTo(Point p) {
  verbs_.push_back(Verb::Move);
  points_.push_back(p);
  current_ = start_ = p;
  open_ = true;
  return *this;
}

Path& Path::LineTo(Point p) {
  // With no open contour there is nothing to draw from, so p becomes the start of a new one.
  if (!open_) return MoveTo(p);
  verbs_.push_back(Verb::Line);
  points_.push_back(p);
  current_ = p;
  return *this;
}

Path& Path::QuadTo(Point control, Point end) {
  // Degree elevation: the same curve as a cubic.
  Point c1 = current_ + (control - current_) * (2.0 / 3.0);
  Point c2 = end + (control - end) * (2.0 / 3.0);
  return CubicTo(c1, c2, end);
}

Path& Path::CubicTo(Point c1, Point c2, Point end) {
  // After Close the pen is back at the contour's start, so the new curve begins there, unlike
  // LineTo, which starts at its own end point.
  if (!open_) MoveTo(current_);
  verbs_.push_back(Verb::Cubic);
  points_.push_back(c1);
  points_.push_back(c2);
  points_.push_back(end);
  current_ = end;
  return *this;
}

Path& Path::ArcTo(Point centre, double radius, double startDegrees, double endDegrees) {
  auto at = [&](double deg) {
    double r = deg * kPi / 180.0;
    return Point{centre.x + radius * std::cos(r), centre.y + radius * std::sin(r)};
  };
  LineTo(at(startDegrees));
  double sweep = endDegrees - startDegrees;
  // At most a quarter turn per cubic keeps the error small: 200 degrees becomes 3 pieces of 66.7.
  // The tiny subtraction stops rounding from splitting an exact 90 into two.
  int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
  double step = sweep / pieces;
  for (int i = 0; i < pieces; ++i) {
    double a0 = (startDegrees + step * i) * kPi / 180.0;
    double a1 = (startDegrees + step * (i + 1)) * kPi / 180.0;
    // Control distance that follows the arc's tangents; for 90 degrees it is about 0.5523 *
    // radius. A negative sweep makes k negative, which turns the control points round for the
    // other direction.
    double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4.0) * radius;
    Point p0 = at(a0 * 180.0 / kPi), p3 = at(a1 * 180.0 / kPi);
    Point c1{p0.x - k * std::sin(a0), p0.y + k * std::cos(a0)};
    Point c2{p3.x + k * std::sin(a1), p3.y - k * std::cos(a1)};
    CubicTo(c1, c2, p3);
  }
  return *this;
}

Path& Path::Close() {
  if (open_) {
    verbs_.push_back(Verb::Close);
    current_ = start_;
    open_ = false;
  }
  return *this;
}

Path& Path::AddRect(const Rect& r) {
  return MoveTo({r.x, r.y}).LineTo({r.Right(), r.y}).LineTo({r.Right(), r.Bottom()})
      .LineTo({r.x, r.Bottom()}).Close();
}

Path& Path::AddRoundedRect(const Rect& r, double radius) {
  // Larger radii are cut to half the shorter side, so that neighbouring corners can meet but not
  // overlap.
  radius = std::min({radius, r.w / 2, r.h / 2});
  if (radius <= 0) return AddRect(r);
  // Measured from the rectangle's corner, not from the arc's end: radius 10 gives about 4.48.
  double k = radius * (1 - kQuarterArc);
  double x0 = r.x, y0 = r.y, x1 = r.Right(), y1 = r.Bottom();
  MoveTo({x0 + radius, y0});
  LineTo({x1 - radius, y0});
  CubicTo({x1 - k, y0}, {x1, y0 + k}, {x1, y0 + radius});
  LineTo({x1, y1 - radius});
  CubicTo({x1, y1 - k}, {x1 - k, y1}, {x1 - radius, y1});
  LineTo({x0 + radius, y1});
  CubicTo({x0 + k, y1}, {x0, y1 - k}, {x0, y1 - radius});
  LineTo({x0, y0 + radius});
  CubicTo({x0, y0 + k}, {x0 + k, y0}, {x0 + radius, y0});
  return Close();
}

Path& Path::AddEllipse(Point c, double rx, double ry) {
  double kx = rx * kQuarterArc, ky = ry * kQuarterArc;
  MoveTo({c.x + rx, c.y});
  CubicTo({c.x + rx, c.y + ky}, {c.x + kx, c.y + ry}, {c.x, c.y + ry});
  CubicTo({c.x - kx, c.y + ry}, {c.x - rx, c.y + ky}, {c.x - rx, c.y});
  CubicTo({c.x - rx, c.y - ky}, {c.x - kx, c.y - ry}, {c.x, c.y - ry});
  CubicTo({c.x + kx, c.y - ry}, {c.x + rx, c.y - ky}, {c.x + rx, c.y});
  return Close();
}

Path& Path::AddPolygon(const std::vector<Point>& points) {
  if (points.size() < 3) return *this;
  MoveTo(points[0]);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
  return Close();
}

Path& Path::AddPath(const Path& other) {
  verbs_.insert(verbs_.end(), other.verbs_.begin(), other.verbs_.end());
  points_.insert(points_.end(), other.points_.begin(), other.points_.end());
  // Takes over other's pen as well, so the next segment continues other's last contour if that is
  // open.
  current_ = other.current_;
  start_ = other.start_;
  open_ = other.open_;
  return *this;
}

Path Path::Transformed(const Affine& m) const {
  Path out = *this;
  // An affine map of the control points gives the mapped curve, so curves need not be flattened
  // first.
  for (Point& p : out.points_) p = m.Apply(p);
  // The pen must move too, or segments added later would start from the old place.
  out.current_ = m.Apply(current_);
  out.start_ = m.Apply(start_);
  return out;
}

std::vector<Polyline> Path::Flatten(double tolerance) const {
  std::vector<Polyline> out;
  size_t pi = 0;
  Point current{};
  for (Verb v : verbs_) {
    switch (v) {
      case Verb::Move:
        out.push_back({});
        current = points_[pi++];
        out.back().points.push_back(current);
        break;
      case Verb::Line:
        current = points_[pi++];
        out.back().points.push_back(current);
        break;
      case Verb::Cubic: {
        Point c1 = points_[pi], c2 = points_[pi + 1], end = points_[pi + 2];
        pi += 3;
        int n = CubicSegments(current, c1, c2, end, tolerance);
        // Starts at 1 because the curve's first point is already in the contour.
        for (int i = 1; i <= n; ++i) {
          out.back().points.push_back(CubicAt(current, c1, c2, end, double(i) / n));
        }
        current = end;
        break;
      }
      case Verb::Close:
        out.back().closed = true;
        // A closing point equal to the start would make a zero-length edge.
        if (out.back().points.size() > 1) {
          Point first = out.back().points.front(), last = out.back().points.back();
          if (Length(first - last) < 1e-9) out.back().points.pop_back();
        }
        break;
    }
  }
  return out;
}

}  // namespace assets
