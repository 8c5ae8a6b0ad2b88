/*
 * Mirrors a picture by copying it into a new Image of the same layout, either whole rows in
 * reverse order or the pixels within each row. Both flips check the source, create the result,
 * then poll before each row. A cancelled run returns an empty Image, but still through
 * FinishGeometry.
 */
#include "ops/Flip.h"

#include <cstring>

#include "ops/GeometrySupport.h"

namespace quill {

Image FlipVertical(const Image& source) {
  if (!source) return Image();
  ImageLock in(source);
  if (!GeometrySourceBits(in)) return Image();
  const std::int32_t width = in.width(), height = in.height();
  Image result = NewImageLike(in, width, height);
  if (!result) return Image();
  ImageLock out(result);
  const std::uint32_t stride = in.stride();
  for (std::int32_t i = 0; i < height; ++i) {
    if (!ContinueGeometryRow(i, height)) return FinishGeometry(Image());
    // Width and depth are unchanged, so one stride serves both Images. With 3 rows, output row 0
    // takes source row 2.
    std::memcpy(out.rowFromBottom(i), in.rowFromBottom(height - 1 - i), stride);
  }
  return FinishGeometry(std::move(result));
}

Image FlipHorizontal(const Image& source) {
  if (!source) return Image();
  ImageLock in(source);
  const int bits = GeometrySourceBits(in);
  if (!bits) return Image();
  const std::int32_t width = in.width(), height = in.height();
  Image result = NewImageLike(in, width, height);
  if (!result) return Image();
  ImageLock out(result);
  for (std::int32_t y = 0; y < height; ++y) {
    if (!ContinueGeometryRow(y, height)) return FinishGeometry(Image());
    const std::uint8_t* from = in.rowFromBottom(y);
    std::uint8_t* to = out.rowFromBottom(y);
    switch (bits) {
      case 24:
        for (std::int32_t x = 0; x < width; ++x) {
          // Pixels change places but their three bytes keep their order; reversing the bytes would
          // swap red and blue.
          const std::uint8_t* p = from + 3 * std::size_t(width - 1 - x);
          to[3 * std::size_t(x)] = p[0];
          to[3 * std::size_t(x) + 1] = p[1];
          to[3 * std::size_t(x) + 2] = p[2];
        }
        break;
      case 8:
        for (std::int32_t x = 0; x < width; ++x) to[x] = from[width - 1 - x];
        break;
      default:
        // Goes pixel by pixel because a row may end inside a byte. In a 1-bit row of 10 pixels,
        // pixel 0 comes from pixel 9 in the second byte, and reversing whole bytes would pull
        // unused bits into the picture.
        for (std::int32_t x = 0; x < width; ++x)
          PutPackedIndex(to, bits, x, PackedIndex(from, bits, width - 1 - x));
        break;
    }
  }
  return FinishGeometry(std::move(result));
}

}  // namespace quill
