/*
 * Paints landscape pieces straight into a Photo, so the order of calls is the order of the layers.
 * The sky overwrites its rows, while clouds, trees, strokes and water blend over or read what is
 * already there. Trees and strokes share one route: a Path becomes a Coverage mask of the
 * picture's size, which Fill then colours. The variation comes from the seeds in the parameter
 * structs, or from the Random handed to a conifer.
 */
#include "Scenery.h"

#include "Stroke.h"

namespace assets {

// Sky -------------------------------------------------------------------------------

void PaintSky(Photo& p, const std::vector<RampStop>& stops, int y0, int y1) {
  y0 = std::max(0, y0);
  y1 = std::min(p.Height(), y1);
  for (int y = y0; y < y1; ++y) {
    // The ramp runs over the whole picture, not over y0 to y1, so bands painted in separate calls
    // with the same stops meet without a seam.
    const Rgb c = Ramp(stops, (y + 0.5f) / p.Height());
    Rgb* row = p.Row(y);
    std::fill(row, row + p.Width(), c);
  }
}

void PaintClouds(Photo& p, const Clouds& c) {
  const int y0 = std::max(0, static_cast<int>(c.top));
  const int y1 = std::min(p.Height(), static_cast<int>(c.bottom));
  // Leaves before a grid of no height is built and before a band with equal top and bottom can
  // divide by zero.
  if (y1 <= y0) return;
  auto profileAt = [&](float y) {
    const float v = (y - c.top) / (c.bottom - c.top);
    return Smoothstep(0.0f, 0.3f, v) * (1 - Smoothstep(0.6f, 1.0f, v));
  };
  const Field shape(p.Width(), y1 - y0, 4, [&](float fx, float fy) {
    const float y = y0 + fy;
    const float nx = fx / c.scale, ny = y / (c.scale * c.squash);
    const float warp = Fbm(nx * 0.7f + 3.1f, ny * 0.7f, 3, c.seed + 11);
    const float n = Fbm(nx + 0.5f * warp, ny + 0.3f * warp, 5, c.seed) * 0.5f + 0.5f;
    const float profile = profileAt(y);
    // Away from the middle of the band the density is scaled down and lowered, so clouds thin out
    // instead of being cut off: a noise of 0.8 stays 0.8 where the profile is 1, but becomes 0.8 *
    // 0.6 - 0.3 = 0.18 where it is 0.
    return n * (0.6f + 0.4f * profile) - (1 - profile) * 0.3f;
  });
  const float fine = c.scale * 0.07f;
  for (int y = y0; y < y1; ++y) {
    Rgb* row = p.Row(y);
    const float fy = static_cast<float>(y - y0);
    const float v = (y - c.top) / (c.bottom - c.top);
    for (int x = 0; x < p.Width(); ++x) {
      const float base = shape.At(static_cast<float>(x), fy);
      // The margin must stay wider than the 0.07 that the detail can add, or wisps at the cloud
      // edges would be skipped.
      if (base < c.cover - 0.12f) continue;
      const float detail = 0.07f * Fbm(x / fine, y / (fine * c.squash), 2, c.seed + 5);
      const float d = Smoothstep(c.cover, c.cover + c.softness, base + detail);
      if (d <= 0) continue;
      const float toward = shape.At(x + c.lightX * 14, fy + c.lightY * 14);
      // Thinner cloud 14 pixels towards the light means this side faces it. With no detail, a
      // density drop of 0.08 gives full light and a rise of 0.12 gives none.
      float light = Clamp(0.6f + (base - toward) * 5.0f + detail * 2, 0.0f, 1.0f);
      // Thick middles and flat undersides lie in their own shade.
      light *= 1 - 0.35f * Smoothstep(c.cover + c.softness, c.cover + 0.45f, base);
      light *= 1 - 0.3f * Smoothstep(0.45f, 1.0f, v);
      row[x] = Lerp(row[x], Lerp(c.shadow, c.lit, light), d * c.opacity);
    }
  }
}

// Land ------------------------------------------------------------------------------

Path Conifer(Random& rnd, float x, float base, float height, float width) {
  // About one tier every six pixels: small trees far off need few.
  const int tiers = std::max(4, std::min(16, static_cast<int>(height / 6))) + rnd.Below(3);
  const float top = base - height;
  std::vector<Point> right{{x, top}}, left;
  for (int k = 1; k <= tiers; ++k) {
    const float f = static_cast<float>(k) / tiers;
    // The lowest tier sits at 92% of the height. Even with four tiers its tips droop at most 0.35
    // * 0.215 = 7.5% further, so they stay above the base.
    const float tipY = top + height * (0.06f + 0.86f * f);
    const float step = height * 0.86f / tiers;
    for (int side = 0; side < 2; ++side) {
      const float reach = width * 0.5f * std::pow(f, 0.8f) * rnd.Range(0.7f, 1.15f) + 1.5f;
      const float s = side == 0 ? 1.0f : -1.0f;
      std::vector<Point>& out = side == 0 ? right : left;
      out.push_back({x + s * reach * 0.4f, tipY - step * rnd.Range(0.45f, 0.75f)});
      out.push_back({x + s * reach * rnd.Range(0.75f, 0.9f), tipY - step * 0.2f});
      out.push_back({x + s * reach, tipY + step * rnd.Range(0.1f, 0.35f)});
    }
  }
  std::vector<Point> outline = right;
  outline.push_back({x + width * 0.05f, base});
  outline.push_back({x - width * 0.05f, base});
  // Both sides were built from the tip down; the left one is reversed so the outline runs round
  // the tree without crossing itself.
  outline.insert(outline.end(), left.rbegin(), left.rend());
  return Path().AddPolygon(outline);
}

void PaintForest(Photo& p, const Forest& f) {
  Random rnd(f.seed);
  struct Tree {
    float x, base, height, width;
  };
  std::vector<Tree> trees;
  // The spacing must be above zero, or x never advances.
  for (float x = f.x0; x < f.x1; x += f.spacing * rnd.Range(0.5f, 1.3f)) {
    const float height = rnd.Range(f.minHeight, f.maxHeight) * (0.8f + 0.4f * (Fbm1(x / 300, 2, f.seed) + 0.5f));
    const float base = f.base + f.baseWobble * Fbm1(x / 400, 3, f.seed + 3) + rnd.Range(-2, 6);
    trees.push_back({x + rnd.Range(-3, 3), base, height, height * rnd.Range(0.28f, 0.4f)});
  }
  // Higher bases are further away.
  std::sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.base < b.base; });
  // The ground the trees stand on closes the gaps between the trunks.
  for (const Tree& t : trees) {
    const Coverage cover = Cover(Conifer(rnd, t.x, t.base, t.height, t.width), p.Width(), p.Height());
    const float shade = rnd.Range(0.8f, 1.1f);
    // Drawn once per tree, so its needles keep one pattern. The trees share one generator: an
    // extra draw anywhere changes all that follow.
    const std::uint32_t seed = rnd.Next();
    p.Fill(cover, 1.0f, [&](int x, int y) {
      const float across = (x - t.x) / (t.width * 0.5f);
      const float lit = Clamp(0.5f + 0.5f * across * f.sunSide, 0.0f, 1.0f);
      const float needles = Fbm(x / 3.5f, y / 2.5f, 2, seed) * 0.5f + 0.5f;
      Rgb c = f.colour * (shade * (0.7f + 0.45f * lit) * (0.75f + 0.5f * needles));
      return Lerp(c, f.haze, f.hazeAmount);
    });
  }
}

// Water -----------------------------------------------------------------------------

float WaveHeight(float x, float y, float horizon, float centreX, int octaves, std::uint32_t seed) {
  // The half keeps d above zero for the rows PaintWater passes, even when the horizon falls inside
  // a row.
  const float d = y - horizon + 0.5f;
  const float across = (x - centreX) / d * 1.6f;
  const float along = 40.0f / d * 60.0f;
  float sum = 0, weight = 0.5f, total = 0, scale = 1, unresolved = 0;
  for (int o = 0; o < octaves; ++o) {
    // Noise cycles crossed per row, the slope of "along". At d = 100 the first octave has 0.24 and
    // is nearly all kept; the second has 0.504 and is dropped.
    const float perPixel = scale * 60.0f * 40.0f / (d * d);
    const float keep = 1 - Smoothstep(0.2f, 0.5f, perPixel);
    sum += weight * keep * Noise(across * scale + o * 17.3f, along * scale, seed + 31U * o);
    unresolved += weight * (1 - keep);
    total += weight;
    scale *= 2.1f;
    weight *= 0.55f;
  }
  // Waves too small to see still scatter the light: short dashes in screen space.
  if (unresolved > 0) sum += unresolved * 0.8f * Noise(x / 26.0f, y / 1.1f, seed + 977U);
  return sum / total;
}

void PaintWater(Photo& p, float horizon, const Water& water, int yEnd) {
  const int y0 = static_cast<int>(horizon);
  if (yEnd < 0 || yEnd > p.Height()) yEnd = p.Height();
  const float span = p.Height() - horizon;
  const float reach = span * 0.45f * water.roughness;
  for (int y = y0; y < yEnd; ++y) {
    Rgb* row = p.Row(y);
    const float d = y + 0.5f - horizon;
    const float t = d / span;
    const float mirror = water.farMirror + (water.nearMirror - water.farMirror) * std::pow(t, 0.6f);
    for (int x = 0; x < p.Width(); ++x) {
      const float fx = static_cast<float>(x), fy = y + 0.5f;
      const float tilt = WaveHeight(fx, fy, horizon, water.centreX, 4, water.seed);
      const float sideways = WaveHeight(fx, fy, horizon, water.centreX, 2, water.seed + 5);
      // A facet tilted towards us mirrors the sky higher up; one tilted away, lower.
      // Far off, the waves are seen edge-on and scatter less.
      const float scatter = reach * (0.4f + 0.6f * Smoothstep(0.0f, 0.5f, t));
      // Staying 1.5 rows above the horizon keeps the mirror from reading water already painted
      // into this picture. With the horizon at 500, d = 20 and a tilt offset of -40, row 498.5 is
      // read.
      const float skyY = horizon - std::max(1.5f, d + tilt * scatter);
      const float skyX = fx + sideways * scatter * 0.4f;
      const Rgb sky = p.Sample(skyX, std::max(0.5f, skyY));
      const float gloss = Clamp(mirror * (0.9f + 0.25f * tilt), 0.0f, 1.0f);
      // Where a facet catches the sun itself the water shines with the sun's colour.
      const float shine = Smoothstep(0.72f, 0.95f, Luma(sky));
      row[x] = Screen(Lerp(water.deep, sky, gloss), sky * (shine * 0.9f));
    }
  }
}

// Lines -----------------------------------------------------------------------------

void StrokeLine(Photo& p, const Path& path, float width, Rgb colour, float opacity) {
  StrokeStyle style;
  style.width = width;
  p.Fill(Cover(StrokePath(path, style), p.Width(), p.Height()), colour, opacity);
}

}  // namespace assets
