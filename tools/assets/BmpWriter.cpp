/*
 * Turns an 8-bit RGBA picture into the bytes of a bottom-up 24-bit bitmap in memory, flattening it
 * onto a background colour, and can hand those bytes to the file helper.
 */
#include "BmpWriter.h"

#include "FileOutput.h"
#include "formats/ByteReader.h"

namespace assets {

std::vector<std::uint8_t> EncodeBmp24(const Rgba8Image& image, Rgba background) {
  using namespace bmpfile;
  // An empty result marks a picture that cannot be encoded.
  if (image.width < 1 || image.height < 1) return {};
  // Rows take a multiple of four bytes: a width of 5 needs 15, and (15 + 3) & ~3 gives 16.
  std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t(3);
  std::size_t pixelBytes = stride * image.height;
  std::size_t offset = kFileHeaderSize + kInfoHeaderSize;
  if (pixelBytes > 0x7FFFFFFF - offset) return {};

  quill::ByteWriter out(offset + pixelBytes);
  out.u8('B');
  out.u8('M');
  out.u32le(static_cast<std::uint32_t>(offset + pixelBytes));
  out.u32le(0);  // reserved
  out.u32le(static_cast<std::uint32_t>(offset));
  out.u32le(kInfoHeaderSize);
  out.u32le(static_cast<std::uint32_t>(image.width));
  out.u32le(static_cast<std::uint32_t>(image.height));  // positive: rows bottom-up
  out.u16le(1);
  out.u16le(24);
  out.u32le(0);  // uncompressed
  out.u32le(static_cast<std::uint32_t>(pixelBytes));
  out.u32le(kPixelsPerMetre);
  out.u32le(kPixelsPerMetre);
  out.u32le(0);
  out.u32le(0);
  const float bg[3] = {background.r, background.g, background.b};
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      float a = p[3] / 255.0f;
      std::uint8_t c[3];
      // The pixel is straight alpha, so it is weighted here; the background's own alpha is
      // ignored.
      for (int i = 0; i < 3; ++i) c[i] = ToByte(p[i] / 255.0f * a + bg[i] * (1 - a));
      // The format stores blue first.
      out.u8(c[2]);
      out.u8(c[1]);
      out.u8(c[0]);
    }
    out.fill(stride - static_cast<std::size_t>(image.width) * 3);  // rows padded to 4 bytes
  }
  return out.take();
}

bool WriteBmp24(const std::string& path, const Rgba8Image& image, Rgba background) {
  return WriteFileBytes(path, EncodeBmp24(image, background));
}

}  // namespace assets
