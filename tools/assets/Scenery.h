// Pieces of landscape for the sample photos: skies and heaped clouds, land masses under a
// skyline, belts of spruces, open water that mirrors the sky, and thin strokes.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "PhotoKit.h"

namespace assets {

// A vertical ramp over the picture's height (the stops' positions are fractions of it),
// painted on rows y0 to y1 (exclusive).
void PaintSky(Photo& p, const std::vector<RampStop>& stops, int y0, int y1);

// Heaped clouds in a band of the sky, lit from one side: the big shapes on a coarse grid,
// fine detail per pixel.
struct Clouds {
  float top, bottom;     // the band the clouds live in
  float scale;           // pixels per noise cycle across
  float squash;          // height of a cycle relative to its width
  float cover;           // threshold: higher leaves more clear sky
  float softness;        // how far the edges fade
  Rgb lit, shadow;
  float lightX, lightY;  // where the light comes from, a unit direction on screen
  float opacity;
  std::uint32_t seed;
};
void PaintClouds(Photo& p, const Clouds& c);

// The top edge of a land mass, one value per column.
template <typename Fn>
std::vector<float> Skyline(int width, Fn topAt) {
  std::vector<float> top(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) top[x] = topAt(static_cast<float>(x));
  return top;
}

// Everything below the top edge down to row yEnd painted with shade(x, y, depth below the
// edge); the edge is smoothed across the pixels a steep slope crosses.
template <typename Fn>
void PaintLand(Photo& p, const std::vector<float>& top, int yEnd, Fn shade) {
  const int w = p.Width();
  const float highest = *std::min_element(top.begin(), top.end());
  const int y0 = std::max(0, static_cast<int>(std::floor(highest)));
  yEnd = std::min(yEnd, p.Height());
  std::vector<float> spread(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float l = top[std::max(0, x - 1)], r = top[std::min(w - 1, x + 1)];
    spread[x] = std::max(1.0f, std::fabs(r - l) * 0.5f);
  }
  for (int y = y0; y < yEnd; ++y) {
    Rgb* row = p.Row(y);
    for (int x = 0; x < w; ++x) {
      const float depth = y + 0.5f - top[x];
      const float k = Clamp(depth / spread[x] + 0.5f, 0.0f, 1.0f);
      if (k <= 0) continue;
      row[x] = Lerp(row[x], shade(x, y, depth), k);
    }
  }
}

// A landscape as a height field seen from a low eye point, drawn in slices from near to
// far: each column keeps the highest row drawn so far, so every pixel is shaded once, and
// a pixel that several slices share takes each one's part of its height. The height
// function takes world coordinates: X across (0 straight ahead), z the distance, heights
// in the same units. colour(X, z, height, slope across, slope away, x, y) gives a pixel's
// colour; down a face that several rows show, the values are interpolated towards the
// nearer slice, so steep faces do not turn into stripes.
struct Terrain {
  float horizon;    // screen row of the eye level
  float eyeHeight;  // the eye above height 0
  float focal;      // pixels per unit at distance 1
  float zNear, zFar;
  int slices;
};

// depth, when given, receives each pixel's distance (infinite where the terrain leaves the
// sky), for things placed on the terrain afterwards.
template <typename HeightFn, typename ColourFn>
void PaintTerrain(Photo& p, const Terrain& t, HeightFn heightAt, ColourFn colourAt,
                  std::vector<float>* depth = nullptr) {
  const int w = p.Width(), h = p.Height();
  struct Sample {
    float X = 0, z = 0, height = 0, across = 0, away = 0;
    int slice = -2;
  };
  std::vector<float> lowest(static_cast<std::size_t>(w), static_cast<float>(h));
  std::vector<Sample> last(static_cast<std::size_t>(w));
  // The terrain's own layer, composited under itself front to back, then over the picture.
  std::vector<Rgb> colour(static_cast<std::size_t>(w) * h);
  std::vector<float> alpha(static_cast<std::size_t>(w) * h, 0.0f);
  std::vector<float> heights(static_cast<std::size_t>(w)), previous(static_cast<std::size_t>(w));
  if (depth) depth->assign(static_cast<std::size_t>(w) * h, 1e30f);
  float zPrevious = 0;
  for (int k = 0; k < t.slices; ++k) {
    const float z = t.zNear * std::pow(t.zFar / t.zNear, static_cast<float>(k) / (t.slices - 1));
    const float unit = z / t.focal;  // world units per pixel at this distance
    for (int x = 0; x < w; ++x) heights[x] = heightAt((x + 0.5f - w * 0.5f) * unit, z);
    for (int x = 0; x < w; ++x) {
      const float top = t.horizon - (heights[x] - t.eyeHeight) * t.focal / z;
      if (top >= lowest[x]) continue;
      Sample here;
      here.X = (x + 0.5f - w * 0.5f) * unit;
      here.z = z;
      here.height = heights[x];
      here.across = (heights[std::min(w - 1, x + 1)] - heights[std::max(0, x - 1)]) / (2 * unit);
      if (k > 0) {
        // The nearer slice's height at the same X, between its columns.
        const float at = Clamp(here.X * t.focal / zPrevious + w * 0.5f - 0.5f, 0.0f, w - 1.001f);
        const int i = static_cast<int>(at);
        const float before = previous[i] + (previous[i + 1] - previous[i]) * (at - i);
        here.away = (heights[x] - before) / (z - zPrevious);
      }
      here.slice = k;
      const Sample& near = last[x];
      const bool face = near.slice == k - 1;
      const int yTop = std::max(0, static_cast<int>(std::floor(top)));
      const int yEnd = std::min(h, static_cast<int>(std::ceil(lowest[x])));
      const float span = std::max(1.0f, lowest[x] - top);
      for (int y = yTop; y < yEnd; ++y) {
        // The share of the pixel's height that lies between this slice's top and the nearer
        // ground.
        const float cover = std::min(y + 1.0f, lowest[x]) - std::max(static_cast<float>(y), top);
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (cover <= 0 || alpha[i] >= 1) continue;
        Sample s = here;
        if (face) {
          const float f = Clamp((y + 0.5f - top) / span, 0.0f, 1.0f);
          s.z += (near.z - s.z) * f;
          s.X += (near.X - s.X) * f;
          s.height += (near.height - s.height) * f;
          s.across += (near.across - s.across) * f;
          s.away += (near.away - s.away) * f;
        }
        // The slices of a column split its pixels without overlapping: coverage adds up.
        const float take = std::min(cover, 1 - alpha[i]);
        colour[i] = colour[i] + colourAt(s.X, s.z, s.height, s.across, s.away, x, y) * take;
        alpha[i] += take;
        if (depth && (*depth)[i] > 1e29f) (*depth)[i] = s.z;
      }
      lowest[x] = top;
      last[x] = here;
    }
    std::swap(previous, heights);
    zPrevious = z;
  }
  for (int y = 0; y < h; ++y) {
    Rgb* row = p.Row(y);
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (alpha[i] > 0) row[x] = row[x] * (1 - std::min(1.0f, alpha[i])) + colour[i];
    }
  }
}

// A spruce: drooping tiers of branches narrowing to the tip, on a short trunk.
Path Conifer(Random& rnd, float x, float base, float height, float width);

// A belt of spruces along a base line, drawn back to front.
struct Forest {
  float x0, x1;          // columns the belt covers
  float base;            // base line of the trees
  float baseWobble;      // how far the base wanders up and down
  float minHeight, maxHeight;
  float spacing;         // average gap between trunks
  Rgb colour, haze;
  float hazeAmount;
  float sunSide;         // -1 light from the left, 1 from the right
  std::uint32_t seed;
};
void PaintForest(Photo& p, const Forest& f);

// Open water below a horizon: noise laid on the water plane, so the waves shrink and crowd
// towards the horizon, and each pixel shows the sky above it at the mirrored height, tilted
// by the waves (the picture must hold the finished sky first).
struct Water {
  float centreX;      // where the viewer looks; the waves' perspective centre
  Rgb deep;           // the water's own colour where the mirror is weak
  float farMirror;    // how much of the sky the water mirrors at the horizon
  float nearMirror;   // and at the bottom of the picture
  float roughness;    // how far the waves tilt the mirror
  std::uint32_t seed;
};
// Wave height at a water pixel, about -1..1. Octaves finer than a pixel give way to short
// dashes, so the distance shows the glitter of small waves instead of noise.
float WaveHeight(float x, float y, float horizon, float centreX, int octaves, std::uint32_t seed);
// Rows from the horizon to yEnd (exclusive; -1 for the bottom of the picture).
void PaintWater(Photo& p, float horizon, const Water& water, int yEnd = -1);

// A thin curve stroked at a constant width (birds, reeds, ropes, stems).
void StrokeLine(Photo& p, const Path& path, float width, Rgb colour, float opacity = 1.0f);

}  // namespace assets
