/*
 * Gives a kind conversion what it needs around its own pixel loop. The locked source is first
 * measured against its block, then a new Image takes over its header fields and its colour table
 * is widened to 256 entries. The conversion's row loop then asks before a row whether to go on. No
 * state is kept between calls.
 */
#include "ops/ConversionSupport.h"

#include <cstring>

#include "shell/Helpers.h"

namespace quill {

ImageKind ConversionSourceKind(const ImageLock& source) {
  if (!source) return ImageKind::None;
  const std::size_t blockSize = source.blockSize();
  if (blockSize < bih::kInfoHeaderSize) return ImageKind::None;
  const std::uint8_t* h = source.header();
  if (Get32(h + bih::kSize) != bih::kInfoHeaderSize) return ImageKind::None;
  const std::int32_t width = source.width(), height = source.height();
  if (width <= 0 || height <= 0) return ImageKind::None;
  std::uint32_t stride = 0, imageBytes = 0;
  if (!CheckedImageBytes(source.bitsPerPixel(), static_cast<std::uint32_t>(width),
                         static_cast<std::uint32_t>(height), &stride, &imageBytes))
    return ImageKind::None;
  // Summed in 64 bits so that a huge claimed table cannot wrap to a small total. An 8-bit 10 x 10
  // source with 256 colours needs 40 + 1024 + 120 = 1184 bytes.
  const std::uint64_t needed =
      bih::kInfoHeaderSize + 4ull * source.coloursUsed() + std::uint64_t(imageBytes);
  if (needed > blockSize) return ImageKind::None;
  return KindOfHeader(h);
}

Image NewImageFromHeader(const ImageLock& source, int bitsPerPixel, int colours) {
  Image result = Image::Create(source.width(), source.height(), bitsPerPixel, colours);
  if (!result) return result;
  ImageLock out(result);
  std::uint8_t* h = out.header();
  // Saved first, because the copy below overwrites it with the source's size.
  const std::uint32_t imageBytes = Get32(h + bih::kImageBytes);
  std::memcpy(h, source.header(), bih::kInfoHeaderSize);
  Put16(h + bih::kBitCount, static_cast<std::uint16_t>(bitsPerPixel));
  Put32(h + bih::kColoursUsed, static_cast<std::uint32_t>(colours));
  Put32(h + bih::kImageBytes, imageBytes);
  return result;
}

void ReadColourTable(const ImageLock& source, PaletteColour (&table)[256]) {
  const std::uint32_t used = source.coloursUsed();
  // Compared while unsigned; a count above the int range would turn negative.
  const int entries = used < 256 ? static_cast<int>(used) : 256;
  for (int i = 0; i < 256; ++i) {
    if (i < entries) {
      const std::uint8_t* e = source.colour(i);
      table[i] = {e[2], e[1], e[0]};
    } else {
      table[i] = {0, 0, 0};
    }
  }
}

bool ContinueRow(std::int32_t row, std::int32_t height, Activity activity, int first, int span) {
  if (PollAbort(1)) return false;
  if (row % kProgressRowInterval == 0)
    ShowProgress(first + static_cast<int>(std::int64_t(row) * span / height), activity);
  return true;
}

}  // namespace quill
