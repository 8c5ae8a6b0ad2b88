// The Image: a packed device-independent bitmap in one movable block (40-byte
// BITMAPINFOHEADER, colour table, bottom-up rows padded to 4 bytes). The block is handed
// to GDI, the clipboard and outside libraries as it stands, so its layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "shell/Platform.h"

namespace quill {

enum class ImageKind : int {
  None = 0,
  Gray8 = 1,
  Rgb24 = 2,
  Indexed256 = 3,
  Indexed16 = 4,
  BlackWhite1 = 5,
};

// Field offsets of the 40-byte information header.
namespace bih {
constexpr std::size_t kSize = 0, kWidth = 4, kHeight = 8, kPlanes = 12, kBitCount = 14,
                      kCompression = 16, kImageBytes = 20, kXPelsPerMeter = 24,
                      kYPelsPerMeter = 28, kColoursUsed = 32, kColoursImportant = 36;
constexpr std::uint32_t kInfoHeaderSize = 40;
}  // namespace bih

// Field offsets of the 12-byte OS/2 core header.
namespace bch {
constexpr std::size_t kSize = 0, kWidth = 4, kHeight = 6, kPlanes = 8, kBitCount = 10;
constexpr std::uint32_t kCoreHeaderSize = 12;
}  // namespace bch

// Little-endian access to header bytes.
inline std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Bytes of one padded row.
constexpr std::uint32_t RowStride(std::uint32_t bitsPerPixel, std::uint32_t width) {
  return ((bitsPerPixel * width + 31) / 32) * 4;
}
// The same with overflow checking, for sizes taken from files: false when the row or
// the whole picture (stride x height) would not fit in 32 bits.
bool CheckedImageBytes(std::uint32_t bitsPerPixel, std::uint32_t width, std::uint32_t height,
                       std::uint32_t* stride, std::uint32_t* imageBytes);

// Header helpers; each accepts the 40-byte header and the 12-byte core header.
std::uint16_t ImageColourCount(const std::uint8_t* header);
std::uint32_t ImageColourTableBytes(const std::uint8_t* header);
std::uint8_t* ImagePixels(std::uint8_t* header);
const std::uint8_t* ImagePixels(const std::uint8_t* header);
std::int32_t ImageWidth(const std::uint8_t* header);
std::int32_t ImageHeight(const std::uint8_t* header);
std::uint16_t ImageBitCount(const std::uint8_t* header);

// The kind of a locked 40-byte header with its colour table.
ImageKind KindOfHeader(const std::uint8_t* header);

// Owning handle of an Image block: move-only, frees its block.
class Image {
 public:
  Image() = default;
  explicit Image(BlockHandle adopt) : block_(adopt) {}
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  Image(Image&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  Image& operator=(Image&& other) noexcept {
    if (this != &other) {
      reset();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }
  ~Image() { reset(); }

  // A new Image with its header and a zero colour table and rows, through AllocBlock
  // (which warns when memory runs out). colours is the colour-table entry count (0 for
  // 24 bits). Empty when the size does not fit or memory runs out.
  static Image Create(std::int32_t width, std::int32_t height, int bitsPerPixel, int colours);

  BlockHandle handle() const { return block_; }
  // Gives up ownership (to GDI, the clipboard or another owner).
  BlockHandle release() { return std::exchange(block_, nullptr); }
  void reset();
  explicit operator bool() const { return block_ != nullptr; }

 private:
  BlockHandle block_ = nullptr;
};

// A lock on an Image block for the duration of a scope.
class ImageLock {
 public:
  explicit ImageLock(BlockHandle block);
  explicit ImageLock(const Image& image) : ImageLock(image.handle()) {}
  ImageLock(const ImageLock&) = delete;
  ImageLock& operator=(const ImageLock&) = delete;
  ~ImageLock();

  std::uint8_t* header() const { return base_; }
  explicit operator bool() const { return base_ != nullptr; }

  std::int32_t width() const { return static_cast<std::int32_t>(Get32(base_ + bih::kWidth)); }
  std::int32_t height() const { return static_cast<std::int32_t>(Get32(base_ + bih::kHeight)); }
  int bitsPerPixel() const { return Get16(base_ + bih::kBitCount); }
  std::uint32_t coloursUsed() const { return Get32(base_ + bih::kColoursUsed); }
  std::uint32_t stride() const { return RowStride(bitsPerPixel(), width()); }
  std::uint32_t headerBytes() const { return bih::kInfoHeaderSize + 4 * coloursUsed(); }
  // Colour entry i as blue, green, red, reserved.
  std::uint8_t* colour(int i) const { return base_ + bih::kInfoHeaderSize + 4 * i; }
  std::uint8_t* pixels() const { return base_ + headerBytes(); }
  // Rows are stored bottom-up: row 0 is the bottom row.
  std::uint8_t* rowFromBottom(std::int32_t y) const { return pixels() + std::size_t(y) * stride(); }
  std::uint8_t* rowFromTop(std::int32_t y) const { return rowFromBottom(height() - 1 - y); }
  std::int32_t xResolution() const { return static_cast<std::int32_t>(Get32(base_ + bih::kXPelsPerMeter)); }
  std::int32_t yResolution() const { return static_cast<std::int32_t>(Get32(base_ + bih::kYPelsPerMeter)); }
  void setResolution(std::int32_t x, std::int32_t y) const {
    Put32(base_ + bih::kXPelsPerMeter, static_cast<std::uint32_t>(x));
    Put32(base_ + bih::kYPelsPerMeter, static_cast<std::uint32_t>(y));
  }
  std::size_t blockSize() const;

 private:
  BlockHandle block_;
  std::uint8_t* base_;
};

ImageKind ImageKindOf(BlockHandle image);
inline ImageKind ImageKindOf(const Image& image) { return ImageKindOf(image.handle()); }
bool IsGrayImage(BlockHandle image);
inline bool IsGrayImage(const Image& image) { return IsGrayImage(image.handle()); }
// A byte-for-byte copy of the whole allocated block; empty for an empty source or when
// memory runs out.
Image DuplicateImage(BlockHandle image);
inline Image DuplicateImage(const Image& image) { return DuplicateImage(image.handle()); }

// HeaderBytes of an Image: 40 + 4 x colours used.
std::uint32_t HeaderBytesOf(const Image& image);

// Kind names (strings 2350 to 2354) and untitled base names (164, 162, 161, 160, 163).
int KindNameStringId(ImageKind kind);
int UntitledBaseStringId(ImageKind kind);

}  // namespace quill
