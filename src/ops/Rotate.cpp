/*
 * Turns an Image clockwise by whole degrees. RotateImage brings the angle within a turn and
 * chooses the path: quarter turns rearrange pixels exactly, 0 copies rows, and other angles walk
 * the output pixels and ask a Turn which source position each one came from. Positions outside the
 * source take the fill colour; inside, 24-bit and gray pixels are interpolated and table indices
 * are taken whole. The paths write into a zero-filled result from NewImageLike and, once their
 * rows have begun, end through FinishGeometry.
 */
#include "ops/Rotate.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "shell/ProcessState.h"

namespace quill {
namespace {

constexpr double kRadiansPerDegree = 0.0174532925;
constexpr double kUnitScale = 65536.0;  // 16.16 fixed point of the sine and cosine
constexpr std::int64_t kUnit = 65536;
constexpr std::int64_t kHalfUnit = 32768;
constexpr int kUnitShift = 16;
constexpr int kPositionShift = 17;  // source positions are in 1/131072 pixel
constexpr int kEighthShift = 14;    // position >> 14 & 7: the eighth of a pixel
constexpr int kFullTurn = 360;
constexpr int kMaxTableSum = 1000;

// Output rows handled together by the quarter turns: neighbouring output rows read
// neighbouring bytes of each source row, so a tile walks the source row by row.
constexpr std::int32_t kQuarterTile = 16;

int FixedCos(int angle) { return static_cast<int>(0.5 + kUnitScale * std::cos(angle * kRadiansPerDegree)); }
int FixedSin(int angle) { return static_cast<int>(0.5 + kUnitScale * std::sin(angle * kRadiansPerDegree)); }

// Copies pixel sx of a source row to pixel dx of a zero-filled output row.
template <int Bits>
inline void CopyPixel(const std::uint8_t* from, std::int32_t sx, std::uint8_t* to, std::int32_t dx) {
  if constexpr (Bits == 24) {
    const std::uint8_t* p = from + 3 * std::size_t(sx);
    std::uint8_t* q = to + 3 * std::size_t(dx);
    q[0] = p[0];
    q[1] = p[1];
    q[2] = p[2];
  } else if constexpr (Bits == 8) {
    to[dx] = from[sx];
  } else {
    PutPackedIndex(to, Bits, dx, PackedIndex(from, Bits, sx));
  }
}

// Rows of a locked Image by index from the bottom, without re-reading the header.
struct Rows {
  // Points into the locked block, so a Rows must not be used once its lock is gone.
  std::uint8_t* base;
  std::size_t stride;
  explicit Rows(const ImageLock& lock) : base(lock.pixels()), stride(lock.stride()) {}
  std::uint8_t* operator[](std::int32_t y) const { return base + std::size_t(y) * stride; }
};

// Output pixel (k, i) of a quarter turn of a width by height source, rows from the bottom.
template <int Angle>
inline void QuarterSource(std::int32_t width, std::int32_t height, std::int32_t k, std::int32_t i,
                          std::int32_t* sx, std::int32_t* sy) {
  // For a source 4 wide and 3 high turned by 90, output pixel (0, 0) reads sx = 3, sy = 0: the
  // lower right corner moves to the lower left, a clockwise turn.
  if constexpr (Angle == 90) {
    *sx = width - 1 - i;
    *sy = k;
  } else if constexpr (Angle == 180) {
    *sx = width - 1 - k;
    *sy = height - 1 - i;
  } else {
    *sx = i;
    *sy = height - 1 - k;
  }
}

template <int Bits, int Angle>
bool QuarterRows(const ImageLock& in, const ImageLock& out) {
  const std::int32_t width = in.width(), height = in.height();
  const std::int32_t outWidth = out.width(), outHeight = out.height();
  const Rows from(in), to(out);
  for (std::int32_t i0 = 0; i0 < outHeight; i0 += kQuarterTile) {
    const std::int32_t i1 = i0 + kQuarterTile < outHeight ? i0 + kQuarterTile : outHeight;
    // Esc is polled for all rows of the tile before its pixels are touched, since the loops below
    // go column by column and have no start of a row. That keeps one poll per output row.
    for (std::int32_t i = i0; i < i1; ++i)
      if (!ContinueGeometryRow(i, outHeight)) return false;
    for (std::int32_t k = 0; k < outWidth; ++k) {
      for (std::int32_t i = i0; i < i1; ++i) {
        std::int32_t sx, sy;
        QuarterSource<Angle>(width, height, k, i, &sx, &sy);
        CopyPixel<Bits>(from[sy], sx, to[i], k);
      }
    }
  }
  return true;
}

template <int Bits>
bool QuarterTurn(const ImageLock& in, const ImageLock& out, int angle) {
  switch (angle) {
    case 90: return QuarterRows<Bits, 90>(in, out);
    case 180: return QuarterRows<Bits, 180>(in, out);
    default: return QuarterRows<Bits, 270>(in, out);
  }
}

Image CopyRows(const ImageLock& in) {
  const std::int32_t height = in.height();
  Image result = NewImageLike(in, in.width(), height);
  if (!result) return Image();
  ImageLock out(result);
  const std::uint32_t stride = in.stride();
  for (std::int32_t y = 0; y < height; ++y) {
    if (!ContinueGeometryRow(y, height)) return FinishGeometry(Image());
    std::memcpy(out.rowFromBottom(y), in.rowFromBottom(y), stride);
  }
  return FinishGeometry(std::move(result));
}

// The general turn. Positions are in 1/131072 pixel and advance by 2c and 2s per output
// column; 64-bit arithmetic keeps the largest Images far from overflow.
struct Turn {
  std::int64_t c, s;
  std::int32_t width, height, outWidth, outHeight;
  std::int64_t rowStartX(std::int32_t j) const {
    // kUnit is half a pixel here. On the row where 2j equals outHeight the sine term vanishes, and
    // after outWidth / 2 columns the steps of 2c have used up -c x outWidth; what remains is
    // (width + 1) / 2 pixels, the source's middle plus half a pixel. Output and source thus share
    // their centre, and the added half makes a later truncation pick the nearest pixel.
    return kUnit * (width + 1) - c * outWidth - s * (2 * std::int64_t(j) - outHeight);
  }
  std::int64_t rowStartY(std::int32_t j) const {
    return kUnit * (height + 1) + c * (2 * std::int64_t(j) - outHeight) - s * outWidth;
  }
  bool outside(std::int64_t x, std::int64_t y) const {
    // The upper limit is the last position whose pixel still exists: at width 4 it is 524287, and
    // 524287 >> 17 = 3.
    return x < 0 || y < 0 || x > (std::int64_t(width) << kPositionShift) - 1 ||
           y > (std::int64_t(height) << kPositionShift) - 1;
  }
};

// Bilinear mix in eighths: weights sum to 64.
inline std::uint8_t Mix(int fx, int fy, int p00, int p10, int p01, int p11) {
  // Adding 32 rounds the division by 64 to the nearest integer: fx 4 and fy 0 with 100 and 201
  // give (3200 + 6432 + 32) >> 6 = 151.
  return static_cast<std::uint8_t>(((8 - fx) * (8 - fy) * p00 + fx * (8 - fy) * p10 +
                                    (8 - fx) * fy * p01 + fx * fy * p11 + 32) >> 6);
}

// 24-bit (channels 3) and gray (channels 1) sources: interpolated inside, the nearest
// pixel on the last row and column.
template <int Channels>
bool TurnInterpolated(const ImageLock& in, const ImageLock& out, const Turn& t,
                      const std::uint8_t (&fill)[3]) {
  const Rows from(in), rows(out);
  const std::size_t stride = from.stride;
  for (std::int32_t j = 0; j < t.outHeight; ++j) {
    if (!ContinueGeometryRow(j, t.outHeight)) return false;
    std::uint8_t* to = rows[j];
    std::int64_t x = t.rowStartX(j), y = t.rowStartY(j);
    for (std::int32_t k = 0; k < t.outWidth; ++k, x += 2 * t.c, y += 2 * t.s, to += Channels) {
      if (t.outside(x, y)) {
        for (int ch = 0; ch < Channels; ++ch) to[ch] = fill[ch];
        continue;
      }
      const std::int32_t x0 = static_cast<std::int32_t>(x >> kPositionShift);
      const std::int32_t y0 = static_cast<std::int32_t>(y >> kPositionShift);
      const std::uint8_t* p = from[y0] + std::size_t(x0) * Channels;
      // Interpolation reads one pixel to the right and one row up, which the last column and row
      // do not have.
      if (x0 < t.width - 1 && y0 < t.height - 1) {
        // Position 311296 is 2.375 pixels: >> 17 gives pixel 2, and >> 14 gives 19, whose low
        // three bits are 3, the three eighths.
        const int fx = static_cast<int>((x >> kEighthShift) & 7);
        const int fy = static_cast<int>((y >> kEighthShift) & 7);
        const std::uint8_t* above = p + stride;
        for (int ch = 0; ch < Channels; ++ch)
          to[ch] = Mix(fx, fy, p[ch], p[Channels + ch], above[ch], above[Channels + ch]);
      } else {
        for (int ch = 0; ch < Channels; ++ch) to[ch] = p[ch];
      }
    }
  }
  return true;
}

// Indices are never mixed, because the mean of entries 2 and 4 would be entry 3, which may be an
// unrelated colour.
bool TurnNearest(const ImageLock& in, const ImageLock& out, const Turn& t, int bits,
                 std::uint8_t fill) {
  const Rows from(in), rows(out);
  for (std::int32_t j = 0; j < t.outHeight; ++j) {
    if (!ContinueGeometryRow(j, t.outHeight)) return false;
    std::uint8_t* to = rows[j];
    std::int64_t x = t.rowStartX(j), y = t.rowStartY(j);
    for (std::int32_t k = 0; k < t.outWidth; ++k, x += 2 * t.c, y += 2 * t.s) {
      std::uint8_t v = fill;
      if (!t.outside(x, y)) {
        const std::int32_t x0 = static_cast<std::int32_t>(x >> kPositionShift);
        const std::int32_t y0 = static_cast<std::int32_t>(y >> kPositionShift);
        v = PackedIndex(from[y0], bits, x0);
      }
      PutPackedIndex(to, bits, k, v);
    }
  }
  return true;
}

}  // namespace

Image RotateQuarter(const Image& source, int angle, ImageRect* rect) {
  if (angle != 90 && angle != 180 && angle != 270) return Image();
  if (!source) return Image();
  ImageLock in(source);
  const int bits = GeometrySourceBits(in);
  if (!bits) return Image();
  const std::int32_t width = in.width(), height = in.height();
  const bool swap = angle != 180;
  const std::int32_t outWidth = swap ? height : width, outHeight = swap ? width : height;
  Image result = NewImageLike(in, outWidth, outHeight);
  if (!result) return Image();
  ImageLock out(result);
  bool done = false;
  switch (bits) {
    case 24: done = QuarterTurn<24>(in, out, angle); break;
    case 8: done = QuarterTurn<8>(in, out, angle); break;
    case 4: done = QuarterTurn<4>(in, out, angle); break;
    default: done = QuarterTurn<1>(in, out, angle); break;
  }
  if (!done) return FinishGeometry(Image());
  // Written only on success, so after Esc the caller's rectangle keeps its old value.
  if (rect) *rect = {0, 0, outWidth, outHeight};
  return FinishGeometry(std::move(result));
}

void RotatedSize(std::int32_t width, std::int32_t height, int angle, std::int32_t* newWidth,
                 std::int32_t* newHeight) {
  // Absolute values give the enclosing box in every quadrant. A source of 100 by 50 at 30 degrees
  // has c = 56756 and s = 32768, so the width is (5675600 + 1638400 + 32768) >> 16 = 112 and the
  // height 93.
  const std::int64_t c = std::llabs(FixedCos(angle)), s = std::llabs(FixedSin(angle));
  *newWidth = static_cast<std::int32_t>((width * c + height * s + kHalfUnit) >> kUnitShift);
  *newHeight = static_cast<std::int32_t>((width * s + height * c + kHalfUnit) >> kUnitShift);
}

std::uint8_t NearestColourIndex(const ImageLock& image, PaletteColour colour) {
  // For Gray8 the index is taken as the gray value, so no search is needed; red 100, green 50,
  // blue 20 gives 30 + 29.5 + 2.2 + 0.5, cut to 62.
  if (KindOfHeader(image.header()) == ImageKind::Gray8)
    return static_cast<std::uint8_t>(0.3 * colour.red + 0.59 * colour.green + 0.11 * colour.blue + 0.5);
  const std::uint32_t used = image.coloursUsed();
  const int entries = used < 256 ? static_cast<int>(used) : 256;
  // bestSum starts above the largest possible sum, 3 x 255 = 765, so the first entry is taken
  // whatever its distance. With no entries the answer is 0.
  int best = 0, bestSum = kMaxTableSum;
  for (int i = 0; i < entries; ++i) {
    const std::uint8_t* e = image.colour(i);
    const int sum = std::abs(e[2] - colour.red) + std::abs(e[1] - colour.green) + std::abs(e[0] - colour.blue);
    if (sum < bestSum) {
      bestSum = sum;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

std::uint8_t RotationFillIndex(const ImageLock& image, PaletteColour colour) {
  // In QuietMode a 1-bit Image is filled with index 0, whatever colour was asked for and whatever
  // its table holds.
  if (image.bitsPerPixel() == 1 && QuietMode) return 0;
  return NearestColourIndex(image, colour);
}

Image RotateImage(const Image& source, int angle, PaletteColour fill, ImageRect* rect) {
  // 450 becomes 90; the remainder keeps its sign, so -90 stays -90 and takes the general turn.
  const int a = angle % kFullTurn;
  if (a == 90 || a == 180 || a == 270) return RotateQuarter(source, a, rect);
  if (!source) return Image();
  ImageLock in(source);
  const int bits = GeometrySourceBits(in);
  if (!bits) return Image();
  const std::int32_t width = in.width(), height = in.height();
  if (a == 0) {
    Image copy = CopyRows(in);
    if (copy && rect) *rect = {0, 0, width, height};
    return copy;
  }
  Turn t{FixedCos(a), FixedSin(a), width, height, 0, 0};
  RotatedSize(width, height, a, &t.outWidth, &t.outHeight);
  Image result = NewImageLike(in, t.outWidth, t.outHeight);
  if (!result) return Image();
  ImageLock out(result);
  bool done;
  if (bits == 24) {
    // Blue, green, red is the byte order of a 24-bit pixel, and the fill is copied byte by byte.
    const std::uint8_t colour[3] = {fill.blue, fill.green, fill.red};
    done = TurnInterpolated<3>(in, out, t, colour);
  } else if (bits == 8 && KindOfHeader(in.header()) == ImageKind::Gray8) {
    const std::uint8_t index[3] = {RotationFillIndex(in, fill), 0, 0};
    done = TurnInterpolated<1>(in, out, t, index);
  } else {
    done = TurnNearest(in, out, t, bits, RotationFillIndex(in, fill));
  }
  if (!done) return FinishGeometry(Image());
  if (rect) *rect = {0, 0, t.outWidth, t.outHeight};
  return FinishGeometry(std::move(result));
}

}  // namespace quill
