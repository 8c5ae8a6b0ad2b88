/*
 * Builds, measures, classifies and copies packed bitmaps held in movable blocks. The field readers
 * pick their offsets by the size stored in the first four bytes, while KindOfHeader expects the
 * 40-byte form. A header pointer is good only while its block stays locked, so functions that take
 * a handle lock it, read and unlock before they return. Create and DuplicateImage hand back an
 * owning Image, empty on failure.
 */
#include "image/Image.h"

#include <cstring>
#include <limits>

#include "shell/Helpers.h"

namespace quill {
namespace {

MemoryBlocks& Blocks() { return *CurrentPlatform().blocks; }

bool IsCoreHeader(const std::uint8_t* header) { return Get32(header) == bch::kCoreHeaderSize; }

// The largest block the program ever asks for; keeps size arithmetic far from overflow
// on a 32-bit address space.
constexpr std::uint64_t kMaxImageBlock = 0x7FFF0000u;

}  // namespace

bool CheckedImageBytes(std::uint32_t bitsPerPixel, std::uint32_t width, std::uint32_t height,
                       std::uint32_t* stride, std::uint32_t* imageBytes) {
  // Worked in 64 bits so that the rounding cannot wrap. A 24-bit row of 5 pixels has 120 bits,
  // which round up to four 32-bit words, or 16 bytes.
  std::uint64_t s = ((std::uint64_t(bitsPerPixel) * width + 31) / 32) * 4;
  std::uint64_t total = s * height;
  // The row is tested first because total may have wrapped when s exceeds 32 bits; below that the
  // product fits in 64.
  if (s > std::numeric_limits<std::uint32_t>::max() || total > kMaxImageBlock) return false;
  if (stride) *stride = static_cast<std::uint32_t>(s);
  if (imageBytes) *imageBytes = static_cast<std::uint32_t>(total);
  return true;
}

std::uint16_t ImageBitCount(const std::uint8_t* header) {
  return IsCoreHeader(header) ? Get16(header + bch::kBitCount) : Get16(header + bih::kBitCount);
}

std::uint16_t ImageColourCount(const std::uint8_t* header) {
  const std::uint16_t bits = ImageBitCount(header);
  if (!IsCoreHeader(header) && bits <= 8) {
    // Zero here means a full table for the depth, so an 8-bit header with no count falls through
    // to 256.
    std::uint32_t used = Get32(header + bih::kColoursUsed);
    if (used != 0) return static_cast<std::uint16_t>(used);
  }
  switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

std::uint32_t ImageColourTableBytes(const std::uint8_t* header) {
  return ImageColourCount(header) * (IsCoreHeader(header) ? 3u : 4u);
}

std::uint8_t* ImagePixels(std::uint8_t* header) {
  // The stored header size leads to the table: 40 + 1024 for 256 colours, but 12 + 768 under a
  // core header with its 3-byte entries.
  return header + Get32(header) + ImageColourTableBytes(header);
}

const std::uint8_t* ImagePixels(const std::uint8_t* header) {
  return header + Get32(header) + ImageColourTableBytes(header);
}

std::int32_t ImageWidth(const std::uint8_t* header) {
  return IsCoreHeader(header) ? Get16(header + bch::kWidth)
                              : static_cast<std::int32_t>(Get32(header + bih::kWidth));
}

std::int32_t ImageHeight(const std::uint8_t* header) {
  return IsCoreHeader(header) ? Get16(header + bch::kHeight)
                              : static_cast<std::int32_t>(Get32(header + bih::kHeight));
}

ImageKind KindOfHeader(const std::uint8_t* header) {
  switch (Get16(header + bih::kBitCount)) {
    case 24: return ImageKind::Rgb24;
    case 4: return ImageKind::Indexed16;
    case 1: return ImageKind::BlackWhite1;
    case 8: break;
    default: return ImageKind::None;
  }
  // Gray needs a stated count of 256 as well as the ramp; a count of 0 gives Indexed256 without
  // reading the table. Each entry i must hold i in blue, green and red, and the reserved byte is
  // ignored.
  if (Get32(header + bih::kColoursUsed) != 256) return ImageKind::Indexed256;
  const std::uint8_t* table = header + bih::kInfoHeaderSize;
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* e = table + 4 * i;
    if (e[0] != i || e[1] != i || e[2] != i) return ImageKind::Indexed256;
  }
  return ImageKind::Gray8;
}

ImageKind ImageKindOf(BlockHandle image) {
  if (!image) return ImageKind::None;
  ImageLock lock(image);
  return KindOfHeader(lock.header());
}

bool IsGrayImage(BlockHandle image) { return ImageKindOf(image) == ImageKind::Gray8; }

Image Image::Create(std::int32_t width, std::int32_t height, int bitsPerPixel, int colours) {
  // Bad arguments give an empty Image silently, before the sizes turn unsigned; a picture that is
  // too large warns.
  if (width <= 0 || height <= 0 || colours < 0 || colours > 256) return Image();
  std::uint32_t stride = 0, imageBytes = 0;
  if (!CheckedImageBytes(bitsPerPixel, width, height, &stride, &imageBytes)) {
    ShowWarning(nullptr, 2004);
    return Image();
  }
  const std::size_t headerBytes = bih::kInfoHeaderSize + 4u * colours;
  BlockHandle block = AllocBlock(headerBytes + imageBytes);
  if (!block) return Image();
  auto* h = static_cast<std::uint8_t*>(Blocks().lock(block));
  // Fields not written here, such as compression, keep the zeros of the new block, and zero
  // compression means plain rows.
  Put32(h + bih::kSize, bih::kInfoHeaderSize);
  Put32(h + bih::kWidth, static_cast<std::uint32_t>(width));
  Put32(h + bih::kHeight, static_cast<std::uint32_t>(height));
  Put16(h + bih::kPlanes, 1);
  Put16(h + bih::kBitCount, static_cast<std::uint16_t>(bitsPerPixel));
  Put32(h + bih::kImageBytes, imageBytes);
  Put32(h + bih::kColoursUsed, static_cast<std::uint32_t>(colours));
  Blocks().unlock(block);
  return Image(block);
}

void Image::reset() {
  if (block_) Blocks().release(block_);
  // Cleared so that a second reset, or the destructor after it, frees nothing.
  block_ = nullptr;
}

ImageLock::ImageLock(BlockHandle block)
    : block_(block), base_(block ? static_cast<std::uint8_t*>(Blocks().lock(block)) : nullptr) {}

ImageLock::~ImageLock() {
  if (block_) Blocks().unlock(block_);
}

std::size_t ImageLock::blockSize() const { return block_ ? Blocks().size(block_) : 0; }

Image DuplicateImage(BlockHandle image) {
  if (!image) return Image();
  const std::size_t size = Blocks().size(image);
  // The copy is exactly as long as the source block: AllocBlock's spare bytes are
  // already part of the source's allocated length.
  BlockHandle copy = Blocks().allocate(size);
  if (!copy) {
    ShowWarning(nullptr, 2004);
    return Image();
  }
  void* to = Blocks().lock(copy);
  const void* from = Blocks().lock(image);
  std::memcpy(to, from, size);
  Blocks().unlock(image);
  Blocks().unlock(copy);
  return Image(copy);
}

std::uint32_t HeaderBytesOf(const Image& image) {
  if (!image) return 0;
  ImageLock lock(image);
  return lock.headerBytes();
}

int KindNameStringId(ImageKind kind) {
  // The enum values are part of the sum: Gray8 gives 2350 and BlackWhite1 2354, so renumbering the
  // kinds would mix up the names.
  return kind == ImageKind::None ? 0 : 2349 + static_cast<int>(kind);
}

int UntitledBaseStringId(ImageKind kind) {
  switch (kind) {
    case ImageKind::Gray8: return 164;
    case ImageKind::Rgb24: return 162;
    case ImageKind::Indexed256: return 161;
    case ImageKind::Indexed16: return 160;
    case ImageKind::BlackWhite1: return 163;
    default: return 0;
  }
}

}  // namespace quill
