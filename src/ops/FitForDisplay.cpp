/*
 * Makes a reduced, gamma-corrected 24-bit copy of a picture by picking one source pixel per output
 * pixel. The output size is settled first, then a column map and a corrected colour table are
 * prepared, so the pixel loop is left with plain lookups. Rows are polled for cancelling, and both
 * ways out of the loop go through FinishGeometry.
 */
#include "ops/FitForDisplay.h"

#include <cstring>

#include "ops/GeometrySupport.h"
#include "ops/ScratchBlock.h"

namespace quill {
namespace {
// Places of the channels in the gamma tables, red first, while pixel and table bytes are stored
// blue first.
constexpr int kRed = 0, kGreen = 1, kBlue = 2;
}  // namespace

bool FitSize(std::int32_t width, std::int32_t height, std::int32_t boxWidth, std::int32_t boxHeight,
             std::int32_t* fitWidth, std::int32_t* fitHeight) {
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return false;
  std::int32_t w = boxWidth < width ? boxWidth : width;
  std::int32_t h = boxHeight < height ? boxHeight : height;
  // Compares the two aspect ratios by cross-multiplying, in 64 bits to avoid overflow. For 4000 x
  // 3000 in an 800 x 800 box, 4000 x 800 is not below 3000 x 800, so the width stays 800 and the
  // height becomes 3000 x 800 / 4000 = 600.
  if (std::int64_t(width) * h < std::int64_t(height) * w)
    w = static_cast<std::int32_t>(std::int64_t(width) * h / height);
  else
    h = static_cast<std::int32_t>(std::int64_t(height) * w / width);
  // A very long, thin picture would round its short side to nothing.
  *fitWidth = w > 0 ? w : 1;
  *fitHeight = h > 0 ? h : 1;
  return true;
}

Image FitImageForDisplay(const Image& source, std::int32_t boxWidth, std::int32_t boxHeight,
                         const GammaTables& gamma) {
  if (!source) return Image();
  ImageLock in(source);
  const int bits = GeometrySourceBits(in);
  if (!bits) return Image();
  const std::int32_t width = in.width(), height = in.height();
  std::int32_t outWidth = 0, outHeight = 0;
  if (!FitSize(width, height, boxWidth, boxHeight, &outWidth, &outHeight)) return Image();

  Image result = Image::Create(outWidth, outHeight, 24, 0);
  if (!result) return Image();
  ScratchBlock columnBlock(sizeof(std::int32_t) * std::size_t(outWidth));
  if (!columnBlock) return Image();
  std::int32_t* columns = columnBlock.as<std::int32_t>();
  // Source column for each output column, worked out once for all rows. From 1000 to 400 pixels
  // the map starts 0, 2, 5, 7 and ends at 997, so it stays below the source width.
  for (std::int32_t x = 0; x < outWidth; ++x)
    columns[x] = static_cast<std::int32_t>(std::int64_t(x) * width / outWidth);

  ImageLock out(result);
  std::uint8_t* h = out.header();
  // The new size must survive the header copy, which brings in the source's value.
  const std::uint32_t imageBytes = Get32(h + bih::kImageBytes);
  std::memcpy(h, in.header(), bih::kInfoHeaderSize);
  Put32(h + bih::kWidth, static_cast<std::uint32_t>(outWidth));
  Put32(h + bih::kHeight, static_cast<std::uint32_t>(outHeight));
  Put16(h + bih::kBitCount, 24);
  Put32(h + bih::kColoursUsed, 0);
  Put32(h + bih::kImageBytes, imageBytes);

  // The source table already passed through the gamma tables, blue, green, red; entries
  // beyond the table read as black.
  std::uint8_t table[256][3];
  const std::uint32_t used = in.coloursUsed();
  for (int i = 0; i < 256; ++i) {
    // The cast is in range because GeometrySourceBits refuses more than 256 colours.
    const std::uint8_t* e = i < static_cast<int>(used) ? in.colour(i) : nullptr;
    table[i][0] = gamma.channel[kBlue][e ? e[0] : 0];
    table[i][1] = gamma.channel[kGreen][e ? e[1] : 0];
    table[i][2] = gamma.channel[kRed][e ? e[2] : 0];
  }
  const auto& red = gamma.channel[kRed];
  const auto& green = gamma.channel[kGreen];
  const auto& blue = gamma.channel[kBlue];
  for (std::int32_t y = 0; y < outHeight; ++y) {
    if (!ContinueGeometryRow(y, outHeight)) return FinishGeometry(Image());
    // Both rows are counted from the bottom, so the picture keeps its orientation.
    const std::uint8_t* from = in.rowFromBottom(static_cast<std::int32_t>(std::int64_t(y) * height / outHeight));
    std::uint8_t* to = out.rowFromBottom(y);
    for (std::int32_t x = 0; x < outWidth; ++x, to += 3) {
      if (bits == 24) {
        const std::uint8_t* p = from + 3 * std::size_t(columns[x]);
        to[0] = blue[p[0]];
        to[1] = green[p[1]];
        to[2] = red[p[2]];
      } else {
        const std::uint8_t* c = table[PackedIndex(from, bits, columns[x])];
        to[0] = c[0];
        to[1] = c[1];
        to[2] = c[2];
      }
    }
  }
  return FinishGeometry(std::move(result));
}

}  // namespace quill
