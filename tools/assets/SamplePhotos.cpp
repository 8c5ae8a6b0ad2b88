/*
 * Seven scenes are painted pixel by pixel from gradients, seeded noise and filled outlines, and a
 * table at the end ties each drawing function to its file name, title and size. A scene is built
 * from back to front: sky, far land, nearer things, then the camera finish over the whole picture.
 * The order carries meaning, because later layers cover earlier ones and the lake and river mirror
 * rows that are already painted. Random numbers start from constants in the code, so one more or
 * one fewer draw shifts everything drawn after it. The scenes share no changing state.
 */
#include "SamplePhotos.h"

#include <algorithm>
#include <cmath>

#include "Scenery.h"
#include "Stroke.h"

namespace assets {
namespace {

constexpr float kPi = 3.14159265f;

// Sunset over the sea ---------------------------------------------------------------

Photo DrawSunset(int w, int h) {
  Photo p(w, h);
  // Rounded to a whole row (558 at height 900), because sky, headland and sea all take this line
  // as their border. The last sky stop, 0.62, repeats the same share of the height, so the two
  // belong together.
  const float horizon = std::round(h * 0.62f);
  const Point sun{w * 0.64f, horizon - h * 0.055f};
  const std::vector<RampStop> sky{{0.0f, Hex(24, 30, 78)},    {0.22f, Hex(66, 52, 112)},
                                  {0.40f, Hex(150, 78, 118)}, {0.52f, Hex(226, 112, 88)},
                                  {0.58f, Hex(250, 160, 84)}, {0.62f, Hex(255, 200, 128)}};
  PaintSky(p, sky, 0, static_cast<int>(horizon));
  p.Glow(sun, w * 0.55f, Hex(255, 120, 50), 0.45f);
  p.Glow(sun, w * 0.2f, Hex(255, 190, 110), 0.55f);

  // Long bands of cloud, their undersides lit by the low sun.
  {
    const int y0 = static_cast<int>(h * 0.08f), y1 = static_cast<int>(horizon - h * 0.05f);
    // Rows of this field count from y0, not from the top of the photo: the lambda adds y0 back for
    // the noise, and the lookups below pass y - y0.
    const Field bands(w, y1 - y0, 4, [&](float fx, float fy) {
      const float y = y0 + fy;
      const float warp = Fbm(fx / 600, y / 120, 2, 41);
      return Fbm(fx / 520 + warp * 0.5f, y / 46 + warp, 5, 42) * 0.5f + 0.5f;
    });
    for (int y = y0; y < y1; ++y) {
      Rgb* row = p.Row(y);
      const float v = static_cast<float>(y - y0) / (y1 - y0);
      // Fades the clouds in over the first quarter of the strip and out over its last fifth, so
      // that they don't stop at a hard line at y0 or y1. At v = 0.9 half of the cloud is left.
      const float band = Smoothstep(0.0f, 0.25f, v) * (1 - Smoothstep(0.8f, 1.0f, v));
      for (int x = 0; x < w; ++x) {
        const float n = bands.At(static_cast<float>(x), static_cast<float>(y - y0));
        const float detail = 0.05f * Fbm(x / 40.0f, y / 9.0f, 2, 43);
        const float d = Smoothstep(0.52f, 0.72f, n + detail) * band;
        if (d <= 0) continue;
        // Compares the cloud with its density ten rows higher. Where it is thicker above than
        // here, the pixel lies near a lower edge and takes the rim colour: equal densities give
        // 0.35, and a difference of about 0.11 already gives the full 1.
        const float above = bands.At(static_cast<float>(x), static_cast<float>(y - y0 - 10));
        const float under = Clamp((above - n) * 6 + 0.35f, 0.0f, 1.0f);
        const float dx = (x - sun.x) / w, dy = (y - sun.y) / h;
        const float nearSun = std::exp(-(dx * dx * 5 + dy * dy * 6));
        const Rgb body = Lerp(Hex(70, 44, 92), Hex(130, 62, 96), v);
        const Rgb rim = Lerp(Hex(232, 110, 104), Hex(255, 196, 110), nearSun);
        const Rgb c = Lerp(body, rim, Clamp(under * (0.45f + 0.8f * nearSun) + 0.15f * v, 0.0f, 1.0f));
        row[x] = Lerp(row[x], c, d * 0.92f);
      }
    }
  }
  // Painted after the clouds so that the bands don't cut the disc, and before the sea so that the
  // water has a sun to mirror.
  p.SoftDisc(sun, w * 0.029f, 3.0f, Hex(255, 232, 184));
  p.Glow(sun, w * 0.026f, Hex(255, 250, 236), 0.6f);
  p.Glow(sun, w * 0.06f, Hex(255, 236, 190), 0.5f);

  // A headland on the left, blue with distance.
  const std::vector<float> land = Skyline(w, [&](float x) {
    // Full height at the left edge, nothing from 0.3 of the width on (x = 360 of 1200). There the
    // line lies two rows below the horizon, past the bottom row given to PaintLand, so the
    // headland runs out into the sea instead of leaving a strip along it.
    const float rise = 1 - Smoothstep(0.0f, w * 0.3f, x);
    return horizon - rise * (h * 0.06f + h * 0.025f * Fbm1(x / 70, 4, 7)) + 2 * (1 - rise);
  });
  PaintLand(p, land, static_cast<int>(horizon) + 1, [&](int x, int y, float depth) {
    return Lerp(Hex(46, 30, 56), Hex(96, 52, 74), Clamp(1 - depth / (h * 0.06f), 0.0f, 1.0f) * 0.5f +
                                                      0.05f * Fbm(x / 9.0f, y / 9.0f, 2, 8));
  });

  // The sea mirrors the sky, broken up by waves: nearer waves tilt the mirror further, so
  // the sun's path of glitter widens towards us.
  PaintWater(p, horizon, {static_cast<float>(sun.x), Hex(16, 18, 46), 0.9f, 0.3f, 1.0f, 71});
  // Gulls far off.
  Random rnd(61);
  // The gulls come after the water, so they get no reflection.
  for (int i = 0; i < 4; ++i) {
    const float bx = w * rnd.Range(0.3f, 0.55f), by = h * rnd.Range(0.22f, 0.38f), s = rnd.Range(5, 10);
    Path wing;
    wing.MoveTo({bx - s, by - s * 0.2f}).QuadTo({bx - s * 0.5f, by - s * 0.55f}, {bx, by});
    wing.QuadTo({bx + s * 0.5f, by - s * 0.55f}, {bx + s, by - s * 0.25f});
    StrokeLine(p, wing, 1.4f, Hex(40, 24, 46), 0.9f);
  }
  ApplyCameraFinish(p, {0.08f, 1.06f, 0.32f, 0.013f, 101});
  return p;
}

// Snow-capped mountains -------------------------------------------------------------

// Height of the mountain valley: a meadow in front, rising to ridged peaks far off, with
// a great summit left of the middle and a second one on the right.
float MountainHeight(float X, float z) {
  // Weight of the mountains by distance: 0 up to z = 6, full from z = 13. It multiplies only the
  // peaks, while the low hills run through the whole valley.
  const float range = Smoothstep(6.0f, 13.0f, z);
  // A short cut for the foreground. Below z = 6 the range weight is 0, so only the hills would be
  // left, and this is the same expression as hills further down, seed included. Change both
  // together, or a step appears in the ground at z = 5.5.
  if (z < 5.5f) return 0.16f * Fbm(X * 0.3f, z * 0.3f, 2, 33);
  const float mass = 0.5f + 0.5f * Fbm(X * 0.06f + 2, z * 0.06f, 2, 32);
  const float ridges = Ridged(X * 0.15f + 10, z * 0.15f, 5, 31);
  // A bell-shaped summit: the full height at (cx, cz), falling to about 37 percent one sx or sz
  // away from it.
  auto bump = [&](float cx, float cz, float sx, float sz, float height) {
    const float dx = (X - cx) / sx, dz = (z - cz) / sz;
    return height * std::exp(-(dx * dx + dz * dz));
  };
  const float summits = bump(-4.0f, 19.0f, 5.5f, 4.5f, 6.5f) + bump(6.0f, 22.0f, 5.0f, 4.0f, 4.5f);
  const float hills = 0.16f * Fbm(X * 0.3f, z * 0.3f, 2, 33);
  const float peaks = 4.6f * mass + summits;
  // The ridges scale the peaks instead of being added to them, so the relief is rough up high and
  // dies away where the mass is low.
  return range * (peaks * (0.5f + 0.5f * ridges)) + hills;
}

// Height where the forest ends. The ground colour fades from forest to rock around it and the
// spruces are placed by it, so changing it moves both together.
constexpr float kTreeLine = 1.6f;

// Where the meadow gives way to the forest, wandering across the valley.
float ForestEdge(float X) { return 6.2f + 2.2f * Fbm1(X * 0.25f, 3, 44); }

// Clears the coverage where the terrain in front (its depth below z) hides the thing.
void HideBehind(Coverage* cover, const std::vector<float>& depth, int width, float z) {
  // The depth buffer holds one value per pixel of the whole photo, row after row, while the mask
  // covers only the shape's own box. Mask cell (i, j) is photo pixel (cover->x + i, cover->y + j),
  // and the box must lie inside the photo. The two percent of slack keep a tree from being hidden
  // by the ground it stands on: at z = 10 only ground nearer than 9.8 covers it.
  for (int j = 0; j < cover->mask.Height(); ++j) {
    float* row = cover->mask.Row(j);
    const std::size_t line = static_cast<std::size_t>(cover->y + j) * width;
    for (int i = 0; i < cover->mask.Width(); ++i)
      if (row[i] > 0 && depth[line + cover->x + i] < z * 0.98f) row[i] = 0;
  }
}

Photo DrawMountains(int w, int h) {
  Photo p(w, h);
  const std::vector<RampStop> sky{{0.0f, Hex(36, 84, 160)}, {0.3f, Hex(80, 134, 202)},
                                  {0.52f, Hex(156, 192, 228)}, {0.6f, Hex(198, 218, 236)}};
  PaintSky(p, sky, 0, h);
  PaintClouds(p, {h * 0.02f, h * 0.34f, 300, 0.45f, 0.56f, 0.13f, Hex(255, 255, 255), Hex(164, 180, 210),
                  -0.6f, -0.8f, 0.95f, 21});

  // Lit from the upper left, a little from behind the range.
  const float lx = -0.75f, ly = 0.55f, lz = 0.2f;
  const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  const Rgb haze = Hex(176, 198, 226);
  // The camera of the scene. The trees and flowers below are projected by hand with its horizon,
  // eyeHeight and focal, so they stay on the ground when these values change.
  const Terrain view{h * 0.62f, 0.5f, w * 0.9f, 1.4f, 48.0f, 520};
  // Filled by PaintTerrain through its last argument and read by HideBehind, so the ground has to
  // be painted before the first spruce.
  std::vector<float> depth;
  PaintTerrain(p, view, MountainHeight, [&](float X, float z, float height, float gx, float gz, int x, int y) {
    // The ground rises by gx and gz along X and z, so (-gx, 1, -gz) stands upright on it. Dividing
    // by its length gives the unit normal; the light's direction isn't of unit length either,
    // hence the division by ll.
    const float nl = std::sqrt(gx * gx + 1 + gz * gz);
    const float nx = -gx / nl, ny = 1 / nl, nz = -gz / nl;
    const float diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / ll);
    const float grit = Noise(x / 3.0f, y / 3.0f, 35);
    // Shadows of the clouds drift over the valley.
    const float shade = 0.8f + 0.2f * Smoothstep(-0.2f, 0.1f, Fbm(X * 0.12f + 5, z * 0.12f, 2, 41));
    Rgb c;
    if (z < 9.0f) {
      // The meadow in front, fading into the forest's edge.
      const float patches = Fbm(X * 0.8f, z * 0.8f, 2, 39);
      // Stretches the noise into upright blades, longer the nearer they are: about 35 rows at z =
      // 3, under 6 at z = 9.
      const float blades = Noise(x / 1.3f, y / (2 + 300 / (z * z)), 40);
      const Rgb grass = Lerp(Hex(80, 120, 38), Hex(132, 156, 60), 0.5f + 0.5f * patches) * (0.92f + 0.14f * blades);
      const float meadow = 1 - Smoothstep(-0.4f, 0.4f, z - ForestEdge(X) + 0.3f * grit);
      // The same forest green as in the branch for z of 9 and beyond, so the two ways of colouring
      // meet without a visible line.
      c = Lerp(Hex(30, 56, 36), grass, meadow);
    } else {
      Rgb ground = Lerp(Hex(84, 78, 78), Hex(132, 118, 104), 0.5f + 0.5f * Noise(X * 3, height * 6, 37));
      const float forest = 1 - Smoothstep(kTreeLine - 0.3f, kTreeLine + 0.3f, height + 0.3f * grit);
      c = Lerp(ground, Hex(30, 56, 36) * (0.8f + 0.4f * Hash01(x / 2, y, 38)), forest);
    }
    c = c * ((0.22f + 1.0f * diffuse) * shade);
    // Snow lies above the snowline where the slope lets it.
    if (height > 2.0f) {
      const float streaks = Fbm(X * 2.5f, height * 3.0f, 2, 45);
      const float snowline = 3.3f + 0.6f * Noise(X * 0.4f, z * 0.4f, 36) + 0.5f * streaks;
      // Snow needs both height and a slope that holds it. ny is 1 on level ground; the second
      // factor fades the snow out between slopes of roughly 59 and 70 degrees, which leaves the
      // steep faces bare.
      const float snow = Smoothstep(snowline - 0.25f, snowline + 0.35f, height + 0.15f * grit) *
                         Smoothstep(0.34f, 0.52f, ny + 0.15f * streaks);
      const Rgb snowLit = Lerp(Hex(96, 122, 176), Hex(252, 252, 255), Clamp(1.3f * diffuse - 0.05f, 0.0f, 1.0f));
      c = Lerp(c, snowLit, snow);
    }
    c = c * (1 + 0.05f * grit);
    // Share of haze by distance: about 26 percent at z = 10 and 76 percent at z = 48. The spruces
    // use the same formula, so each one is as pale as the ground it stands on.
    const float mist = 1 - std::exp(-z * 0.03f);
    return Lerp(c, haze, mist);
  }, &depth);

  // Spruces stand on the lower slopes: placed on the ground, drawn far to near, hidden
  // where nearer ground stands in front of them.
  Random rnd(42);
  struct Tree {
    float X, z;
  };
  std::vector<Tree> trees;
  for (int i = 0; i < 1700; ++i) {
    // The exponent draws the trees towards the near end of 4 to 14: a draw of 0.5 gives z of about
    // 8.1 instead of 9.
    const float z = 4.0f + std::pow(rnd.Uniform(), 1.3f) * 10.0f;
    // w * z / focal is the width the camera sees at distance z, so the trees fill the frame at
    // every distance. At z = 9 with w = 1200 and focal = 1080 that is 10 units; the extra five
    // percent lets trees stand cut off by the photo's edge.
    const float X = (rnd.Uniform() - 0.5f) * w * z / view.focal * 1.05f;
    // A few lone trees stand out in the meadow.
    const bool inForest = z > ForestEdge(X) + 0.2f || rnd.Chance(0.012f);
    // Both conditions stop early: Chance is drawn only outside the forest, the height jitter only
    // for a tree that passed. How many random numbers a try uses therefore depends on the ground,
    // and any change to ForestEdge or the terrain rearranges the trees that follow.
    if (inForest && MountainHeight(X, z) + 0.3f * rnd.Range(-1, 1) < kTreeLine - 0.2f) trees.push_back({X, z});
  }
  std::sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.z > b.z; });
  for (const Tree& t : trees) {
    const float height = MountainHeight(t.X, t.z);
    const float sx = w * 0.5f + t.X * view.focal / t.z;
    // Perspective: what lies above the eye lands above the horizon. With the horizon at 558,
    // height 1.0 at z = 9 gives 558 - 0.5 * 1080 / 9 = 498; the added row sinks the foot into the
    // ground.
    const float sy = view.horizon - (height - view.eyeHeight) * view.focal / t.z + 1;
    const float size = view.focal / t.z * rnd.Range(0.16f, 0.28f);
    Coverage cover = Cover(Conifer(rnd, sx, sy, size, size * rnd.Range(0.3f, 0.42f)), w, h);
    HideBehind(&cover, depth, w, t.z);
    const float mist = 1 - std::exp(-t.z * 0.03f);
    const float tone = rnd.Range(0.75f, 1.1f);
    p.Fill(cover, 1.0f, [&](int x, int y) {
      const float lit = Clamp(0.5f - (x - sx) / (size * 0.2f), 0.0f, 1.0f);
      const Rgb c = Hex(26, 50, 32) * (tone * (0.75f + 0.5f * lit) * (0.85f + 0.3f * Hash01(x, y, 43)));
      return Lerp(c, haze, mist);
    });
  }
  // Flowers in the grass.
  for (int i = 0; i < 6000; ++i) {
    const float z = 1.5f + std::pow(rnd.Uniform(), 1.6f) * 4.5f;
    const float X = (rnd.Uniform() - 0.5f) * w * z / view.focal * 1.05f;
    // No flowers close to the forest's edge, and elsewhere they stand in clumps: the noise is held
    // against a random threshold, so a spot with noise above 0.5 keeps each flower, one below -0.1
    // keeps none, and 0.2 keeps about half.
    if (z > ForestEdge(X) - 0.6f || Fbm(X * 1.2f, z * 1.2f, 2, 46) < rnd.Range(-0.1f, 0.5f)) continue;
    const float sx = w * 0.5f + X * view.focal / z;
    const float sy = view.horizon - (MountainHeight(X, z) - view.eyeHeight) * view.focal / z;
    // A size on the ground turned into pixels: about 2.5 at z = 1.5, 0.6 at z = 6, before the
    // random factor.
    const float r = view.focal / z * 0.0035f * rnd.Range(0.7f, 1.3f);
    const float pick = rnd.Uniform();
    const Rgb colour = pick < 0.5f ? Hex(250, 226, 90) : pick < 0.8f ? Hex(246, 246, 240) : Hex(190, 120, 200);
    p.SoftDisc({sx, sy}, r, 1.0f, colour * (0.8f + 0.2f * rnd.Uniform()), 0.9f);
  }
  ApplyCameraFinish(p, {0.08f, 1.05f, 0.25f, 0.012f, 102});
  return p;
}

// A field of poppies -----------------------------------------------------------------

// A poppy seen a little from the side: four broad petals around a dark heart.
Path PoppyPetals(Random& rnd, Point c, float r, float squash) {
  Path petals;
  // A quarter turn is enough, because four petals 90 degrees apart look the same again after that.
  const float turn = rnd.Range(0, 90);
  for (int k = 0; k < 4; ++k) {
    const float a = (turn + 90.0f * k + rnd.Range(-12, 12)) * kPi / 180;
    const Point at{c.x + std::cos(a) * r * 0.42f, c.y + std::sin(a) * r * 0.42f};
    petals.AddPath(Path().AddEllipse(at, r * rnd.Range(0.55f, 0.68f), r * rnd.Range(0.48f, 0.6f))
                       .Transformed(Affine::RotateAbout(a * 180 / kPi, at)));
  }
  // Seen from above the horizon, the flower is foreshortened.
  return petals.Transformed(Affine::Translate(c.x, c.y) * Affine::Scale(1, squash) * Affine::Translate(-c.x, -c.y));
}

// A daisy or a cornflower: many narrow petals around the heart.
Path RayPetals(Random& rnd, Point c, float r, float squash, int count, float narrow) {
  Path petals;
  const float turn = rnd.Range(0, 360);
  for (int k = 0; k < count; ++k) {
    // Kept in degrees, as RotateAbout wants them, with a copy in radians for cos and sin.
    // PoppyPetals does it the other way round: its angle is in radians and is turned back into
    // degrees for the rotation.
    const float a = turn + 360.0f * k / count + rnd.Range(-6, 6);
    const float rad = a * kPi / 180;
    const Point at{c.x + std::cos(rad) * r * 0.5f, c.y + std::sin(rad) * r * 0.5f};
    petals.AddPath(Path().AddEllipse(at, r * 0.5f * rnd.Range(0.85f, 1.05f), r * narrow).Transformed(Affine::RotateAbout(a, at)));
  }
  // Read from right to left: the heart moves to the origin, the height shrinks by squash, the
  // heart moves back. Without the two moves the flower would slide up the photo as it is
  // flattened.
  return petals.Transformed(Affine::Translate(c.x, c.y) * Affine::Scale(1, squash) * Affine::Translate(-c.x, -c.y));
}

Photo DrawPoppies(int w, int h) {
  Photo p(w, h);
  const float horizon = std::round(h * 0.46f);
  PaintSky(p, {{0.0f, Hex(50, 118, 204)}, {0.22f, Hex(96, 158, 224)}, {0.46f, Hex(206, 226, 242)}}, 0, h);
  PaintClouds(p, {h * 0.04f, horizon - 20, 320, 0.5f, 0.54f, 0.14f, Hex(255, 255, 255), Hex(160, 176, 204),
                  0.5f, -0.85f, 1.0f, 81});
  // Wooded hills far off, then a hedge of trees along the field's end.
  const std::vector<float> hills = Skyline(w, [&](float x) {
    return horizon - h * 0.035f - h * 0.03f * (Fbm1(x / 300, 4, 82) * 0.5f + 0.5f);
  });
  PaintLand(p, hills, h, [&](int x, int y, float) {
    return Lerp(Hex(118, 148, 160), Hex(104, 136, 140), 0.5f + 0.5f * Noise(x / 30.0f, y / 12.0f, 83));
  });
  const std::vector<float> hedge = Skyline(w, [&](float x) {
    const float crowns = std::fabs(Noise1(x / 22, 84)) * 10 + std::fabs(Noise1(x / 9, 85)) * 4;
    return horizon - 6 - crowns - h * 0.02f * (Fbm1(x / 160, 3, 86) * 0.5f + 0.5f);
  });
  PaintLand(p, hedge, h, [&](int x, int y, float depth) {
    const float leaves = Fbm(x / 4.0f, y / 4.0f, 2, 87);
    const float lit = 1 - Smoothstep(0.0f, 14.0f, depth);
    return Lerp(Hex(40, 70, 44), Hex(86, 118, 66), Clamp(0.3f * lit + 0.35f * leaves + 0.2f, 0.0f, 1.0f));
  });

  // The field: grass that grows coarser towards us, cloud shadows drifting over it.
  const float span = h - horizon;
  // A level skyline: PaintLand then fills everything under the horizon and hands the lambda the
  // number of rows below it.
  std::vector<float> field(static_cast<std::size_t>(w), horizon);
  PaintLand(p, field, h, [&](int x, int y, float depth) {
    const float t = depth / span;
    // Distance on the ground for a row: 25 at the horizon, about 1 at the lower edge. The 0.04
    // keeps the division away from zero. Multiplying the offset from the middle by z turns pixels
    // into ground positions, so patches and shadows shrink towards the horizon.
    const float z = 1.0f / (t + 0.04f);
    const Rgb base = Ramp({{0.0f, Hex(150, 160, 96)}, {0.12f, Hex(112, 144, 58)}, {0.5f, Hex(76, 118, 40)}, {1.0f, Hex(46, 86, 28)}}, t);
    const float blades = 0.65f * Noise(x / (1.0f + 4 * t), y / (3 + 40 * t), 88) +
                         0.35f * Noise(x / (0.5f + 2 * t), y / (1.5f + 20 * t), 92);
    const float shade = 0.85f + 0.15f * Smoothstep(-0.2f, 0.2f, Fbm((x - w * 0.5f) * z * 0.0008f, z * 0.25f, 2, 89));
    // Far off the flowers merge into a red haze.
    const float drift = Smoothstep(-0.1f, 0.4f, Fbm((x - w * 0.5f) * z * 0.0012f, z * 0.3f, 3, 90));
    Rgb c = base * ((0.9f + 0.2f * blades) * shade);
    return Lerp(c, Hex(190, 60, 40), drift * 0.55f * (1 - Smoothstep(0.0f, 0.25f, t)));
  });

  // Flowers, far to near; the nearest are out of focus.
  Random rnd(91);
  struct Flower {
    float x, y, t;
    int kind;  // 0 poppy, 1 daisy, 2 cornflower
  };
  std::vector<Flower> flowers;
  // Bands of distance, each with its own share: evenly spread on the ground the flowers
  // would crowd towards the horizon; a picture wants them near as well.
  const struct {
    // Range of t in which a band lies, 0 at the horizon and 1 at the lower edge. t0 must be above
    // 0, because the spread below divides by it. The last band goes past 1, since flowers rooted
    // just under the photo still reach into it with their heads.
    float t0, t1;
    int count;
  } bands[] = {{0.01f, 0.15f, 14000}, {0.15f, 0.6f, 3000}, {0.6f, 1.08f, 420}};
  for (const auto& band : bands) {
    for (int i = 0; i < band.count; ++i) {
      // Within a band, denser towards its far side (1 / t squared).
      const float u = rnd.Uniform();
      // Spreads 1 / t evenly, which crowds t towards t0. u = 0 gives t0 and u = 1 gives t1; in the
      // band from 0.15 to 0.6, u = 0.5 gives 1 / (6.67 - 2.5) = 0.24, well short of the middle,
      // 0.375.
      const float t = 1.0f / (1 / band.t0 - u * (1 / band.t0 - 1 / band.t1));
      const float x = rnd.Range(-20, w + 20.0f);
      const float z = 1.0f / (t + 0.04f);
      // The same noise, scales and seed as the red haze in the field's shading, so single flowers
      // stand where the haze is. Change both places together.
      const float drift = Smoothstep(-0.1f, 0.4f, Fbm((x - w * 0.5f) * z * 0.0012f, z * 0.3f, 3, 90));
      // Even outside the drifts 15 percent of the flowers stay, so the grass between them isn't
      // bare. The counts in the bands are tries, not flowers.
      if (rnd.Uniform() > 0.15f + 0.85f * drift) continue;
      const float pick = rnd.Uniform();
      flowers.push_back({x, horizon + t * span, t, pick < 0.82f ? 0 : pick < 0.93f ? 1 : 2});
    }
  }
  std::sort(flowers.begin(), flowers.end(), [](const Flower& a, const Flower& b) { return a.y < b.y; });
  for (const Flower& f : flowers) {
    const float r = 0.8f + 26.0f * std::pow(f.t, 1.6f);
    const Rgb petal = f.kind == 0 ? Hex(222, 40, 26) * rnd.Range(0.8f, 1.1f)
                    : f.kind == 1 ? Hex(246, 244, 236) : Hex(70, 100, 210);
    const Point c{f.x, f.y - r * 0.6f};
    // Detail follows size. A radius under 4 (t below about 0.27) is one dot, under 7.5 (t below
    // about 0.43) a few soft discs, and only larger flowers get a stem and real petals. Thousands
    // of the flowers are small, so outlines for them would cost much and show nothing.
    if (r < 4) {
      p.SoftDisc(c, r * (f.kind == 0 ? 1.0f : 0.7f), 1.0f, petal, 0.95f);
      continue;
    }
    if (r < 7.5f) {
      // Small enough that a flower reads as a bright dot with a dark heart.
      p.SoftDisc(c, r * 0.9f, 1.2f, petal * 0.85f);
      p.SoftDisc({c.x - r * 0.15f, c.y - r * 0.2f}, r * 0.55f, 1.5f, petal * 1.1f, 0.7f);
      p.SoftDisc(c, r * 0.22f, 1.0f, f.kind == 0 ? Hex(34, 22, 30) : f.kind == 1 ? Hex(244, 196, 40) : Hex(40, 50, 120));
      continue;
    }
    // A stem down into the grass.
    StrokeLine(p, Path().MoveTo(c).QuadTo({c.x + rnd.Range(-r, r) * 0.4f, c.y + r * 1.6f}, {c.x + rnd.Range(-r, r) * 0.5f, c.y + r * 3.4f}),
               std::max(1.0f, r * 0.09f), Hex(66, 110, 44), 0.9f);
    // Out of focus only in the very front: 2 pixels at t just over 0.8, 3 at 1.08. The heart below
    // is softened by the same amount, so that it doesn't look sharper than its petals.
    const int blur = f.t > 0.8f ? static_cast<int>(r * 0.12f) : 0;
    Coverage petals = f.kind == 0 ? Cover(PoppyPetals(rnd, c, r, 0.72f), w, h)
                    : f.kind == 1 ? Cover(RayPetals(rnd, c, r * 0.9f, 0.7f, 15, 0.1f), w, h)
                                  : Cover(RayPetals(rnd, c, r * 0.8f, 0.75f, 9, 0.2f), w, h);
    if (blur > 0) petals = Soften(petals, blur);
    // Drawn once per flower and outside the lambda: a fresh seed for each pixel would turn the
    // veins into plain noise.
    const std::uint32_t seed = rnd.Next();
    p.Fill(petals, 1.0f, [&](int x, int y) {
      const float dx = (x - c.x) / r, dy = (y - c.y) / (r * 0.72f);
      const float d = std::sqrt(dx * dx + dy * dy);
      // Petals glow where the sun comes through them and darken into the cup.
      const float veins = Noise(std::atan2(dy, dx) * 3.0f, d * 3, seed);
      const float light = 0.7f + 0.45f * Smoothstep(0.1f, 0.9f, d) - 0.2f * dy + 0.08f * veins;
      return petal * light;
    });
    const float heart = r * (f.kind == 0 ? 0.2f : 0.26f);
    p.SoftDisc(c, heart, blur + 1.0f, f.kind == 0 ? Hex(34, 22, 30) : f.kind == 1 ? Hex(244, 196, 40) : Hex(40, 50, 120));
  }
  ApplyCameraFinish(p, {0.08f, 1.08f, 0.28f, 0.012f, 103});
  return p;
}

// A forest lake in the morning --------------------------------------------------------

// A rounded boulder: a lumpy ellipse.
Path Boulder(Random& rnd, Point c, float rx, float ry) {
  std::vector<Point> points;
  const std::uint32_t seed = rnd.Next();
  for (int k = 0; k < 48; ++k) {
    const float a = k * 2 * kPi / 48;
    const float bump = 1 + 0.12f * Fbm1(k / 48.0f * 5, 2, seed);
    // y grows downwards, so a positive sine is the lower half. It is flattened to 0.6, which makes
    // the boulder sit in the water instead of floating on it like a ball.
    points.push_back({c.x + std::cos(a) * rx * bump, c.y + std::sin(a) * ry * bump * (std::sin(a) > 0 ? 0.6f : 1.0f)});
  }
  return Path().AddPolygon(points);
}

Photo DrawLake(int w, int h) {
  Photo p(w, h);
  const float shore = std::round(h * 0.56f);
  PaintSky(p, {{0.0f, Hex(92, 136, 188)}, {0.25f, Hex(148, 178, 206)}, {0.45f, Hex(220, 212, 200)}, {0.56f, Hex(246, 224, 190)}}, 0, static_cast<int>(shore) + 2);
  const Point sun{w * 0.7f, shore - h * 0.1f};
  p.Glow(sun, w * 0.5f, Hex(255, 206, 150), 0.35f);
  PaintClouds(p, {h * 0.02f, h * 0.3f, 360, 0.4f, 0.6f, 0.16f, Hex(255, 240, 226), Hex(176, 178, 200), 0.6f, 0.4f, 0.8f, 111});
  // Hills beyond the lake, blue with distance.
  const std::vector<float> far = Skyline(w, [&](float x) {
    return shore - h * 0.1f - h * 0.07f * (Fbm1(x / 320, 4, 112) * 0.5f + 0.5f);
  });
  PaintLand(p, far, static_cast<int>(shore) + 2, [&](int, int, float depth) {
    return Lerp(Hex(156, 166, 182), Hex(140, 152, 168), Smoothstep(0.0f, 60.0f, depth));
  });
  const std::vector<float> mid = Skyline(w, [&](float x) {
    return shore - h * 0.045f - h * 0.04f * (Fbm1(x / 200, 4, 113) * 0.5f + 0.5f);
  });
  PaintLand(p, mid, static_cast<int>(shore) + 2, [&](int x, int y, float) {
    return Lerp(Hex(104, 124, 132), Hex(92, 114, 120), 0.5f + 0.5f * Noise(x / 20.0f, y / 10.0f, 114));
  });
  // Spruces along the far shore and big ones on the banks either side.
  PaintForest(p, {-10, w + 10.0f, shore + 2, 2, 26, 62, 7, Hex(44, 72, 66), Hex(168, 178, 184), 0.42f, 1, 115});
  PaintForest(p, {-40, w * 0.34f, shore + 8, 6, 110, 300, 20, Hex(24, 48, 40), Hex(168, 178, 184), 0.1f, 1, 116});
  PaintForest(p, {w * 0.86f, w + 40.0f, shore + 6, 4, 80, 200, 18, Hex(28, 52, 44), Hex(168, 178, 184), 0.16f, 1, 117});
  // Morning mist lying on the water's edge.
  const Field mistShape(w, static_cast<int>(h * 0.14f), 4, [&](float fx, float fy) {
    return Fbm(fx / 260, fy / 40, 3, 118) * 0.5f + 0.5f;
  });
  const int mistTop = static_cast<int>(shore - h * 0.1f);
  p.ShadeRows(mistTop, static_cast<int>(shore) + 1, [&](int x, int y, Rgb c) {
    // The mist is thickest ten rows above the shore and thins out over some 30 rows. At mistTop,
    // 80 rows from the centre at height 900, less than a thousandth is left, so the strip shows no
    // upper edge.
    const float band = std::exp(-std::pow((y - (shore - 10)) / 30.0f, 2.0f));
    const float k = band * (0.35f + 0.5f * mistShape.At(static_cast<float>(x), static_cast<float>(y - mistTop)));
    return Lerp(c, Hex(234, 232, 228), Clamp(k, 0.0f, 0.9f));
  });

  // The lake mirrors it all, darker, broken by faint ripples.
  const float span = h - shore;
  p.ShadeRows(static_cast<int>(shore), h, [&](int x, int y, Rgb) {
    const float d = y + 0.5f - shore;
    const float t = d / span;
    const float ripple = Noise(x / (40 + 200 * t), y / (1.5f + 10 * t), 119);
    const float fine = Noise(x / 12.0f, y / 1.2f, 120);
    // Each row takes its colour from the row as far above the shore as it lies below. With the
    // shore at 504, row 504 reads 502.5 and row 899 reads 107.5, before the ripples shift it. The
    // reading thus stays in the finished upper part, not in rows being written.
    const float sy = shore - d - 1 + ripple * (1 + 6 * t);
    const float sx = x + (ripple * 3 + fine) * (0.5f + 4 * t);
    const Rgb mirrored = p.Sample(sx, std::max(0.5f, sy));
    const float calm = Smoothstep(0.55f, 0.85f, Noise(x / 500.0f, y / (3 + 12 * t), 121));
    const Rgb water = Lerp(Hex(28, 48, 54), mirrored, 0.86f - 0.3f * t);
    return Lerp(water, Lerp(Hex(200, 206, 210), mirrored, 0.5f), calm * 0.25f * (1 - t));
  });

  // Boulders in the shallows on the left, and their reflections.
  Random rnd(122);
  const struct {
    float x, y, rx, ry;
  } rocks[] = {{w * 0.08f, h * 0.93f, 150, 70}, {w * 0.25f, h * 0.97f, 110, 48}, {w * 0.17f, h * 0.86f, 70, 30}};
  // All the reflections come before the first boulder, so none falls across a neighbouring stone.
  // Boulder draws a new seed at each call, so a reflection has a lumpy outline of its own.
  for (const auto& r : rocks) {
    Coverage mirror = Soften(Cover(Boulder(rnd, {r.x, r.y + r.ry * 0.6f}, r.rx * 0.95f, r.ry * 0.5f), w, h), 3);
    p.Fill(mirror, Hex(20, 28, 30), 0.6f);
  }
  for (const auto& r : rocks) {
    const Coverage rock = Cover(Boulder(rnd, {r.x, r.y}, r.rx, r.ry), w, h);
    const std::uint32_t seed = rnd.Next();
    p.Fill(rock, 1.0f, [&](int x, int y) {
      // Rounded like a low dome, lit from the sun on the right.
      const float dx = (x - r.x) / r.rx, dy = (y - r.y) / r.ry;
      // The lumpy outline reaches up to 12 percent or so beyond the ellipse, where 1 - dx * dx -
      // dy * dy turns negative. The floor of 0.05 keeps the root defined there and the rim turned
      // slightly towards us.
      const float nz = std::sqrt(std::max(0.05f, 1 - dx * dx - dy * dy));
      const float diffuse = std::max(0.0f, (dx * 0.5f - dy * 0.6f + nz * 0.62f) / std::sqrt(dx * dx + dy * dy + nz * nz));
      const float grain = Fbm(x / 5.0f, y / 5.0f, 3, seed);
      // dy is negative on the upper half, so subtracting it favours moss on top and keeps the
      // waterline bare.
      const float moss = Smoothstep(0.05f, 0.45f, Fbm(x / 26.0f, y / 26.0f, 2, seed + 1) - dy * 0.7f);
      Rgb c = Lerp(Hex(112, 108, 100), Hex(84, 100, 48), moss * 0.75f);
      c = c * ((0.3f + 0.85f * diffuse) * (0.8f + 0.3f * grain));
      // Wet and dark where the water laps.
      return c * (1 - 0.45f * Smoothstep(0.35f, 0.85f, dy));
    });
  }
  // Reeds on the right bank.
  for (int i = 0; i < 70; ++i) {
    // The reeds start ten rows below the photo, so their cut ends stay out of sight.
    const float x = w * rnd.Range(0.78f, 1.02f), base = h + 10, height = rnd.Range(90, 260);
    const float lean = rnd.Range(-30, 30);
    const Rgb colour = Lerp(Hex(58, 70, 36), Hex(130, 124, 70), rnd.Uniform());
    StrokeLine(p, Path().MoveTo({x, base}).QuadTo({x + lean * 0.3f, base - height * 0.5f}, {x + lean, base - height}),
               rnd.Range(2.0f, 4.0f), colour, 0.95f);
  }
  ApplyCameraFinish(p, {0.06f, 1.0f, 0.3f, 0.013f, 104});
  return p;
}

// A beach with palms -----------------------------------------------------------------

// A palm: the trunk along a curve from its foot to its crown, and the crown's fronds.
struct Palm {
  // The ends and control points of a cubic curve: the trunk starts at foot and ends at crown,
  // while the bends only pull it sideways. The foot must lie lower in the photo than the crown,
  // because DrawPalm divides by the difference of their heights.
  Point foot, bend1, bend2, crown;
  float footWidth, crownWidth;
  float frondLength;
  std::uint32_t seed;
};

Point CurveAt(const Palm& palm, float t) {
  const float u = 1 - t;
  const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * palm.foot.x + b * palm.bend1.x + c * palm.bend2.x + d * palm.crown.x,
          a * palm.foot.y + b * palm.bend1.y + c * palm.bend2.y + d * palm.crown.y};
}

Path TrunkPath(const Palm& palm, const Affine& m = {}) {
  std::vector<Point> left, right;
  constexpr int kSteps = 80;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    // The direction of the trunk, taken from two points a little apart. At the ends one of them is
    // held at 0 or 1, so the slope is measured from one side there. A quarter turn of it points
    // across the trunk.
    const Point a = CurveAt(palm, std::max(0.0f, t - 0.01f)), b = CurveAt(palm, std::min(1.0f, t + 0.01f));
    const Point at = CurveAt(palm, t);
    Point n{-(b.y - a.y), b.x - a.x};
    const double len = Length(n);
    n = n * (1 / len);
    // Half the width at t, narrowing faster near the foot: from 44 to 22 it is about 30.5 at the
    // middle, not 33. DrawPalm repeats this formula for its shading, so a change here belongs
    // there too, or the light no longer fits the edges.
    const float half = (palm.footWidth + (palm.crownWidth - palm.footWidth) * std::pow(t, 0.7f)) * 0.5f;
    right.push_back(m.Apply(at + n * half));
    left.push_back(m.Apply(at - n * half));
  }
  std::vector<Point> outline = right;
  // One side from foot to crown and the other back down. Without the reversal the outline would
  // cross itself.
  outline.insert(outline.end(), left.rbegin(), left.rend());
  return Path().AddPolygon(outline);
}

// One frond: a drooping midrib with narrow leaflets on both sides.
Path FrondPath(Random& rnd, Point crown, float angle, float length, const Affine& m = {}) {
  const float a = angle * kPi / 180;
  const Point dir{std::cos(a), std::sin(a)};
  // Fronds reaching sideways hang most, upright ones least: 0.4 of the length for a level frond,
  // about 0.07 for one pointing straight up. y grows downwards, so dir.y < 0 means upwards.
  const float droop = length * (0.12f + 0.28f * std::fabs(dir.x)) * (dir.y < 0 ? 0.6f : 1.0f);
  const Point control = crown + dir * (length * 0.55f) + Point{0, -length * 0.22f};
  const Point end = crown + dir * length + Point{0, droop};
  auto at = [&](float s) {
    const float u = 1 - s;
    return crown * (u * u) + control * (2 * u * s) + end * (s * s);
  };
  Path frond;
  constexpr int kLeaflets = 30;
  for (int i = 2; i <= kLeaflets; ++i) {
    const float s = static_cast<float>(i) / kLeaflets;
    const Point p0 = at(s - 1.0f / kLeaflets), p1 = at(s);
    Point tangent = p1 - p0;
    tangent = tangent * (1 / Length(tangent));
    const Point normal{-tangent.y, tangent.x};
    // Wind tears the leaflets into uneven lengths, and some are missing.
    if (rnd.Chance(0.08f)) continue;
    // Longest near the middle of the frond and running out to nothing from s of about 0.91 on. sin
    // at kPi comes out a hair below zero in floating point, and a negative number to the power 0.6
    // is not a number, hence the floor at 0.
    const float leaf = length * 0.28f * std::pow(std::max(0.0f, std::sin(kPi * std::min(1.0f, s * 1.1f))), 0.6f) *
                       rnd.Range(0.7f, 1.1f);
    const float width = length * 0.018f;
    for (int side = -1; side <= 1; side += 2) {
      // Leaflets sweep towards the tip and hang down.
      Point out = normal * static_cast<float>(side) + tangent * rnd.Range(0.7f, 1.1f) + Point{0, 0.45f};
      out = out * (1 / Length(out));
      const Point tip = p1 + out * leaf;
      frond.AddPolygon({m.Apply(p1 - tangent * width), m.Apply(p1 + tangent * width),
                        m.Apply(tip + tangent * (width * 0.3f)), m.Apply(tip)});
    }
  }
  // The midrib.
  std::vector<Point> rib;
  // Out along the upper edge, then back along the lower one. Together the offsets make the midrib
  // 3 pixels thick at the crown and 0.6 at the tip, whatever the frond's length, before m is
  // applied.
  for (int i = 0; i <= 20; ++i) rib.push_back(m.Apply(at(i / 20.0f) + Point{0, -1.2f * (1 - i / 20.0f)}));
  for (int i = 20; i >= 0; --i) rib.push_back(m.Apply(at(i / 20.0f) + Point{0, 1.2f * (1 - i / 20.0f) + 0.6f}));
  frond.AddPolygon(rib);
  return frond;
}

std::vector<float> FrondAngles(Random& rnd) {
  std::vector<float> angles;
  // Twelve fronds in a fan, in degrees with -90 upwards. The gap between 40 and 140 leaves the
  // space below the crown to the trunk.
  for (float a : {-168.0f, -142.0f, -118.0f, -92.0f, -64.0f, -38.0f, -12.0f, 14.0f, 40.0f, 140.0f, 166.0f, 192.0f})
    angles.push_back(a + rnd.Range(-8, 8));
  return angles;
}

void DrawPalm(Photo& p, const Palm& palm) {
  const int w = p.Width(), h = p.Height();
  Random rnd(palm.seed);
  // The trunk: rings of old leaf bases, rounded by the light from the left.
  const Coverage trunk = Cover(TrunkPath(palm), w, h);
  p.Fill(trunk, 1.0f, [&](int x, int y) {
    // Nearest point of the curve by its height: the trunk rises steadily.
    float t = Clamp((palm.foot.y - y) / (palm.foot.y - palm.crown.y), 0.0f, 1.0f);
    const Point at = CurveAt(palm, t);
    const float half = (palm.footWidth + (palm.crownWidth - palm.footWidth) * std::pow(t, 0.7f)) * 0.5f;
    // Position across the trunk, -1 at the left edge and 1 at the right. The root below treats the
    // trunk as a round column: it faces us fully at u = 0 and turns away at the edges.
    const float u = Clamp((x - at.x) / half, -1.0f, 1.0f);
    const float round = std::sqrt(1 - u * u);
    const float light = 0.35f + 0.75f * Clamp(round * 0.7f - u * 0.5f, 0.0f, 1.0f);
    const float ring = std::fmod(t * 60 + 0.3f * Noise(x / 5.0f, y / 5.0f, palm.seed), 1.0f);
    const float groove = Smoothstep(0.0f, 0.25f, ring) * (1 - Smoothstep(0.75f, 1.0f, ring));
    return Hex(150, 122, 92) * (light * (0.65f + 0.35f * groove) * (0.9f + 0.15f * Noise(x / 3.0f, y / 9.0f, palm.seed + 1)));
  });
  // Fronds: the back ones darker, the front ones lit.
  const std::vector<float> angles = FrondAngles(rnd);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const float length = palm.frondLength * rnd.Range(0.8f, 1.05f);
    const Coverage frond = Cover(FrondPath(rnd, palm.crown, angles[i], length), w, h);
    // The upright fronds count as the back ones. The jitter in FrondAngles can push those planned
    // at -118 and -64 out of this range. Only the other fronds draw a random number for their
    // colour, so the choice also affects the draws that follow.
    const bool back = angles[i] < -60 && angles[i] > -120;
    const Rgb base = back ? Hex(48, 86, 40) : Lerp(Hex(62, 112, 44), Hex(92, 138, 52), rnd.Uniform());
    const std::uint32_t seed = rnd.Next();
    p.Fill(frond, 1.0f, [&](int x, int y) {
      const float dist = Length(Point{x - palm.crown.x, y - palm.crown.y}) / length;
      const float shine = Noise(x / 7.0f, y / 7.0f, seed);
      return base * (0.75f + 0.35f * dist + 0.15f * shine);
    });
  }
  // Coconuts under the crown.
  for (int i = 0; i < 4; ++i) {
    const Point c = palm.crown + Point{rnd.Range(-1, 1) * palm.crownWidth * 0.8f, palm.crownWidth * rnd.Range(0.3f, 0.9f)};
    p.SoftDisc(c, palm.crownWidth * 0.32f, 1.5f, Hex(88, 70, 34));
    p.SoftDisc(c + Point{-palm.crownWidth * 0.08f, -palm.crownWidth * 0.08f}, palm.crownWidth * 0.14f, 3, Hex(136, 112, 54), 0.7f);
  }
}

// The palm's shadow thrown across the sand, from the sun high on the right.
void DrawPalmShadow(Photo& p, const Palm& palm, float sandTop) {
  const int w = p.Width(), h = p.Height();
  // The same seed as in DrawPalm, and the frond angles are the first thing drawn in both, so palm
  // and shadow spread their fronds alike. Afterwards DrawPalm takes extra numbers for its colours,
  // so lengths and missing leaflets agree only for the first frond. A draw put in before
  // FrondAngles in one of them would break the match.
  Random rnd(palm.seed);
  // Heights above the foot lie along the sand towards the left; what spreads sideways
  // spreads up and down the beach, foreshortened.
  const Affine flat = Affine{1, 0.28f, 0.9f, -0.05f, 0, 0};
  // Moves the foot to the origin for the slant and back again, so the shadow starts exactly where
  // the trunk stands.
  const Affine m = Affine::Translate(palm.foot.x, palm.foot.y) * flat * Affine::Translate(-palm.foot.x, -palm.foot.y);
  Path shadow = TrunkPath(palm, m);
  const std::vector<float> angles = FrondAngles(rnd);
  // Trunk and fronds are gathered in one path and filled once; filled one by one, crossing shadows
  // would darken the sand twice.
  for (float angle : angles) shadow.AddPath(FrondPath(rnd, palm.crown, angle, palm.frondLength * rnd.Range(0.8f, 1.05f), m));
  Coverage cover = Soften(Cover(shadow, w, h), 3);
  for (int j = 0; j < cover.mask.Height(); ++j) {
    const int y = cover.y + j;
    // Cuts the shadow off above sandTop and fades it in over the next 12 rows, so that it stays on
    // the beach and doesn't fall across the sea.
    const float k = Smoothstep(sandTop, sandTop + 12, static_cast<float>(y));
    float* row = cover.mask.Row(j);
    for (int i = 0; i < cover.mask.Width(); ++i) row[i] *= k;
  }
  // Multiplies the sand's own colour, so ripples and grain show through the shadow. Blue is kept
  // more than red, which cools the shade: at opacity 0.55 about 74 percent of the red and 81
  // percent of the blue remain.
  p.Fill(cover, 0.55f, [&](int x, int y) { return p.At(x, y) * Rgb{0.52f, 0.54f, 0.66f}; });
}

Photo DrawBeach(int w, int h) {
  Photo p(w, h);
  const float horizon = std::round(h * 0.44f);
  PaintSky(p, {{0.0f, Hex(26, 94, 190)}, {0.2f, Hex(58, 138, 214)}, {0.44f, Hex(176, 216, 240)}}, 0, h);
  PaintClouds(p, {h * 0.22f, horizon - 2, 220, 0.6f, 0.5f, 0.12f, Hex(255, 255, 255), Hex(168, 186, 212),
                  -0.3f, -0.95f, 1.0f, 131});
  PaintClouds(p, {h * 0.02f, h * 0.2f, 420, 0.3f, 0.62f, 0.2f, Hex(250, 252, 255), Hex(200, 214, 232),
                  -0.3f, -0.95f, 0.7f, 132});

  // The shore line wanders; the sea brightens into the shallows.
  const std::vector<float> shore = Skyline(w, [&](float x) {
    return h * 0.66f + h * 0.03f * std::sin(x / 230 + 0.6f) + h * 0.012f * Fbm1(x / 90, 3, 133);
  });
  for (int y = static_cast<int>(horizon); y < h; ++y) {
    Rgb* row = p.Row(y);
    for (int x = 0; x < w; ++x) {
      // The sea runs two rows past the shore line, because the sand starts two rows before it and
      // is blended over what is there.
      if (y > shore[x] + 2) continue;
      const float t = Clamp((y + 0.5f - horizon) / (shore[x] - horizon), 0.0f, 1.0f);
      Rgb c = Ramp({{0.0f, Hex(22, 76, 146)}, {0.3f, Hex(24, 112, 166)}, {0.65f, Hex(34, 168, 180)}, {0.9f, Hex(96, 206, 196)}, {1.0f, Hex(170, 226, 210)}}, t);
      const float wave = WaveHeight(static_cast<float>(x), y + 0.5f, horizon, w * 0.5f, 3, 134);
      c = c * (1 + 0.12f * wave);
      // Sparkles of the high sun on the wave crests.
      if (Hash01(x, y, 135) > 0.9995f - 0.004f * Smoothstep(0.6f, 0.95f, wave) * Smoothstep(0.1f, 0.5f, t))
        c = Lerp(c, Hex(255, 255, 250), 0.75f);
      // A line of surf breaking before the beach.
      const float surf = shore[x] - horizon;
      // One line of surf 22 percent of the way back from the shore to the horizon, about 44 rows
      // out where the shore is at 594, wandering by up to 8 rows and only a few rows thick.
      const float crest = std::exp(-std::pow((y - (shore[x] - surf * 0.22f + 8 * Noise1(x / 60.0f, 136))) / 3.5f, 2.0f));
      const float foam = Smoothstep(0.2f, 0.6f, Fbm(x / 18.0f, y / 4.0f, 3, 137) + 0.3f);
      c = Lerp(c, Hex(240, 248, 248), crest * foam * 0.85f);
      row[x] = c;
    }
  }
  // Sand: wet and dark where the waves reach, dry and warm above, with ripples and grain.
  for (int y = static_cast<int>(horizon); y < h; ++y) {
    Rgb* row = p.Row(y);
    for (int x = 0; x < w; ++x) {
      const float d = y + 0.5f - shore[x];
      if (d < -2) continue;
      const float t = Clamp((y - shore[x]) / (h - shore[x]), 0.0f, 1.0f);
      Rgb dry = Lerp(Hex(236, 216, 178), Hex(224, 196, 154), t);
      // The divisor grows from 0.8 at the water to 3 at the lower edge, so the ripples widen
      // towards us.
      const float ripple = std::sin((x * 0.15f + y * 0.9f + 14 * Fbm(x / 120.0f, y / 60.0f, 2, 138)) / (0.8f + 2.2f * t));
      dry = dry * (0.97f + 0.025f * ripple + 0.06f * (Hash01(x, y, 139) - 0.5f));
      const float wet = 1 - Smoothstep(0.0f, 26.0f + 10 * Noise1(x / 50.0f, 140), d);
      const Rgb damp = Lerp(Hex(176, 156, 122), Hex(150, 170, 176), 0.25f);
      // Low drifts of sand catch the light.
      dry = dry * (0.96f + 0.06f * Fbm(x / 260.0f, y / 60.0f, 2, 144));
      Rgb c = Lerp(dry, damp, wet);
      // The wash: a thin lace of foam at the water's edge.
      const float lace = std::exp(-std::pow((d - 3) / 3.0f, 2.0f)) * Smoothstep(0.0f, 0.5f, Fbm(x / 14.0f, y / 3.0f, 3, 141) + 0.25f);
      c = Lerp(c, Hex(246, 250, 250), lace * 0.9f);
      // Blends the sand in over one row, from d = -2 to -1, to avoid a jagged shore line.
      const float k = Clamp(d + 2, 0.0f, 1.0f);
      row[x] = Lerp(row[x], c, k);
    }
  }

  const float sandTop = h * 0.7f;
  const Palm big{{w * 0.87f, h * 0.9f}, {w * 0.9f, h * 0.62f}, {w * 0.8f, h * 0.38f}, {w * 0.66f, h * 0.26f},
                 44, 22, w * 0.24f, 142};
  const Palm small{{w * 0.12f, h * 0.76f}, {w * 0.11f, h * 0.62f}, {w * 0.14f, h * 0.5f}, {w * 0.19f, h * 0.4f},
                   17, 9, w * 0.1f, 143};
  // Both shadows are laid before either palm, so the big palm's shadow can't darken the small
  // one's trunk.
  DrawPalmShadow(p, small, sandTop);
  DrawPalmShadow(p, big, sandTop);
  DrawPalm(p, small);
  DrawPalm(p, big);
  ApplyCameraFinish(p, {0.08f, 1.08f, 0.22f, 0.011f, 105});
  return p;
}

// A city skyline at dusk -------------------------------------------------------------

Photo DrawCity(int w, int h) {
  Photo p(w, h);
  const float street = std::round(h * 0.7f);
  PaintSky(p, {{0.0f, Hex(14, 22, 62)}, {0.28f, Hex(40, 48, 112)}, {0.48f, Hex(110, 78, 140)},
               {0.6f, Hex(214, 118, 112)}, {0.67f, Hex(252, 162, 98)}, {0.7f, Hex(255, 192, 128)}}, 0, static_cast<int>(street) + 2);
  Random rnd(151);
  for (int i = 0; i < 320; ++i) {
    // The power gathers the stars towards the top: at height 900 a draw of 0.5 gives row 136
    // instead of 180. The fade below reaches zero where the star field ends.
    const float y = h * 0.4f * std::pow(rnd.Uniform(), 1.4f);
    const float fade = 1 - y / (h * 0.4f);
    p.SoftDisc({rnd.Range(0, static_cast<float>(w)), y}, rnd.Range(0.35f, 0.9f), 1.0f, Hex(255, 250, 236), fade * rnd.Range(0.2f, 0.8f));
  }
  PaintClouds(p, {h * 0.34f, h * 0.58f, 420, 0.18f, 0.6f, 0.2f, Hex(250, 150, 130), Hex(86, 60, 110), 0.0f, 1.0f, 0.75f, 152});

  // Far towers, pale in the haze of the sunset.
  std::vector<float> far(static_cast<std::size_t>(w), street);
  for (float x = -20; x < w; x += rnd.Range(14, 40)) {
    const float width = rnd.Range(16, 46), height = rnd.Range(30, 150) * (rnd.Chance(0.1f) ? 1.6f : 1.0f);
    // The towers overlap, and each column keeps the smallest y, that is the tallest roof. The
    // limits keep towers that start left of the photo or end right of it inside the vector.
    for (int i = std::max(0, static_cast<int>(x)); i < std::min(w, static_cast<int>(x + width)); ++i)
      far[i] = std::min(far[i], street - height);
  }
  PaintLand(p, far, static_cast<int>(street) + 1, [&](int x, int y, float depth) {
    // The hash is shared by cells of 3 by 4 pixels, and about 7 percent of them are lit. Leaving
    // out the first column and row of each cell separates the windows, which are 2 by 3 pixels.
    const bool window = Hash01(x / 3, y / 4, 153) > 0.93f && (x % 3) && (y % 4);
    const Rgb c = Lerp(Hex(112, 82, 128), Hex(96, 72, 116), Smoothstep(0.0f, 100.0f, depth));
    return window ? Lerp(c, Hex(255, 214, 150), 0.5f) : c;
  });

  // The city: blocks of glass and stone, windows lit at random, a tall tower with a spire.
  struct Block {
    float x, width, height;
  };
  std::vector<Block> blocks;
  for (float x = -30; x < w + 30;) {
    const float width = rnd.Range(44, 120);
    float height = rnd.Range(70, 300) * (0.75f + 0.5f * (Noise1(x / 300, 154) * 0.5f + 0.5f));
    blocks.push_back({x, width, height});
    // A step of at most the block's own width: neighbours touch or overlap, and no gap opens in
    // the skyline.
    x += width * rnd.Range(0.55f, 1.0f);
  }
  // At height 900 this is 450 high and passes the tower test, 405. The random blocks stay below
  // 300 * 1.25 = 375, so this one alone gets the spire and the beacon.
  blocks.push_back({w * 0.55f, 78, h * 0.5f});
  // Shorter blocks stand in front.
  std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.height > b.height; });
  for (const Block& b : blocks) {
    const float top = street - b.height;
    const bool tower = b.height > h * 0.45f;
    Path outline;
    if (tower) {
      outline.AddPolygon({{b.x, street}, {b.x, top + 40}, {b.x + b.width * 0.15f, top + 20}, {b.x + b.width * 0.15f, top},
                          {b.x + b.width * 0.85f, top}, {b.x + b.width * 0.85f, top + 20}, {b.x + b.width, top + 40}, {b.x + b.width, street}});
      outline.AddRect({b.x + b.width * 0.47f, top - 70, b.width * 0.06f, 72});
    } else if (rnd.Chance(0.3f)) {
      // A set-back upper floor.
      outline.AddRect({b.x, top + b.height * 0.2f, b.width, b.height * 0.8f + 1});
      // Reaches two rows into the floor below, so no seam of sky shows between the two rectangles.
      outline.AddRect({b.x + b.width * 0.15f, top, b.width * 0.7f, b.height * 0.2f + 2});
    } else {
      outline.AddRect({b.x, top, b.width, b.height + 1});
    }
    const Coverage cover = Cover(outline, w, h);
    const Rgb stones[] = {Hex(30, 30, 54), Hex(44, 40, 70), Hex(36, 44, 62), Hex(52, 42, 52), Hex(28, 38, 48)};
    const Rgb facade = stones[rnd.Below(5)] * rnd.Range(0.85f, 1.15f);
    const float litShare = rnd.Range(0.2f, 0.55f);
    // The spacing of the windows in pixels, not their number. With columns = 8 and rows = 12 a
    // window takes offsets 2 to 5 across and 3 to 9 down, 4 by 7 pixels, and the rest is wall.
    const int columns = static_cast<int>(rnd.Range(7, 11)), rows = static_cast<int>(rnd.Range(10, 14));
    const std::uint32_t seed = rnd.Next();
    const bool glass = rnd.Chance(0.3f);
    p.Fill(cover, 1.0f, [&](int x, int y) {
      const float fx = x - b.x, fy = y - top;
      // The side turned to the sunset catches its glow.
      Rgb c = facade * (1 + 0.25f * (1 - fy / (b.height + 1)));
      if (fx < 3) c = Lerp(c, Hex(170, 110, 120), 0.35f);
      // Glass mirrors what stands above the roof line, already painted there: the sky or a taller
      // block behind. The row index is kept from going above the photo.
      if (glass) c = Lerp(c, p.At(x, std::max(0, static_cast<int>(top) - 1 - static_cast<int>(fy * 0.3f))), 0.18f);
      const int column = static_cast<int>(fx) / columns, row = static_cast<int>(fy) / rows;
      const bool inWindow = static_cast<int>(fx) % columns >= 2 && static_cast<int>(fx) % columns < columns - 2 &&
                            static_cast<int>(fy) % rows >= 3 && static_cast<int>(fy) % rows < rows - 2 && fy > 8;
      if (inWindow) {
        // Hashed by the window's place in the grid and not by the pixel, so the whole window is
        // lit or dark in one tone.
        const float pick = Hash01(column, row, seed);
        if (pick < litShare) {
          const float hue = Hash01(column, row, seed + 1);
          const Rgb light = hue < 0.6f ? Hex(255, 206, 128) : hue < 0.9f ? Hex(255, 236, 186) : Hex(196, 220, 255);
          c = light * (0.75f + 0.3f * Hash01(column, row, seed + 2));
        } else {
          c = c * 1.25f;
        }
      }
      return c;
    });
    if (tower) {
      const Point beacon{b.x + b.width * 0.5f, top - 70};
      p.SoftDisc(beacon, 2.5f, 1.0f, Hex(255, 80, 60));
      p.Glow(beacon, 26, Hex(255, 60, 40), 0.6f);
    }
  }
  // The embankment with its street lamps.
  const int quay = static_cast<int>(street + h * 0.02f);
  p.ShadeRows(static_cast<int>(street), quay, [&](int x, int y, Rgb) {
    return Hex(22, 20, 34) * (0.9f + 0.2f * Noise(x / 6.0f, y / 2.0f, 155));
  });
  // The lamps are set before the river is shaded, so that their light is in the rows it mirrors.
  for (float x = 20; x < w; x += 64) {
    StrokeLine(p, Path().MoveTo({x, static_cast<float>(quay)}).LineTo({x, street - 14}), 1.5f, Hex(30, 28, 40));
    p.SoftDisc({x, street - 16}, 2.5f, 1.0f, Hex(255, 230, 170));
    p.Glow({x, street - 16}, 30, Hex(255, 190, 110), 0.55f);
  }
  // The river: the city upside down, stretched and broken by the current.
  const float span = h - quay;
  p.ShadeRows(quay, h, [&](int x, int y, Rgb) {
    const float d = y + 0.5f - quay;
    const float t = d / span;
    const float ripple = Noise(x / 30.0f, y / (1.2f + 4 * t), 156);
    const float sx = x + ripple * (2 + 8 * t);
    Rgb sum{};
    // Averages four rows, each further up, to smear the lights lengthwise: 2 rows apart at the
    // quay, 12 at the lower edge. Taking off h * 0.02 skips the embankment, so the top row of the
    // river (648 at height 900) reads 629.5, just above the street.
    for (int k = 0; k < 4; ++k) {
      const float sy = quay - d * 1.0f - (h * 0.02f) - k * (2 + 10 * t) + ripple * 6;
      sum = sum + p.Sample(sx, std::max(0.5f, sy));
    }
    const Rgb mirrored = sum * 0.25f;
    return Lerp(Hex(8, 12, 30), mirrored, 0.62f - 0.2f * t);
  });
  ApplyCameraFinish(p, {0.1f, 1.1f, 0.35f, 0.018f, 106});
  return p;
}

// Hot-air balloons over a valley ------------------------------------------------------

struct Balloon {
  float x, y, r;                 // centre and radius of the envelope's round top
  std::vector<Rgb> gores;        // colours of the panels, in turn
  Rgb band;                      // the band around its middle
  float haze;                    // how far the morning air veils it
};

Path EnvelopePath(const Balloon& b) {
  const float r = b.r;
  Path path;
  // Angles in degrees, y downwards: from the lower left over the top to 390, which is 30 degrees
  // below the right side. The arc ends at (0.866 r, 0.5 r) from the centre, where the curve down
  // to the mouth takes over; the last curve comes back to the mirrored point on the left.
  path.ArcTo({b.x, b.y}, r, 150, 390);
  const Point right{b.x + r * 0.866f, b.y + r * 0.5f};
  (void)right;
  path.CubicTo({b.x + r * 0.78f, b.y + r * 0.9f}, {b.x + r * 0.3f, b.y + r * 1.2f}, {b.x + r * 0.16f, b.y + r * 1.42f});
  path.LineTo({b.x - r * 0.16f, b.y + r * 1.42f});
  path.CubicTo({b.x - r * 0.3f, b.y + r * 1.2f}, {b.x - r * 0.78f, b.y + r * 0.9f}, {b.x - r * 0.866f, b.y + r * 0.5f});
  path.Close();
  return path;
}

void DrawBalloon(Photo& p, const Balloon& b, Rgb haze) {
  const int w = p.Width(), h = p.Height();
  const float r = b.r;
  const Coverage cover = Cover(EnvelopePath(b), w, h);
  // Each row's extent, for the panel under a pixel.
  std::vector<float> left(static_cast<std::size_t>(cover.mask.Height()), 0), right(left.size(), 0);
  for (int j = 0; j < cover.mask.Height(); ++j) {
    const float* row = cover.mask.Row(j);
    // First and last column that is more than half covered. A row without one leaves both at -1,
    // which makes an extent of a single pixel; the shading below takes half the width as at least
    // 1, so it doesn't divide by zero.
    int a = -1, z = -1;
    for (int i = 0; i < cover.mask.Width(); ++i)
      if (row[i] > 0.5f) {
        if (a < 0) a = i;
        z = i;
      }
    left[j] = cover.x + a;
    right[j] = cover.x + z + 1.0f;
  }
  // Lit by the low sun on the right.
  const float lx = 0.55f, ly = -0.25f, lz = 0.8f;
  // The colours go round the envelope twice or more: at least sixteen panels in all.
  const float gores = static_cast<float>(b.gores.size() * std::max<std::size_t>(2, (16 + b.gores.size() - 1) / b.gores.size()));
  p.Fill(cover, 1.0f, [&](int x, int y) {
    const int j = y - cover.y;
    const float mid = (left[j] + right[j]) * 0.5f, half = std::max(1.0f, (right[j] - left[j]) * 0.5f);
    const float u = Clamp((x + 0.5f - mid) / half, -0.999f, 0.999f);
    const float lon = std::asin(u);
    // Turns the place across the envelope into a panel number. The visible half shows half of all
    // the panels, and the arcsine crowds them towards the edges as on a real ball. With 16 panels,
    // u = 0.5 is 30 degrees, giving 5.33 and so panel 5. The panel total is a multiple of the
    // number of colours: two colours make 16, three or six make 18.
    const float panel = (lon / kPi + 0.5f) * gores * 0.5f;
    const int index = static_cast<int>(panel);
    const float seam = std::fabs(panel - std::round(panel));
    const float v = Clamp((y - b.y) / (r * 1.1f), -1.0f, 1.0f);
    const float ring = std::sqrt(std::max(0.0f, 1 - v * v));
    // Together with v this is a unit normal of a ball. Below 1.1 r under the centre v stays at 1,
    // so the normal points straight down and the tapering part gets no direct light, only the base
    // of 0.28.
    const float nx = u * ring, ny = v, nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
    const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    Rgb c = b.gores[static_cast<std::size_t>(index) % b.gores.size()];
    if (std::fabs(y - (b.y + r * 0.32f)) < r * 0.07f) c = b.band;
    // Seams between the panels, a soft sheen where the fabric faces the sun.
    const float sheen = std::pow(std::max(0.0f, nx * 0.35f + ny * -0.2f + nz * 0.9f), 12.0f) * 0.18f;
    c = c * ((0.28f + 0.85f * diffuse) * (1 - 0.3f * Smoothstep(0.05f, 0.0f, seam))) + Rgb{sheen, sheen, sheen};
    // The mouth is darker: the inside shows.
    c = c * (1 - 0.35f * Smoothstep(b.y + r * 1.2f, b.y + r * 1.42f, static_cast<float>(y)));
    // The haze comes last, over seams and sheen as well. Ropes and basket use the same share, so a
    // far balloon pales as a whole.
    return Lerp(c, haze, b.haze);
  });
  // Ropes, basket and the burner's frame below the mouth.
  const float neck = b.y + r * 1.42f, basketTop = neck + r * 0.24f;
  const Rgb rope = Lerp(Hex(60, 50, 44), haze, b.haze);
  for (float s : {-1.0f, 1.0f}) {
    StrokeLine(p, Path().MoveTo({b.x + s * r * 0.15f, neck}).LineTo({b.x + s * r * 0.09f, basketTop}),
               std::max(0.7f, r * 0.012f), rope);
  }
  const Coverage basket = Cover(Path().AddRoundedRect({b.x - r * 0.1f, basketTop, r * 0.2f, r * 0.15f}, r * 0.02f), w, h);
  p.Fill(basket, 1.0f, [&](int x, int y) {
    const float weave = 0.85f + 0.15f * std::sin(x * 1.3f) * std::sin(y * 1.3f);
    return Lerp(Hex(126, 86, 50) * weave * (x < b.x ? 1.05f : 0.8f), haze, b.haze);
  });
}

Photo DrawBalloons(int w, int h) {
  Photo p(w, h);
  const float horizon = std::round(h * 0.76f);
  PaintSky(p, {{0.0f, Hex(62, 122, 200)}, {0.35f, Hex(122, 170, 224)}, {0.62f, Hex(204, 214, 228)}, {0.76f, Hex(250, 222, 196)}}, 0, h);
  p.Glow({w * 0.85f, horizon - 40}, w * 0.9f, Hex(255, 196, 140), 0.4f);
  PaintClouds(p, {h * 0.04f, h * 0.42f, 380, 0.3f, 0.6f, 0.2f, Hex(255, 246, 240), Hex(190, 196, 216), 0.8f, 0.5f, 0.7f, 161});

  // The valley seen from above: rolling farmland with hedges and woods, morning mist in
  // the hollows, lit by the low sun on the right.
  const Rgb distance = Hex(214, 210, 214);
  const Terrain view{horizon, 1.2f, w * 1.0f, 3.4f, 90.0f, 420};
  auto valley = [](float X, float z) {
    return 1.1f * Fbm(X * 0.07f, z * 0.07f, 4, 166) + 0.2f * Fbm(X * 0.35f, z * 0.35f, 2, 167);
  };
  PaintTerrain(p, view, valley, [&](float X, float z, float height, float gx, float gz, int x, int y) {
    const float nl = std::sqrt(gx * gx + 1 + gz * gz);
    const float diffuse = std::max(0.0f, (-gx * 0.6f + 0.75f + gz * 0.1f) / nl);
    // Fields: each patch of the warped grid gets its own crop.
    // The field grid runs at an angle to the view, a little warped.
    const float gx0 = X * 0.8f + z * 0.6f, gz0 = z * 0.8f - X * 0.6f;
    // 0.8 and 0.6 are the cosine and sine of one angle, so the grid is turned without being
    // stretched. The noise then bends its lines a little.
    const float fx = gx0 * 1.3f + 0.35f * Noise(X * 0.4f, z * 0.4f, 168), fz = gz0 * 0.8f + 0.35f * Noise(z * 0.4f, X * 0.4f, 169);
    // floor and not a plain cast: the coordinates go below zero, and a cast would put both -0.3
    // and 0.3 into cell 0, making the fields there twice as wide.
    const int cx = static_cast<int>(std::floor(fx)), cz = static_cast<int>(std::floor(fz));
    const float crop = Hash01(cx, cz, 170);
    Rgb c = crop < 0.45f ? Hex(96, 136, 60) : crop < 0.7f ? Hex(128, 150, 70) : crop < 0.85f ? Hex(172, 160, 92) : Hex(70, 104, 52);
    // Hedges along the field edges, woods here and there.
    const float edge = std::min(std::min(fx - cx, 1 - (fx - cx)), std::min(fz - cz, 1 - (fz - cz)) * 1.6f);
    const float hedge = (1 - Smoothstep(0.0f, 0.03f, edge)) * (Hash01(cx, cz, 174) < 0.7f ? 1.0f : 0.0f);
    const float wood = Smoothstep(0.18f, 0.3f, Fbm(X * 0.25f + 7, z * 0.25f, 3, 171));
    // The stronger of hedge and wood counts, not their sum, so a hedge running through a wood
    // doesn't show as a darker line.
    c = Lerp(c, Hex(48, 74, 42), std::max(hedge * 0.6f, wood * (0.85f + 0.3f * Noise(x / 2.5f, y / 2.5f, 175))));
    c = c * ((0.45f + 0.7f * diffuse) * (0.92f + 0.08f * Noise(x / 3.0f, y / 3.0f, 172)));
    // Mist lies in the hollows and thickens with distance.
    const float mist = Smoothstep(0.0f, -0.45f, height) * (0.6f + 0.4f * Noise(X * 0.3f, z * 0.3f, 173));
    c = Lerp(c, Hex(238, 234, 230), Clamp(mist, 0.0f, 0.85f));
    return Lerp(c, distance, 1 - std::exp(-z * 0.045f));
  });

  const Rgb air = Hex(200, 212, 228);
  const std::vector<Balloon> balloons{
      {w * 0.16f, h * 0.2f, 24, {Hex(240, 190, 40), Hex(40, 110, 200)}, Hex(250, 250, 250), 0.45f},
      {w * 0.86f, h * 0.47f, 20, {Hex(220, 60, 120), Hex(250, 240, 230)}, Hex(60, 60, 160), 0.5f},
      {w * 0.6f, h * 0.63f, 28, {Hex(70, 170, 80), Hex(250, 220, 60)}, Hex(250, 250, 250), 0.4f},
      {w * 0.22f, h * 0.56f, 52, {Hex(230, 40, 40), Hex(250, 150, 30), Hex(250, 220, 50), Hex(60, 160, 70), Hex(40, 100, 200), Hex(120, 60, 170)}, Hex(250, 250, 250), 0.22f},
      {w * 0.8f, h * 0.2f, 74, {Hex(30, 80, 180), Hex(250, 250, 250)}, Hex(230, 40, 40), 0.15f},
      {w * 0.46f, h * 0.33f, 150, {Hex(220, 36, 30), Hex(250, 196, 30), Hex(240, 110, 20)}, Hex(30, 40, 110), 0.0f},
  };
  // Painted in the order of the list, so a later balloon covers an earlier one. The largest, with
  // no haze at all, comes last.
  for (const Balloon& b : balloons) DrawBalloon(p, b, air);
  ApplyCameraFinish(p, {0.08f, 1.08f, 0.25f, 0.011f, 107});
  return p;
}

}  // namespace

// The table of scenes, in the order of the album. It is built at the first call and lives until
// the program ends, so the reference stays valid; the language makes sure it is built once even if
// several threads ask for it together. Many lengths in the scenes are plain pixels, such as cloud
// scales, boulders and city blocks, so another size here changes the composition and not only the
// resolution.
const std::vector<SamplePhoto>& SamplePhotos() {
  static const std::vector<SamplePhoto> photos{
      {"sunset.jpg", "Sunset over the sea", 1200, 900, DrawSunset},
      {"mountain.jpg", "Snow on the mountains", 1200, 900, DrawMountains},
      {"poppies.jpg", "A field of poppies", 1200, 900, DrawPoppies},
      {"lake.jpg", "Morning at the forest lake", 1200, 900, DrawLake},
      {"beach.jpg", "Palms on the beach", 1200, 900, DrawBeach},
      {"city.jpg", "The city at dusk", 1200, 900, DrawCity},
      {"balloons.jpg", "Hot-air balloons", 900, 1200, DrawBalloons},
  };
  return photos;
}

}  // namespace assets
