/*
 * Scales a 24-bit Image to an exact pixel size by picking one source pixel for every destination
 * pixel, without averaging. The header is settled first, then the rows are filled from byte
 * offsets that are worked out once for all of them.
 */
#include "layout/PreviewResample.h"

#include <cstring>
#include <vector>

namespace quill {

Image PreviewResample(const Image& source, std::int32_t width, std::int32_t height) {
  if (!source || width <= 0 || height <= 0) return Image();
  ImageLock from(source);
  if (!from || from.bitsPerPixel() != 24 || from.width() <= 0 || from.height() <= 0) return Image();
  const std::int64_t sw = from.width(), sh = from.height();
  Image out = Image::Create(width, height, 24, 0);
  if (!out) return Image();
  ImageLock to(out);
  // Everything but the size and the picture's byte count comes from the source.
  std::memcpy(to.header() + bih::kPlanes, from.header() + bih::kPlanes, bih::kImageBytes - bih::kPlanes);
  std::memcpy(to.header() + bih::kXPelsPerMeter, from.header() + bih::kXPelsPerMeter,
              bih::kInfoHeaderSize - bih::kXPelsPerMeter);
  Put32(to.header() + bih::kColoursUsed, 0);
  Put32(to.header() + bih::kColoursImportant, 0);
  std::vector<std::uint32_t> column(static_cast<std::size_t>(width));
  // Byte offsets, 3 to a pixel: 10 source columns shown in 4 use columns 0, 2, 5 and 7, so offsets
  // 0, 6, 15 and 21.
  for (std::int32_t i = 0; i < width; ++i) column[i] = static_cast<std::uint32_t>(3 * (i * sw / width));
  for (std::int32_t j = 0; j < height; ++j) {
    const std::uint8_t* src = from.rowFromBottom(static_cast<std::int32_t>(j * sh / height));
    std::uint8_t* dst = to.rowFromBottom(j);
    for (std::int32_t i = 0; i < width; ++i, dst += 3) std::memcpy(dst, src + column[i], 3);
  }
  return out;
}

}  // namespace quill
