/*
 * Turns a path into a coverage mask by scanning it along several sample lines per pixel row.
 * CollectEdges flattens the contours into directed edges, and Rasterize finds where each sample
 * line crosses them, sorts the crossings and follows the winding number to find the inside spans.
 * AddSpan then adds each span's share to the pixels it touches.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

struct Edge {
  Point top, bottom;  // top.y < bottom.y
  int winding;        // +1 for edges drawn downwards, -1 upwards
};

struct Crossing {
  double x;
  int winding;
};

std::vector<Edge> CollectEdges(const Path& path) {
  std::vector<Edge> edges;
  for (const Polyline& line : path.Flatten()) {
    size_t n = line.points.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      // The modulo joins the last point to the first, which closes every contour.
      Point p = line.points[i], q = line.points[(i + 1) % n];
      // A level edge separates nothing along a sample line, and dropping it keeps the later
      // division by the edge's height away from zero.
      if (p.y == q.y) continue;
      if (p.y < q.y) edges.push_back({p, q, +1});
      else edges.push_back({q, p, -1});
    }
  }
  return edges;
}

// Adds weight times the covered fraction of each pixel for the span [x0, x1).
void AddSpan(float* row, int width, double x0, double x1, float weight) {
  x0 = std::max(0.0, x0);
  x1 = std::min<double>(width, x1);
  if (x1 <= x0) return;
  int i0 = static_cast<int>(std::floor(x0));
  int i1 = static_cast<int>(std::floor(x1));
  if (i0 == i1) {
    // The span lies within one pixel. Clipping and the empty test above ensure that i0 is below
    // width here.
    row[i0] += weight * static_cast<float>(x1 - x0);
    return;
  }
  // The span 2.25 to 4.5 gives pixel 2 a share of 0.75, pixel 3 all of it and pixel 4 a half.
  row[i0] += weight * static_cast<float>(i0 + 1 - x0);
  for (int i = i0 + 1; i < i1; ++i) row[i] += weight;
  // A span clipped to the right border has i1 equal to width, one past the row's end.
  if (i1 < width) row[i1] += weight * static_cast<float>(x1 - i1);
}

bool Inside(int winding, FillRule rule) {
  // Where two contours of the same direction overlap the winding is 2: filled under NonZero, a
  // hole under EvenOdd.
  return rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
}

}  // namespace

Mask Rasterize(const Path& path, int width, int height, FillRule rule) {
  Mask mask(width, height);
  std::vector<Edge> edges = CollectEdges(path);
  if (edges.empty()) return mask;

  // Only the rows the edges reach need scanning.
  double minY = edges.front().top.y, maxY = edges.front().bottom.y;
  for (const Edge& e : edges) {
    minY = std::min(minY, e.top.y);
    maxY = std::max(maxY, e.bottom.y);
  }
  int firstRow = std::max(0, static_cast<int>(std::floor(minY)));
  int endRow = std::min(height, static_cast<int>(std::ceil(maxY)) + 1);

  std::vector<Crossing> crossings;
  const float weight = 1.0f / kSubScanlines;
  for (int y = firstRow; y < endRow; ++y) {
    float* row = mask.Row(y);
    for (int s = 0; s < kSubScanlines; ++s) {
      // Samples sit mid-way in each sub-row, the first at y + 1/64, so an edge ending on a whole
      // pixel row never falls on one.
      double sy = y + (s + 0.5) / kSubScanlines;
      crossings.clear();
      for (const Edge& e : edges) {
        // Half-open in y, so a vertex shared by two edges is counted once.
        if (sy < e.top.y || sy >= e.bottom.y) continue;
        double t = (sy - e.top.y) / (e.bottom.y - e.top.y);
        crossings.push_back({e.top.x + (e.bottom.x - e.top.x) * t, e.winding});
      }
      std::sort(crossings.begin(), crossings.end(),
                [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      int winding = 0;
      double spanStart = 0;
      for (const Crossing& c : crossings) {
        bool wasInside = Inside(winding, rule);
        winding += c.winding;
        bool isInside = Inside(winding, rule);
        if (!wasInside && isInside) spanStart = c.x;
        else if (wasInside && !isInside) AddSpan(row, width, spanStart, c.x, weight);
      }
    }
    // Rounding in the summed fractions could lift a full pixel slightly above 1.
    for (int x = 0; x < width; ++x) row[x] = std::min(1.0f, row[x]);
  }
  return mask;
}

}  // namespace assets
