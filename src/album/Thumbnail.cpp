/*
 * Converts pictures to and from data blocks of a bitmap header, an optional colour table and pixel
 * rows. ThumbnailSizeFor picks a size, ThumbnailBlobBytes tells how large the caller's buffer must
 * be, and SampleThumbnail fills it. DecodeAlbumBlob goes the other way, once AlbumBlobIsSound has
 * accepted the block. Both directions work out the row sizes with CheckedImageBytes before they
 * touch a pixel, and no state outlives a call.
 */
#include "album/Thumbnail.h"

#include <cstring>

#include "formats/ByteReader.h"

namespace quill {
namespace {

constexpr int kThumbnailBits = 24;
constexpr std::uint32_t kMaxTableEntries = 256;

// The short side of a picture scaled to 100 on its long side, rounded to nearest.
std::int32_t ShortSide(std::int64_t longSide, std::int64_t shortSide) {
  // Adding half the divisor first rounds to nearest: 400 x 300 gives (200 + 30000) / 400 = 75. The
  // 64-bit type keeps the product from overflowing.
  const std::int64_t side = (longSide / 2 + kThumbnailSide * shortSide) / longSide;
  // 1000 x 4 gives (500 + 400) / 1000 = 0, which would be an empty picture, so it becomes 1.
  return side < 1 ? 1 : static_cast<std::int32_t>(side);
}

// A picture's layout as the sampler needs it, checked against its block.
struct PictureLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int bits = 0;
  std::uint32_t colours = 0;
  std::uint32_t stride = 0;
  std::size_t pixelOffset = 0;
};

// Checks the picture's header against the size of its block, so that SampleThumbnail can index
// rows and table without further tests. The result is written only on success.
bool ReadPictureLayout(const ImageLock& lock, PictureLayout* out) {
  PictureLayout p;
  ByteReader r(lock.header(), lock.blockSize());
  const std::uint32_t headerSize = r.u32leAt(bih::kSize);
  p.width = static_cast<std::int32_t>(r.u32leAt(bih::kWidth));
  p.height = static_cast<std::int32_t>(r.u32leAt(bih::kHeight));
  p.bits = r.u16leAt(bih::kBitCount);
  p.colours = r.u32leAt(bih::kColoursUsed);
  if (!r.ok() || headerSize != bih::kInfoHeaderSize || p.width <= 0 || p.height <= 0) return false;
  if (p.bits != 1 && p.bits != 4 && p.bits != 8 && p.bits != 24) return false;
  if (p.colours > kMaxTableEntries) return false;
  std::uint32_t imageBytes = 0;
  if (!CheckedImageBytes(p.bits, p.width, p.height, &p.stride, &imageBytes)) return false;
  p.pixelOffset = bih::kInfoHeaderSize + 4u * p.colours;
  // The offset is compared first, so that the unsigned subtraction cannot wrap round to a huge
  // value.
  if (p.pixelOffset > lock.blockSize() || imageBytes > lock.blockSize() - p.pixelOffset)
    return false;
  *out = p;
  return true;
}

// Blue, green, red of source pixel (x, row) into to.
void SamplePixel(const std::uint8_t* base, const PictureLayout& p, std::int64_t x,
                 const std::uint8_t* row, std::uint8_t* to) {
  if (p.bits == 24) {
    std::memcpy(to, row + 3 * x, 3);
    return;
  }
  std::uint32_t index = 0;
  switch (p.bits) {
    case 8: index = row[x]; break;
    // Two pixels share a byte, the left one in the high half: x = 5 is the low half of byte 2.
    case 4: index = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4); break;
    // The leftmost pixel is the highest bit: x = 10 is byte 1 shifted right by 5.
    default: index = (row[x / 8] >> (7 - (x & 7))) & 1; break;
  }
  // Without this test an index past the table would fetch pixel bytes as a colour.
  if (index >= p.colours) {
    std::memset(to, 0, 3);
    return;
  }
  // Table entries are 4 bytes apart, but only the three colour bytes are copied.
  std::memcpy(to, base + bih::kInfoHeaderSize + 4 * index, 3);
}

}  // namespace

ThumbnailSize ThumbnailSizeFor(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return {};
  if (width <= kThumbnailSide && height <= kThumbnailSide) return {width, height};
  if (width >= height) return {kThumbnailSide, ShortSide(width, height)};
  return {ShortSide(height, width), kThumbnailSide};
}

std::uint32_t ThumbnailBlobBytes(ThumbnailSize size) {
  std::uint32_t pixelBytes = 0;
  if (size.width <= 0 || size.height <= 0 ||
      !CheckedImageBytes(kThumbnailBits, size.width, size.height, nullptr, &pixelBytes))
    return 0;
  return bih::kInfoHeaderSize + pixelBytes;
}

bool SampleThumbnail(const Image& picture, ThumbnailSize size, std::uint8_t* out,
                     std::size_t outBytes) {
  std::uint32_t rowBytes = 0, pixelBytes = 0;
  if (!picture || size.width <= 0 || size.height <= 0 ||
      !CheckedImageBytes(kThumbnailBits, size.width, size.height, &rowBytes, &pixelBytes) ||
      outBytes < bih::kInfoHeaderSize + std::size_t(pixelBytes))
    return false;
  ImageLock lock(picture);
  PictureLayout p;
  // The last check before the first write; a failure up to here leaves out as it was.
  if (!ReadPictureLayout(lock, &p)) return false;
  const std::uint8_t* base = lock.header();

  // Clearing sets the header fields not written below, such as compression and colour count, to 0,
  // and also the padding of each row: 75 pixels take 225 bytes of a 228-byte row.
  std::memset(out, 0, bih::kInfoHeaderSize + std::size_t(pixelBytes));
  Put32(out + bih::kSize, bih::kInfoHeaderSize);
  Put32(out + bih::kWidth, static_cast<std::uint32_t>(size.width));
  Put32(out + bih::kHeight, static_cast<std::uint32_t>(size.height));
  Put16(out + bih::kPlanes, 1);
  Put16(out + bih::kBitCount, kThumbnailBits);
  Put32(out + bih::kImageBytes, pixelBytes);
  std::memcpy(out + bih::kXPelsPerMeter, base + bih::kXPelsPerMeter, 4);
  std::memcpy(out + bih::kYPelsPerMeter, base + bih::kYPelsPerMeter, 4);

  std::uint8_t* pixels = out + bih::kInfoHeaderSize;
  for (std::int32_t y = 0; y < size.height; ++y) {
    // Since y stays below size.height, sy stays below p.height: with 300 source rows and 75
    // wanted, y = 74 reads row 296. Both sides count rows from the bottom, so nothing is flipped.
    const std::int64_t sy = std::int64_t(y) * p.height / size.height;
    const std::uint8_t* row = base + p.pixelOffset + std::size_t(sy) * p.stride;
    std::uint8_t* to = pixels + std::size_t(y) * rowBytes;
    for (std::int32_t x = 0; x < size.width; ++x) {
      const std::int64_t sx = std::int64_t(x) * p.width / size.width;
      SamplePixel(base, p, sx, row, to + 3 * x);
    }
  }
  return true;
}

bool AlbumBlobIsSound(const std::uint8_t* blob, std::size_t size) {
  ByteReader r(blob, size);
  const std::uint32_t headerSize = r.u32leAt(bih::kSize);
  const std::int32_t width = static_cast<std::int32_t>(r.u32leAt(bih::kWidth));
  const std::int32_t height = static_cast<std::int32_t>(r.u32leAt(bih::kHeight));
  const std::uint16_t bits = r.u16leAt(bih::kBitCount);
  const std::uint32_t compression = r.u32leAt(bih::kCompression);
  std::uint32_t colours = r.u32leAt(bih::kColoursUsed);
  if (!r.ok() || headerSize != bih::kInfoHeaderSize || width <= 0 || height <= 0 ||
      compression != 0)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
  // A count of 0 means the full table of the depth, 16 entries at 4 bits, and those bytes must be
  // counted in the size check below.
  if (bits <= 8 && colours == 0) colours = 1u << bits;
  // A 24-bit block may carry a table too; it is counted here and skipped when decoding.
  if (colours > kMaxTableEntries || (bits <= 8 && colours > (1u << bits))) return false;
  std::uint32_t imageBytes = 0;
  if (!CheckedImageBytes(bits, width, height, nullptr, &imageBytes)) return false;
  const std::size_t tableEnd = bih::kInfoHeaderSize + 4u * colours;
  return tableEnd <= size && imageBytes <= size - tableEnd;
}

Image DecodeAlbumBlob(const std::uint8_t* blob, std::size_t size) {
  if (!AlbumBlobIsSound(blob, size)) return Image();
  const std::int32_t width = static_cast<std::int32_t>(Get32(blob + bih::kWidth));
  const std::int32_t height = static_cast<std::int32_t>(Get32(blob + bih::kHeight));
  const int bits = Get16(blob + bih::kBitCount);
  std::uint32_t stored = Get32(blob + bih::kColoursUsed);
  // The same rule as in AlbumBlobIsSound; a different count here would move the start of the
  // pixels away from the place that was checked.
  if (bits <= 8 && stored == 0) stored = 1u << bits;
  // An indexed picture gets the full table of its depth, the entries the block lacks black,
  // so that every index its rows can hold names an entry; a 24-bit one drops a table.
  const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
  Image image = Image::Create(width, height, bits, static_cast<int>(colours));
  if (!image) return image;
  ImageLock lock(image);
  const std::uint8_t* from = blob + bih::kInfoHeaderSize;
  if (colours) std::memcpy(lock.header() + bih::kInfoHeaderSize, from, 4u * stored);
  const std::size_t pixelBytes = std::size_t(RowStride(bits, width)) * height;
  // The rows follow the table as stored, not the widened one: an 8-bit block with 10 colours has
  // them 40 bytes after its header, while the new Image has 1024 bytes of table.
  std::memcpy(lock.pixels(), from + 4u * stored, pixelBytes);
  // Eight bytes take both resolutions, which lie next to each other in the header.
  std::memcpy(lock.header() + bih::kXPelsPerMeter, blob + bih::kXPelsPerMeter, 8);
  return image;
}

}  // namespace quill
