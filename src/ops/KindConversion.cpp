/*
 * Builds each conversion on one pattern: lock the source, refuse kinds the conversion does not
 * take, create the result from the source's header, write the result's colour table where it has
 * one, then fill the rows from the bottom up. NextRow runs before each row; when it says no, the
 * function leaves through Abandon, otherwise through Finish, so both exits bring the progress
 * report to its end. ConvertForCommand picks the converter once ConversionAccepts has agreed.
 */
#include "ops/KindConversion.h"

#include <cstring>

#include "ops/ColourReduction.h"
#include "ops/ConversionSupport.h"
#include "ops/FixedPalette16.h"
#include "ops/Luminance.h"
#include "ops/ScratchBlock.h"
#include "shell/CommandIds.h"

namespace quill {
namespace {

constexpr int kFullProgress = 100;
constexpr int kBlackWhiteThreshold = 128;
constexpr int kChannelOnThreshold = 128;

bool IsPaletteKind(ImageKind kind) {
  return kind == ImageKind::Gray8 || kind == ImageKind::Indexed256 ||
         kind == ImageKind::Indexed16 || kind == ImageKind::BlackWhite1;
}

// Every row loop of the conversions: Esc once per row, "Converting" progress.
bool NextRow(std::int32_t row, std::int32_t height) {
  return ContinueRow(row, height, Activity::Converting, 0, kFullProgress);
}

Image Abandon() {
  ShowProgress(kFullProgress, Activity::Converting);
  return Image();
}

Image Finish(Image result) {
  ShowProgress(kFullProgress, Activity::Converting);
  return result;
}

// The gray value of every table entry (entries beyond the table are black).
void GrayOfEntries(const PaletteColour (&table)[256], std::uint8_t (&gray)[256]) {
  for (int i = 0; i < 256; ++i) {
    const int sum = Luminance().red[table[i].red] + Luminance().green[table[i].green] +
                    Luminance().blue[table[i].blue];
    gray[i] = static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
  }
}

// The heat table entry k: red rises first, then green, then blue.
std::uint8_t HeatChannel(int k, int start) {
  // The channel climbs by 3 per entry from its start and is held within 0 to 255. Entry 100 has
  // red 300, cut to 255, green 300 - 255 = 45, and blue 300 - 510, raised to 0.
  const int v = 3 * k - start;
  return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// n / 2^shift rounded to the nearest integer, halves away from zero, without a branch on
// the (unpredictable) sign: floor((n + half) / d) for n >= 0, floor((n + half - 1) / d)
// below, by arithmetic shifts.
static_assert((-1 >> 1) == -1, "right shifts of negative values must be arithmetic");
int RoundedShift(int n, int shift) {
  // With shift 4, 8 gives 16 >> 4 = 1 and -8 gives (-8 + 8 - 1) >> 4 = -1, so both signs round
  // alike. The shift must be at least 1, or half would be shifted by a negative count.
  const int half = 1 << (shift - 1);
  return (n + half - (n < 0 ? 1 : 0)) >> shift;
}
// Shift counts, not divisors: they match the weight sums 5 + 3 = 8 and 7 + 5 + 3 + 1 = 16.
constexpr int kEighths = 3, kSixteenths = 4;

}  // namespace

Image ConvertToRgb24(const Image& source) {
  if (!source) return Image();
  ImageLock in(source);
  const ImageKind kind = ConversionSourceKind(in);
  if (!IsPaletteKind(kind)) return Image();
  Image result = NewImageFromHeader(in, 24, 0);
  if (!result) return Image();
  ImageLock out(result);
  PaletteColour table[256];
  ReadColourTable(in, table);
  const std::int32_t width = in.width(), height = in.height();
  const int bits = in.bitsPerPixel();
  for (std::int32_t y = 0; y < height; ++y) {
    if (!NextRow(y, height)) return Abandon();
    std::uint8_t* to = out.rowFromBottom(y);
    ForEachRowColour(in.rowFromBottom(y), bits, width, table,
                     [to](std::int32_t x, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
                       std::uint8_t* p = to + 3 * std::size_t(x);
                       p[0] = b;
                       p[1] = g;
                       p[2] = r;
                     });
  }
  return Finish(std::move(result));
}

Image ConvertToGray(const Image& source) {
  if (!source) return Image();
  ImageLock in(source);
  const ImageKind kind = ConversionSourceKind(in);
  if (kind != ImageKind::Rgb24 && !IsPaletteKind(kind)) return Image();
  Image result = NewImageFromHeader(in, 8, 256);
  if (!result) return Image();
  ImageLock out(result);
  // Entry i is gray i, so a result byte is both the index and the gray value itself.
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    PutColour(out, i, v, v, v);
  }
  PaletteColour table[256];
  ReadColourTable(in, table);
  std::uint8_t gray[256];
  GrayOfEntries(table, gray);
  const std::int32_t width = in.width(), height = in.height();
  const int bits = in.bitsPerPixel();
  for (std::int32_t y = 0; y < height; ++y) {
    if (!NextRow(y, height)) return Abandon();
    const std::uint8_t* from = in.rowFromBottom(y);
    std::uint8_t* to = out.rowFromBottom(y);
    if (bits == 24) {
      for (std::int32_t x = 0; x < width; ++x, from += 3) to[x] = GrayValue(from[2], from[1], from[0]);
    } else {
      // Even a Gray8 source is translated through its table, so the result follows the table's
      // colours and not the raw bytes.
      for (std::int32_t x = 0; x < width; ++x) to[x] = gray[IndexAt(from, bits, x)];
    }
  }
  return Finish(std::move(result));
}

Image ConvertToBlackWhite(const Image& source) {
  if (!source) return Image();
  ImageLock in(source);
  const ImageKind kind = ConversionSourceKind(in);
  if (kind != ImageKind::Rgb24 && kind != ImageKind::Gray8 && kind != ImageKind::Indexed256 &&
      kind != ImageKind::Indexed16)
    return Image();
  Image result = NewImageFromHeader(in, 1, 2);
  if (!result) return Image();
  ImageLock out(result);
  // Index 0 is black and 1 is white, which lets the row loop write the white pixels alone.
  PutColour(out, 0, 0, 0, 0);
  PutColour(out, 1, 255, 255, 255);
  PaletteColour table[256];
  ReadColourTable(in, table);
  std::uint8_t gray[256];
  GrayOfEntries(table, gray);
  const std::int32_t width = in.width(), height = in.height();
  const int bits = in.bitsPerPixel();
  for (std::int32_t y = 0; y < height; ++y) {
    if (!NextRow(y, height)) return Abandon();
    const std::uint8_t* from = in.rowFromBottom(y);
    // The result rows are zero-filled, so only white bits are set; the unused bits of the
    // last byte stay 0.
    std::uint8_t* to = out.rowFromBottom(y);
    for (std::int32_t x = 0; x < width; ++x) {
      const int g = bits == 24 ? GrayValue(from[3 * x + 2], from[3 * x + 1], from[3 * x])
                               : gray[IndexAt(from, bits, x)];
      // A gray of exactly 128 is white. Pixel 10 lands in byte 10 >> 3 = 1 under the mask 0x80 >>
      // 2 = 0x20.
      if (g >= kBlackWhiteThreshold) to[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
    }
  }
  return Finish(std::move(result));
}

Image ConvertGrayToIndexed(const Image& source) {
  if (!source) return Image();
  ImageLock in(source);
  const ImageKind kind = ConversionSourceKind(in);
  if (kind != ImageKind::Gray8 && kind != ImageKind::Indexed256) return Image();
  Image result = NewImageFromHeader(in, 8, 256);
  if (!result) return Image();
  ImageLock out(result);
  for (int k = 0; k < 256; ++k) PutColour(out, k, HeatChannel(k, 0), HeatChannel(k, 255), HeatChannel(k, 510));
  const std::int32_t height = in.height();
  const std::uint32_t stride = in.stride();
  for (std::int32_t y = 0; y < height; ++y) {
    if (!NextRow(y, height)) return Abandon();
    // Whole rows go over unchanged, padding included; the copy relies on both Images having the
    // same width and depth and so the same stride.
    std::memcpy(out.rowFromBottom(y), in.rowFromBottom(y), stride);
  }
  return Finish(std::move(result));
}

Image ConvertTo16Colours(const Image& source) {
  if (!source) return Image();
  ImageLock in(source);
  const ImageKind kind = ConversionSourceKind(in);
  if (kind != ImageKind::Rgb24 && kind != ImageKind::Gray8 && kind != ImageKind::Indexed256)
    return Image();
  const std::int32_t width = in.width(), height = in.height();
  Image result = NewImageFromHeader(in, 4, 16);
  if (!result) return Image();
  // Per column the red, green and blue error of the previous row, replaced column by
  // column with this row's; one more column of zeros stands beyond the right edge.
  ScratchBlock errorBlock(3 * sizeof(int) * (std::size_t(width) + 1));
  if (!errorBlock) return Image();
  // Three ints per column. The last triple is read as the upper right neighbour of the final pixel
  // but never written, so it stays as it began.
  int* errors = errorBlock.as<int>();
  ImageLock out(result);
  for (int i = 0; i < 16; ++i)
    PutColour(out, i, kFixedPalette16[i].red, kFixedPalette16[i].green, kFixedPalette16[i].blue);
  PaletteColour table[256];
  ReadColourTable(in, table);
  const int bits = in.bitsPerPixel();
  for (std::int32_t y = 0; y < height; ++y) {
    if (!NextRow(y, height)) return Abandon();
    std::uint8_t* to = out.rowFromBottom(y);
    // Both restart at zero, so the error at one row's right end does not leak into the left end of
    // the next.
    int left[3] = {0, 0, 0};
    int aboveLeft[3] = {0, 0, 0};
    ForEachRowColour(in.rowFromBottom(y), bits, width, table,
                     [&](std::int32_t x, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
                       const int value[3] = {r, g, b};
                       int* above = errors + 3 * std::size_t(x);
                       const int* aboveRight = above + 3;
                       bool on[3];
                       for (int c = 0; c < 3; ++c) {
                         int share;
                         // The first row has only a left neighbour, which hands on its whole
                         // error. A value of 100 stays off with error 100; an equal neighbour then
                         // works with 200, turns on and leaves 200 - 255 = -55. At the left edge
                         // of later rows the weights 5 and 3 count as eighths, since the two left
                         // neighbours do not exist: errors 80 and 40 give 520 / 8 = 65.
                         if (y == 0)
                           share = left[c];
                         else if (x == 0)
                           share = RoundedShift(5 * above[c] + 3 * aboveRight[c], kEighths);
                         else
                           share = RoundedShift(7 * left[c] + 5 * above[c] + 3 * aboveRight[c] + aboveLeft[c],
                                                kSixteenths);
                         // Working values are not clamped.
                         const int working = value[c] + share;
                         on[c] = working >= kChannelOnThreshold;
                         const int error = on[c] ? working - 255 : working;
                         // The order matters: the previous row's error must be saved as the next
                         // pixel's upper left before this row's error takes its slot. The slots to
                         // the right still hold the previous row.
                         aboveLeft[c] = above[c];
                         above[c] = error;
                         left[c] = error;
                       }
                       const int index = FullIntensityIndex(on[0], on[1], on[2]);
                       // Even pixels take the high nibble, so pixel 5 goes to the low half of byte
                       // 2. The OR relies on the row being zero beforehand.
                       to[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? index : index << 4);
                     });
  }
  return Finish(std::move(result));
}

bool ConversionAccepts(int command, ImageKind kind) {
  // Refused first, because tests such as kind != Gray8 would otherwise let None through.
  if (kind == ImageKind::None) return false;
  switch (command) {
    case CMD_TO_BLACK_WHITE: return kind != ImageKind::BlackWhite1;
    case CMD_TO_GRAY: return kind != ImageKind::Gray8;
    case CMD_TO_16_COLOURS:
      return kind == ImageKind::Gray8 || kind == ImageKind::Rgb24 || kind == ImageKind::Indexed256;
    case CMD_TO_256_COLOURS: return kind == ImageKind::Gray8 || kind == ImageKind::Rgb24;
    case CMD_TO_RGB: return kind != ImageKind::Rgb24;
    default: return false;
  }
}

Image ConvertForCommand(int command, const Image& source) {
  if (!source) return Image();
  ImageKind kind;
  {
    // This lock lasts only for the check; the converters take their own.
    ImageLock in(source);
    kind = ConversionSourceKind(in);
  }
  if (!ConversionAccepts(command, kind)) return Image();
  switch (command) {
    case CMD_TO_BLACK_WHITE: return ConvertToBlackWhite(source);
    case CMD_TO_GRAY: return ConvertToGray(source);
    case CMD_TO_16_COLOURS: return ConvertTo16Colours(source);
    case CMD_TO_256_COLOURS:
      // Gray pixels keep their bytes and only gain another table, while 24-bit pixels need a
      // palette found for them.
      return kind == ImageKind::Gray8 ? ConvertGrayToIndexed(source)
                                      : ReduceTo256Colours(source, DitherMode::Ordered);
    case CMD_TO_RGB: return ConvertToRgb24(source);
    default: return Image();
  }
}

}  // namespace quill
