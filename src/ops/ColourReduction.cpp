#include "ops/ColourReduction.h"

#include <algorithm>
#include <cstdlib>

#include "ops/ConversionSupport.h"
#include "ops/MedianCut.h"
#include "ops/ScratchBlock.h"

namespace quill {
namespace {

constexpr int kPaletteTableEntries = 256;

// Progress of the two passes: counting 0 to 30 percent, mapping 55 to 100.
constexpr int kCountProgressSpan = 30;
constexpr int kMapProgressFirst = 55;
constexpr int kMapProgressSpan = 45;

// A dithered candidate is used only while it stays this close (per channel) beyond the
// distance of the nearest colour.
constexpr int kCandidateSlack = 16;

// The standard 8 x 8 ordered-dither (Bayer) threshold matrix, 0 to 63.
constexpr std::uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// The inverse map and the palette packed per entry, for the per-pixel loops.
struct Mapper {
  const std::uint8_t* inverse;
  std::uint8_t colour[kPaletteTableEntries][4];  // red, green, blue, unused

  Mapper(const std::uint8_t* inverseMap, const MedianCutPalette& palette) : inverse(inverseMap) {
    for (int i = 0; i < kPaletteTableEntries; ++i) {
      colour[i][0] = palette.red[i];
      colour[i][1] = palette.green[i];
      colour[i][2] = palette.blue[i];
      colour[i][3] = 0;
    }
  }
  int indexOf(int red, int green, int blue) const {
    return inverse[HistogramCell(ChannelLevel(red), ChannelLevel(green), ChannelLevel(blue))];
  }
  // The candidate stands when the undithered pixel is, in every channel, closer to it
  // than to the nearest colour plus the slack. Evaluated without branches: whether a
  // dithered candidate stands is close to random.
  bool accepts(const int (&pixel)[3], int nearest, int candidate) const {
    const std::uint8_t* n = colour[nearest];
    const std::uint8_t* c = colour[candidate];
    return (std::abs(pixel[0] - c[0]) < std::abs(pixel[0] - n[0]) + kCandidateSlack) &
           (std::abs(pixel[1] - c[1]) < std::abs(pixel[1] - n[1]) + kCandidateSlack) &
           (std::abs(pixel[2] - c[2]) < std::abs(pixel[2] - n[2]) + kCandidateSlack);
  }
};

int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

void MapNearest(const Mapper& map, const std::uint8_t* in, std::uint8_t* out, std::int32_t width) {
  for (std::int32_t x = 0; x < width; ++x, in += 3)
    out[x] = static_cast<std::uint8_t>(map.indexOf(in[2], in[1], in[0]));
}

// row counts from the bottom row, so the bottom-left pixel takes matrix value 0.
void MapOrdered(const Mapper& map, const std::uint8_t* in, std::uint8_t* out, std::int32_t width,
                std::int32_t row) {
  int offsets[8];
  for (int c = 0; c < 8; ++c) offsets[c] = (kBayer8[row & 7][c] - 31) / 2;
  for (std::int32_t x = 0; x < width; ++x, in += 3) {
    const int p[3] = {in[2], in[1], in[0]};
    const int nearest = map.indexOf(p[0], p[1], p[2]);
    const int d = offsets[x & 7];
    const int candidate = map.indexOf(ClampByte(p[0] + d), ClampByte(p[1] + d), ClampByte(p[2] + d));
    out[x] = static_cast<std::uint8_t>(map.accepts(p, nearest, candidate) ? candidate : nearest);
  }
}

// Error rows of the diffusion: three ints per column plus one column of zeros beyond the
// right edge, so the last pixel's above-right error reads 0.
std::size_t DiffusionRowInts(std::int32_t width) { return 3 * (std::size_t(width) + 1); }

// Floyd-Steinberg: 7/16 from the left, 1/16 above-left, 5/16 above, 3/16 above-right,
// truncated toward zero. errors holds the previous row's errors until a column is done,
// then this row's.
void MapDiffused(const Mapper& map, const std::uint8_t* in, std::uint8_t* out, std::int32_t width,
                 int* errors) {
  int left[3] = {0, 0, 0};
  int aboveLeft[3] = {0, 0, 0};
  for (std::int32_t x = 0; x < width; ++x, in += 3) {
    const int own[3] = {in[2], in[1], in[0]};
    int* above = errors + 3 * std::size_t(x);
    const int* aboveRight = above + 3;
    int diffused[3];
    for (int c = 0; c < 3; ++c)
      diffused[c] = ClampByte(own[c] + (7 * left[c] + aboveLeft[c] + 5 * above[c] + 3 * aboveRight[c]) / 16);
    const int nearest = map.indexOf(own[0], own[1], own[2]);
    int chosen = map.indexOf(diffused[0], diffused[1], diffused[2]);
    if (!map.accepts(own, nearest, chosen)) {
      chosen = nearest;
      for (int c = 0; c < 3; ++c) diffused[c] = own[c];
    }
    out[x] = static_cast<std::uint8_t>(chosen);
    const std::uint8_t* q = map.colour[chosen];
    for (int c = 0; c < 3; ++c) {
      const int error = diffused[c] - q[c];
      aboveLeft[c] = above[c];
      above[c] = error;
      left[c] = error;
    }
  }
}

}  // namespace

Image ReduceTo256Colours(const Image& source, DitherMode mode) {
  if (mode != DitherMode::None && mode != DitherMode::Ordered && mode != DitherMode::Diffusion)
    return Image();
  if (!source) return Image();
  ImageLock in(source);
  if (ConversionSourceKind(in) != ImageKind::Rgb24) return Image();
  const std::int32_t width = in.width(), height = in.height();

  // The result is allocated with room for a full table; the rows move up behind the
  // table once the number of colours is known.
  Image result = Image::Create(width, height, 8, kPaletteTableEntries);
  if (!result) return Image();
  // The histogram, then the byte inverse map made from it.
  ScratchBlock histogramBlock(sizeof(std::uint32_t) * kHistogramCells + kHistogramCells);
  if (!histogramBlock) return Image();
  std::uint32_t* histogram = histogramBlock.as<std::uint32_t>();
  std::uint8_t* inverse = reinterpret_cast<std::uint8_t*>(histogram + kHistogramCells);
  ScratchBlock errorBlock(mode == DitherMode::Diffusion ? sizeof(int) * DiffusionRowInts(width) : 0);
  if (mode == DitherMode::Diffusion && !errorBlock) return Image();

  for (std::int32_t y = 0; y < height; ++y) {
    if (!ContinueRow(y, height, Activity::Processing, 0, kCountProgressSpan)) {
      ShowProgress(100, Activity::Processing);
      return Image();
    }
    const std::uint8_t* p = in.rowFromBottom(y);
    for (std::int32_t x = 0; x < width; ++x, p += 3)
      ++histogram[HistogramCell(ChannelLevel(p[2]), ChannelLevel(p[1]), ChannelLevel(p[0]))];
  }

  MedianCutPalette palette;
  const int colours = MedianCut(histogram, &palette);
  // Every cell now holds a palette index below 256.
  for (int i = 0; i < kHistogramCells; ++i) inverse[i] = static_cast<std::uint8_t>(histogram[i]);

  ImageLock out(result);
  out.setResolution(in.xResolution(), in.yResolution());
  Put32(out.header() + bih::kColoursUsed, static_cast<std::uint32_t>(colours));
  for (int i = 0; i < colours; ++i) PutColour(out, i, palette.red[i], palette.green[i], palette.blue[i]);

  const Mapper map(inverse, palette);
  for (std::int32_t y = 0; y < height; ++y) {
    if (!ContinueRow(y, height, Activity::Processing, kMapProgressFirst, kMapProgressSpan)) {
      ShowProgress(100, Activity::Processing);
      return Image();
    }
    const std::uint8_t* from = in.rowFromBottom(y);
    std::uint8_t* to = out.rowFromBottom(y);
    switch (mode) {
      case DitherMode::None: MapNearest(map, from, to, width); break;
      case DitherMode::Ordered: MapOrdered(map, from, to, width, y); break;
      case DitherMode::Diffusion: MapDiffused(map, from, to, width, errorBlock.as<int>()); break;
    }
  }
  ShowProgress(100, Activity::Processing);
  return result;
}

}  // namespace quill
