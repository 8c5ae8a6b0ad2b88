#include "ops/Resample.h"

#include <limits>

#include "ops/GeometrySupport.h"
#include "ops/ScratchBlock.h"

namespace quill {
namespace {

constexpr double kPixelsPerMetrePerDpi = 39.37007874015747;
constexpr double kDpiPerPixelsPerMetre = 0.0254;
constexpr int kWhole = 8;  // weights are eighths

// Per output column (or row): the two source columns to mix and the weight of the first.
// When the weight is 8 the second equals the first, so a neighbour of weight 0 is never
// read and the last column and row stay inside the Image.
struct Taps {
  std::int32_t* first;
  std::int32_t* second;
  std::uint8_t* weight;
};

// Positions i x size / outSize, accumulated in extended precision as the program always
// did, so results match it to the last rounding.
void BuildTaps(std::int32_t size, std::int32_t outSize, const Taps& t) {
  const long double step = static_cast<long double>(size) / outSize;
  long double position = 0;
  for (std::int32_t i = 0; i < outSize; ++i, position += step) {
    std::int32_t p0 = static_cast<std::int32_t>(position);
    int w = kWhole;
    if (p0 < size - 1) {
      w = static_cast<int>(0.5L + kWhole * (p0 + 1 - position));
      if (w < 0) w = 0;
      if (w > kWhole) w = kWhole;
    } else {
      p0 = size - 1;
    }
    t.first[i] = p0;
    t.second[i] = w == kWhole ? p0 : p0 + 1;
    t.weight[i] = static_cast<std::uint8_t>(w);
  }
}

// min(trunc(i x size / outSize + 0.5), size - 1), exactly, in integers.
std::int32_t NearestTap(std::int32_t i, std::int32_t size, std::int32_t outSize) {
  const std::int64_t v = (2 * std::int64_t(i) * size + outSize) / (2 * std::int64_t(outSize));
  return v < size - 1 ? static_cast<std::int32_t>(v) : size - 1;
}

inline std::uint8_t Blend(int ax, int ay, int p00, int p10, int p01, int p11) {
  const int a = ax * ay;
  return static_cast<std::uint8_t>(
      (a * p00 + (8 * ay - a) * p10 + (8 * ax - a) * p01 + (64 - 8 * ax - 8 * ay + a) * p11 + 32) >> 6);
}

template <int Channels>
bool BlendRows(const ImageLock& in, const ImageLock& out, const Taps& cols, const Taps& rows) {
  const std::int32_t outWidth = out.width(), outHeight = out.height();
  for (std::int32_t j = 0; j < outHeight; ++j) {
    if (!ContinueGeometryRow(j, outHeight)) return false;
    const std::uint8_t* lower = in.rowFromBottom(rows.first[j]);
    const std::uint8_t* upper = in.rowFromBottom(rows.second[j]);
    const int ay = rows.weight[j];
    std::uint8_t* to = out.rowFromBottom(j);
    for (std::int32_t i = 0; i < outWidth; ++i, to += Channels) {
      const std::size_t x0 = std::size_t(cols.first[i]) * Channels;
      const std::size_t x1 = std::size_t(cols.second[i]) * Channels;
      const int ax = cols.weight[i];
      for (int ch = 0; ch < Channels; ++ch)
        to[ch] = Blend(ax, ay, lower[x0 + ch], lower[x1 + ch], upper[x0 + ch], upper[x1 + ch]);
    }
  }
  return true;
}

// columns: the source column of every output column.
bool NearestRows(const ImageLock& in, const ImageLock& out, int bits, std::int32_t* columns) {
  const std::int32_t width = in.width(), height = in.height();
  const std::int32_t outWidth = out.width(), outHeight = out.height();
  for (std::int32_t i = 0; i < outWidth; ++i) columns[i] = NearestTap(i, width, outWidth);
  for (std::int32_t j = 0; j < outHeight; ++j) {
    if (!ContinueGeometryRow(j, outHeight)) return false;
    const std::uint8_t* from = in.rowFromBottom(NearestTap(j, height, outHeight));
    std::uint8_t* to = out.rowFromBottom(j);
    for (std::int32_t i = 0; i < outWidth; ++i) PutPackedIndex(to, bits, i, PackedIndex(from, bits, columns[i]));
  }
  return true;
}

}  // namespace

std::int32_t DpiToPixelsPerMetre(int dotsPerInch) {
  if (dotsPerInch <= 0) return 0;
  const double v = 0.5 + dotsPerInch * kPixelsPerMetrePerDpi;
  if (v >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

int PixelsPerMetreToDpi(std::int32_t pixelsPerMetre) {
  return static_cast<int>(0.5 + pixelsPerMetre * kDpiPerPixelsPerMetre);
}

Image ResampleImage(const Image& source, std::int32_t width, std::int32_t height, int dotsPerInch) {
  if (!source || width <= 0 || height <= 0) return Image();
  ImageLock in(source);
  const int bits = GeometrySourceBits(in);
  if (!bits) return Image();
  Image result = NewImageLike(in, width, height);
  if (!result) return Image();
  ImageLock out(result);
  const std::int32_t ppm = DpiToPixelsPerMetre(dotsPerInch);
  out.setResolution(ppm, ppm);

  // Two source positions and a weight per output column and row.
  const std::size_t entry = 2 * sizeof(std::int32_t) + 1;
  ScratchBlock scratch((std::size_t(width) + std::size_t(height)) * entry);
  if (!scratch) return Image();
  bool done;
  const bool gray = bits == 8 && KindOfHeader(in.header()) == ImageKind::Gray8;
  if (bits == 24 || gray) {
    auto* base = scratch.as<std::uint8_t>();
    auto* ints = reinterpret_cast<std::int32_t*>(base);
    const Taps cols{ints, ints + width, base + 2 * sizeof(std::int32_t) * (std::size_t(width) + height)};
    const Taps rows{ints + 2 * std::size_t(width), ints + 2 * std::size_t(width) + height,
                    cols.weight + width};
    BuildTaps(in.width(), width, cols);
    BuildTaps(in.height(), height, rows);
    done = bits == 24 ? BlendRows<3>(in, out, cols, rows) : BlendRows<1>(in, out, cols, rows);
  } else {
    done = NearestRows(in, out, bits, scratch.as<std::int32_t>());
  }
  if (!done) return FinishGeometry(Image());
  return FinishGeometry(std::move(result));
}

}  // namespace quill
