/*
 * Turns each flattened line of a path into overlapping filled pieces: a quad per segment, a join
 * at each interior corner and caps at open ends. StrokePath first removes repeated points, because
 * the unit directions that the quads and joins share need segments of non-zero length. Quads and
 * join polygons go through AddPiece, which drops slivers and evens out their winding.
 */
#include "Stroke.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

constexpr double kTiny = 1e-9;

double SignedArea(const std::vector<Point>& poly) {
  double sum = 0;
  for (size_t i = 0; i < poly.size(); ++i) sum += Cross(poly[i], poly[(i + 1) % poly.size()]);
  return sum / 2;
}

// Every piece turns the same way, so overlapping pieces add up and never cancel.
void AddPiece(Path& out, std::vector<Point> poly) {
  double area = SignedArea(poly);
  if (std::fabs(area) < kTiny) return;
  if (area < 0) std::reverse(poly.begin(), poly.end());
  out.AddPolygon(poly);
}

// A quarter turn of d; the result has unit length only if d has.
Point UnitNormal(Point d) { return Point{-d.y, d.x}; }

void AddJoin(Path& out, Point v, Point d0, Point d1, double hw, const StrokeStyle& style) {
  double turn = Cross(d0, d1);
  if (std::fabs(turn) < kTiny && Dot(d0, d1) > 0) return;  // straight on
  if (style.join == LineJoin::Round) {
    out.AddCircle(v, hw);
    return;
  }
  // A positive cross product turns towards UnitNormal's side, so the outside is the opposite one.
  double side = turn > 0 ? -1.0 : 1.0;  // the outside of the turn
  Point n0 = UnitNormal(d0) * side, n1 = UnitNormal(d1) * side;
  Point a = v + n0 * hw, b = v + n1 * hw;
  Point bisector = n0 + n1;
  double bl = Length(bisector);
  // When the line doubles back the normals cancel and there is no bisector; the bevel below then
  // has no area and AddPiece drops it.
  if (style.join == LineJoin::Miter && bl > kTiny) {
    bisector = bisector * (1 / bl);
    // A 90 degree turn gives 1 / cos 45, about 1.41; the default limit of 4 is passed at turns of
    // roughly 151 degrees.
    double miter = 1 / Dot(bisector, n0);  // in half widths
    if (miter <= style.miterLimit) {
      AddPiece(out, {v, a, v + bisector * (hw * miter), b});
      return;
    }
  }
  AddPiece(out, {v, a, b});
}

}  // namespace

Path StrokePath(const Path& path, const StrokeStyle& style) {
  Path out;
  double hw = style.width / 2;
  if (hw <= 0) return out;
  for (const Polyline& line : path.Flatten()) {
    std::vector<Point> pts;
    for (Point p : line.points)
      if (pts.empty() || Length(p - pts.back()) > kTiny) pts.push_back(p);
    // A closed line may repeat its start as its end, which would make the closing segment zero
    // length.
    if (line.closed && pts.size() > 1 && Length(pts.front() - pts.back()) <= kTiny) pts.pop_back();
    if (pts.empty()) continue;
    if (pts.size() == 1) {
      if (style.cap == LineCap::Round) out.AddCircle(pts[0], hw);
      if (style.cap == LineCap::Square) out.AddRect({pts[0].x - hw, pts[0].y - hw, 2 * hw, 2 * hw});
      continue;
    }
    // Two points can't enclose anything, so such a line is stroked as open and gets caps.
    bool closed = line.closed && pts.size() > 2;
    size_t n = pts.size();
    size_t segments = closed ? n : n - 1;
    std::vector<Point> dirs(segments);
    for (size_t i = 0; i < segments; ++i) {
      Point d = pts[(i + 1) % n] - pts[i];
      dirs[i] = d * (1 / Length(d));
    }
    for (size_t i = 0; i < segments; ++i) {
      Point p = pts[i], q = pts[(i + 1) % n], d = dirs[i];
      if (!closed && style.cap == LineCap::Square) {
        if (i == 0) p = p - d * hw;
        if (i == segments - 1) q = q + d * hw;
      }
      Point nrm = UnitNormal(d) * hw;
      AddPiece(out, {p + nrm, q + nrm, q - nrm, p - nrm});
    }
    for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
      // Adding segments before subtracting keeps the unsigned index from wrapping: at corner 0 of
      // a closed triangle, (0 + 3 - 1) % 3 is 2, the closing segment.
      size_t in = (i + segments - 1) % segments;
      AddJoin(out, pts[i], dirs[in], dirs[i], hw, style);
    }
    if (!closed && style.cap == LineCap::Round) {
      out.AddCircle(pts.front(), hw);
      out.AddCircle(pts.back(), hw);
    }
  }
  return out;
}

}  // namespace assets
