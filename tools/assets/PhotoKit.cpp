/*
 * Paints pictures in floating-point RGB and converts them to 8-bit images. Hashed lattice
 * coordinates feed gradient noise, which the layered functions add up at rising frequencies, so
 * the same position and seed give the same value again; Random is a sequence that advances with
 * each draw. Paths become masks cut to their bounding box, with an offset, and can be softened
 * before they are blended in. Colours may leave 0..1 on the way, for example through grain, and
 * are clamped on export.
 */
#include "PhotoKit.h"

#include <algorithm>

namespace assets {
namespace {

// 72 dots per inch, the density cameras write.
constexpr std::int32_t kPhotoPixelsPerMetre = 2835;

// One multiply-and-shift round per coordinate: enough to pick a gradient direction.
inline std::uint32_t LatticeHash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343U ^ static_cast<std::uint32_t>(y) * 0xD8163841U ^
                    seed * 0xCB1AB31FU;
  h ^= h >> 15;
  h *= 0x2C1B3C6DU;
  h ^= h >> 12;
  h *= 0x297A2D39U;
  h ^= h >> 15;
  return h;
}

// Sixteen unit gradient directions, half a step off the axes.
struct Direction {
  float x, y;
};
constexpr Direction kDirections[16] = {
    {0.9807853f, 0.1950903f},
    {0.8314696f, 0.5555702f},
    {0.5555702f, 0.8314696f},
    {0.1950903f, 0.9807853f},
    {-0.1950903f, 0.9807853f},
    {-0.5555702f, 0.8314696f},
    {-0.8314696f, 0.5555702f},
    {-0.9807853f, 0.1950903f},
    {-0.9807853f, -0.1950903f},
    {-0.8314696f, -0.5555702f},
    {-0.5555702f, -0.8314696f},
    {-0.1950903f, -0.9807853f},
    {0.1950903f, -0.9807853f},
    {0.5555702f, -0.8314696f},
    {0.8314696f, -0.5555702f},
    {0.9807853f, -0.1950903f}};

// Slope and curvature are zero at 0 and 1, so neighbouring noise cells join without visible
// creases; Fade(0.5) is 0.5.
inline float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

inline float Corner(int ix, int iy, float dx, float dy, std::uint32_t seed) {
  // The top four bits pick one of the 16 directions; the dot product with the offset from the
  // corner is 0 at the corner itself.
  const Direction& d = kDirections[LatticeHash(ix, iy, seed) >> 28];
  return d.x * dx + d.y * dy;
}

// Box blur of radius r along one line of n values with the given stride, outside = 0.
void BoxLine(float* values, int n, std::ptrdiff_t stride, int r, std::vector<float>& scratch) {
  // Results go to scratch because the running sum still has to subtract original values after they
  // have been passed.
  scratch.assign(static_cast<std::size_t>(n), 0.0f);
  const float scale = 1.0f / (2 * r + 1);
  float sum = 0;
  for (int i = 0; i <= r && i < n; ++i) sum += values[i * stride];
  for (int i = 0; i < n; ++i) {
    scratch[i] = sum * scale;
    const int add = i + r + 1, drop = i - r;
    if (add < n) sum += values[add * stride];
    if (drop >= 0) sum -= values[drop * stride];
  }
  for (int i = 0; i < n; ++i) values[i * stride] = scratch[i];
}

}  // namespace

Rgb Ramp(const std::vector<RampStop>& stops, float t) {
  if (stops.empty()) return {};
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      const float u = span > 0 ? (t - stops[i - 1].at) / span : 1.0f;
      // The easing flattens the ramp at the stops: a quarter of the way along, the blend is only
      // 0.156.
      return Lerp(stops[i - 1].colour, stops[i].colour, u * u * (3 - 2 * u));
    }
  }
  return stops.back().colour;
}

std::uint32_t Random::Next() {
  // splitmix64
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// Keeps 24 bits, as many as a float holds exactly, so the result can reach 16777215/16777216 but
// never 1.
float Random::Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Hash01(int x, int y, std::uint32_t seed) {
  return static_cast<float>(LatticeHash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float Noise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float dx = x - fx, dy = y - fy;
  const float u = Fade(dx), v = Fade(dy);
  const float a = Corner(ix, iy, dx, dy, seed);
  const float b = Corner(ix + 1, iy, dx - 1, dy, seed);
  const float c = Corner(ix, iy + 1, dx, dy - 1, seed);
  const float d = Corner(ix + 1, iy + 1, dx - 1, dy - 1, seed);
  const float top = a + (b - a) * u, bottom = c + (d - c) * u;
  // Gradient noise peaks near 0.7; scaled to reach about 1.
  return (top + (bottom - top) * v) * 1.4f;
}

// A slice through the 2D noise between two lattice rows; at a whole y it would be 0 at each whole
// x.
float Noise1(float x, std::uint32_t seed) { return Noise(x, 0.37f, seed); }

// Octaves must be at least 1, since the sum is divided by the total weight. Three octaves weigh
// 0.5, 0.25 and 0.125, and dividing by 0.875 keeps the range of a single one.
float Fbm(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * Noise(x, y, seed + 7919U * o);
    total += weight;
    // Each octave turned a little, so the lattices never line up.
    const float nx = 1.6f * x - 1.2f * y, ny = 1.2f * x + 1.6f * y;
    // Both new coordinates are computed from the old pair before either is replaced; the map
    // doubles the frequency and turns by about 37 degrees.
    x = nx;
    y = ny;
    weight *= 0.5f;
  }
  return sum / total;
}

float Fbm1(float x, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * Noise1(x, seed + 7919U * o);
    total += weight;
    // Slightly off 2, so that whole x values do not stay on lattice columns from octave to octave.
    x *= 2.03f;
    weight *= 0.5f;
  }
  return sum / total;
}

float Ridged(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    // Turns the zero crossings of the noise into peaks of 1; squaring narrows them into ridges.
    const float n = 1 - std::fabs(Noise(x, y, seed + 104729U * o));
    sum += weight * n * n;
    total += weight;
    const float nx = 1.6f * x - 1.2f * y, ny = 1.2f * x + 1.6f * y;
    x = nx;
    y = ny;
    weight *= 0.5f;
  }
  return sum / total;
}

float Field::At(float x, float y) const {
  // Stops just short of the last sample so that i + 1 stays inside the grid: with 5 columns gx
  // ends at 3.999, giving i = 3.
  float gx = Clamp(x / step_, 0.0f, static_cast<float>(columns_ - 1) - 0.001f);
  float gy = Clamp(y / step_, 0.0f, static_cast<float>(rows_ - 1) - 0.001f);
  const int i = static_cast<int>(gx), j = static_cast<int>(gy);
  const float u = gx - i, v = gy - j;
  const float* r0 = &values_[static_cast<std::size_t>(j) * columns_ + i];
  const float* r1 = r0 + columns_;
  const float top = r0[0] + (r0[1] - r0[0]) * u, bottom = r1[0] + (r1[1] - r1[0]) * u;
  return top + (bottom - top) * v;
}

Coverage Cover(const Path& path, int width, int height, FillRule rule) {
  Coverage out;
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (const Polyline& line : path.Flatten(0.25)) {
    for (const Point& p : line.points) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  if (x0 > x1) return out;
  // The flattening for the box is coarse: a pixel of margin keeps the true curve inside.
  const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  // A shape from x = 10.4 to 20.2 gets left 9 and right 22, a mask 13 pixels wide.
  const int right = std::min(width, static_cast<int>(std::ceil(x1)) + 1);
  const int bottom = std::min(height, static_cast<int>(std::ceil(y1)) + 1);
  if (right <= left || bottom <= top) return out;
  out.x = left;
  out.y = top;
  // The path is moved so that the box's corner is the mask's origin; out.x and out.y keep the way
  // back.
  out.mask = Rasterize(path.Transformed(Affine::Translate(-left, -top)), right - left,
                       bottom - top, rule);
  return out;
}

Coverage Soften(const Coverage& coverage, int radius) {
  if (radius <= 0 || coverage.mask.Width() == 0) return coverage;
  // Three box passes come close to a Gaussian, and each spreads by radius, so radius 4 needs 12
  // more pixels on each side. The new origin can be negative.
  const int grow = 3 * radius;
  const int w = coverage.mask.Width() + 2 * grow, h = coverage.mask.Height() + 2 * grow;
  Coverage out;
  out.x = coverage.x - grow;
  out.y = coverage.y - grow;
  out.mask = Mask(w, h);
  for (int j = 0; j < coverage.mask.Height(); ++j)
    std::copy(coverage.mask.Row(j), coverage.mask.Row(j) + coverage.mask.Width(),
              out.mask.Row(j + grow) + grow);
  std::vector<float> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int j = 0; j < h; ++j) BoxLine(out.mask.Row(j), w, 1, radius, scratch);
    // Columns are walked with stride w, which relies on the mask's rows lying back to back.
    for (int i = 0; i < w; ++i) BoxLine(out.mask.Row(0) + i, h, w, radius, scratch);
  }
  return out;
}

Photo::Photo(int width, int height, Rgb fill)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

Rgb Photo::Sample(float x, float y) const {
  // Pixel centres lie at half coordinates, so Sample(0.5, 0.5) is exactly pixel (0, 0); points
  // beyond the outer centres take the border colour.
  x = Clamp(x - 0.5f, 0.0f, static_cast<float>(width_ - 1));
  y = Clamp(y - 0.5f, 0.0f, static_cast<float>(height_ - 1));
  // At the right border i stays one column back and u becomes 1: with width 4 and x clamped to 3,
  // i is 2 and the result is column 3.
  const int i = std::min(static_cast<int>(x), width_ - 2 < 0 ? 0 : width_ - 2);
  const int j = std::min(static_cast<int>(y), height_ - 2 < 0 ? 0 : height_ - 2);
  const int i1 = std::min(i + 1, width_ - 1), j1 = std::min(j + 1, height_ - 1);
  const float u = Clamp(x - i, 0.0f, 1.0f), v = Clamp(y - j, 0.0f, 1.0f);
  const Rgb top = Lerp(At(i, j), At(i1, j), u);
  const Rgb bottom = Lerp(At(i, j1), At(i1, j1), u);
  return Lerp(top, bottom, v);
}

void Photo::Fill(const Coverage& c, const Paint& paint, float opacity) {
  Fill(c, opacity, [&paint](int x, int y) {
    Rgba p = paint.At({x + 0.5, y + 0.5});
    // Paints are premultiplied; the stops these photos use are opaque.
    const float a = p.a > 0 ? p.a : 1.0f;
    // Undoes the premultiplication, since Rgb has no alpha to carry.
    return Rgb{p.r / a, p.g / a, p.b / a};
  });
}

void Photo::SoftDisc(Point centre, float radius, float feather, Rgb colour, float opacity) {
  feather = std::max(feather, 0.5f);
  const float reach = radius + feather;
  const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - reach)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(centre.x + reach)));
  const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - reach)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(centre.y + reach)));
  for (int y = y0; y <= y1; ++y) {
    Rgb* row = Row(y);
    const float dy = static_cast<float>(y + 0.5 - centre.y);
    for (int x = x0; x <= x1; ++x) {
      const float dx = static_cast<float>(x + 0.5 - centre.x);
      const float d = std::sqrt(dx * dx + dy * dy);
      // With radius 10 and feather 4 the disc is full up to 8, half at 10 and gone at 12.
      const float k = opacity * (1 - Smoothstep(radius - feather * 0.5f, radius + feather * 0.5f, d));
      if (k > 0) row[x] = Lerp(row[x], colour, k);
    }
  }
}

void Photo::Glow(Point centre, float radius, Rgb colour, float strength) {
  const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radius)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(centre.x + radius)));
  const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radius)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(centre.y + radius)));
  // The radius must be above 0. Squared distances avoid a square root; halfway out t is 0.75 and k
  // is 0.42 of strength.
  const float inv = 1.0f / (radius * radius);
  for (int y = y0; y <= y1; ++y) {
    Rgb* row = Row(y);
    const float dy = static_cast<float>(y + 0.5 - centre.y);
    for (int x = x0; x <= x1; ++x) {
      const float dx = static_cast<float>(x + 0.5 - centre.x);
      const float t = 1 - (dx * dx + dy * dy) * inv;
      if (t <= 0) continue;
      // Falls off like a lens's halo: bright in the middle, long soft tail.
      const float k = strength * t * t * t;
      row[x] = Screen(row[x], colour * k);
    }
  }
}

void ApplyCameraFinish(Photo& photo, const CameraFinish& finish) {
  const float cx = photo.Width() * 0.5f, cy = photo.Height() * 0.5f;
  const float inv = 1.0f / (cx * cx + cy * cy);
  photo.Shade([&](int x, int y, Rgb c) {
    // S-curve about the middle grey.
    auto curve = [&](float v) {
      v = Clamp(v, 0.0f, 1.0f);
      const float s = v * v * (3 - 2 * v);
      // Contrast 0 leaves v alone and 0.5 applies the full S-curve, which takes 0.25 to 0.156; 0,
      // 0.5 and 1 stay put either way.
      return v + (s - v) * finish.contrast * 2;
    };
    c = {curve(c.r), curve(c.g), curve(c.b)};
    const float l = Luma(c);
    c = Lerp(Rgb{l, l, l}, c, finish.saturation);
    const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
    const float r2 = (dx * dx + dy * dy) * inv;
    // r2 is 0 at the centre and 1 at the corners, where this gives 1 - vignette; at r2 = 0.5 the
    // loss is 0.35 of the vignette.
    const float dark = 1 - finish.vignette * (0.4f * r2 + 0.6f * r2 * r2);
    c = c * dark;
    // Grain: two uniforms make a soft bell; a little stronger in the shadows, as film has it,
    // with a faint colour of its own.
    const float n = Hash01(x, y, finish.seed) + Hash01(x, y, finish.seed + 1) - 1.0f;
    const float nc = Hash01(x, y, finish.seed + 2) - 0.5f;
    // The sum of two uniforms has a standard deviation of 0.41.
    const float amount = finish.grain * 2.45f * (1.3f - 0.6f * l);
    return Rgb{c.r + amount * (n + 0.25f * nc), c.g + amount * n, c.b + amount * (n - 0.25f * nc)};
  });
}

quill::Image PhotoToImage(const Photo& photo) {
  quill::Image image = quill::Image::Create(photo.Width(), photo.Height(), 24, 0);
  if (!image) return image;
  quill::ImageLock lock(image);
  lock.setResolution(kPhotoPixelsPerMetre, kPhotoPixelsPerMetre);
  for (int y = 0; y < photo.Height(); ++y) {
    const Rgb* src = photo.Row(y);
    std::uint8_t* row = lock.rowFromTop(y);
    for (int x = 0; x < photo.Width(); ++x) {
      // Bytes are stored blue first. Clamping comes before the cast because converting an
      // out-of-range float to a byte is undefined, and adding 0.5 rounds to nearest.
      row[3 * x + 0] = static_cast<std::uint8_t>(Clamp(src[x].b, 0, 1) * 255.0f + 0.5f);
      row[3 * x + 1] = static_cast<std::uint8_t>(Clamp(src[x].g, 0, 1) * 255.0f + 0.5f);
      row[3 * x + 2] = static_cast<std::uint8_t>(Clamp(src[x].r, 0, 1) * 255.0f + 0.5f);
    }
  }
  return image;
}

Rgba8Image PhotoToRgba8(const Photo& photo) {
  Rgba8Image out;
  out.width = photo.Width();
  out.height = photo.Height();
  // Rows are packed without padding, so p can run through the whole buffer without being reset per
  // row.
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  std::uint8_t* p = out.rgba.data();
  for (int y = 0; y < photo.Height(); ++y) {
    const Rgb* src = photo.Row(y);
    for (int x = 0; x < photo.Width(); ++x, p += 4) {
      p[0] = static_cast<std::uint8_t>(Clamp(src[x].r, 0, 1) * 255.0f + 0.5f);
      p[1] = static_cast<std::uint8_t>(Clamp(src[x].g, 0, 1) * 255.0f + 0.5f);
      p[2] = static_cast<std::uint8_t>(Clamp(src[x].b, 0, 1) * 255.0f + 0.5f);
      p[3] = 255;
    }
  }
  return out;
}

}  // namespace assets
