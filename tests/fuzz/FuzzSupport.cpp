/*
 * Gives the fuzz targets a platform that needs no user and caps each block, and checks that end
 * the process when a reader's result breaks a rule. A target installs the platform first, reads
 * its input, then passes a successful result to CheckImage before the round-trip and pixel
 * comparisons, which lock the Images and compare their bytes directly.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formats/Bmp.h"
#include "formats/FileIO.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill::fuzz {
namespace {

class CappedBlocks final : public MemoryBlocks {
 public:
  BlockHandle allocate(std::size_t bytes) override {
    return bytes > kFuzzBlockLimit ? nullptr : HeapBlocks().allocate(bytes);
  }
  void* lock(BlockHandle b) override { return HeapBlocks().lock(b); }
  void unlock(BlockHandle b) override { HeapBlocks().unlock(b); }
  void release(BlockHandle b) override { HeapBlocks().release(b); }
  std::size_t size(BlockHandle b) override { return HeapBlocks().size(b); }
};

class SilentMessages final : public UserMessages {
 public:
  Answer show(OwnerWindow, const std::string&, const std::string&, MessageIcon,
              MessageButtons buttons) override {
    // Button sets other than Ok are answered Yes, so a question takes its affirmative path without
    // waiting.
    return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Yes;
  }
};

// The leftmost pixel sits in the high bits. At 4 bits, x = 3 is the low half of row[1]; at 1 bit,
// x = 10 is bit 5 of row[1]. Any other depth is treated as 1 bit, so callers must pass 1, 4 or 8.
int IndexAt(const std::uint8_t* row, int x, int bits) {
  switch (bits) {
    case 8: return row[x];
    case 4: return (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
    default: return (row[x / 8] >> (7 - (x & 7))) & 1;
  }
}

}  // namespace

void InstallFuzzPlatform() {
  static bool installed = false;
  if (installed) return;
  // Static, so that the pointers handed to InstallPlatform stay valid after this call returns.
  static CappedBlocks blocks;
  static SilentMessages messages;
  InstallPlatform({&blocks, nullptr, &messages});
  installed = true;
}

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void CheckImage(const ReadResult& r) {
  Require(r.ok() && r.image, "success without an Image");
  ImageLock lock(r.image);
  const int bits = lock.bitsPerPixel();
  Require(bits == 1 || bits == 4 || bits == 8 || bits == 24, "depth of the Image");
  Require(Get32(lock.header() + bih::kSize) == bih::kInfoHeaderSize, "header size field");
  Require(Get32(lock.header() + bih::kCompression) == 0, "compression field");
  Require(lock.width() == r.width && lock.height() == r.height, "reported size");
  Require(r.width > 0 && r.height > 0, "positive size");
  Require(lock.headerBytes() == r.headerBytes, "reported HeaderBytes");
  const std::uint32_t colours = lock.coloursUsed();
  // A 24-bit Image must have no table; at 4 bits, 1 to 16 entries are accepted.
  Require(bits == 24 ? colours == 0 : colours >= 1 && colours <= (1u << bits), "table size");
  // Widened before multiplying, so the product cannot wrap at 32 bits and hide an oversized
  // picture.
  const std::uint64_t rows = std::uint64_t(lock.stride()) * std::uint32_t(lock.height());
  Require(Get32(lock.header() + bih::kImageBytes) == rows, "image-bytes field");
  Require(lock.blockSize() >= r.headerBytes + rows, "rows inside the block");
  if (bits == 24) return;
  for (int y = 0; y < r.height; ++y) {
    const std::uint8_t* row = lock.rowFromBottom(y);
    for (int x = 0; x < r.width; ++x)
      Require(std::uint32_t(IndexAt(row, x, bits)) < colours, "index inside the table");
  }
}

void CheckBmpRoundTrip(const ReadResult& r) {
  MemoryFile file;
  Require(WriteBmpTo(r.image, file) == kWriteOk, "writing the Image");
  const std::vector<std::uint8_t>& bytes = file.contents();
  ReadResult back = ReadBmpBytes(bytes.data(), bytes.size());
  Require(back.ok(), "reading the written file");
  ImageLock a(r.image), b(back.image);
  // Spans the header, the colour table and the rows with their padding, so unused bytes must
  // survive too.
  const std::size_t n = r.headerBytes + std::size_t(a.stride()) * a.height();
  Require(back.headerBytes == r.headerBytes, "HeaderBytes after the round trip");
  Require(std::memcmp(a.header(), b.header(), n) == 0, "block after the round trip");
}

void CheckSamePixels(const Image& a, const Image& b, const char* what) {
  Require(a && b, what);
  ImageLock la(a), lb(b);
  Require(la.width() == lb.width() && la.height() == lb.height(), what);
  const int bits = la.bitsPerPixel();
  Require(lb.bitsPerPixel() == bits, what);
  for (int y = 0; y < la.height(); ++y) {
    const std::uint8_t* ra = la.rowFromBottom(y);
    const std::uint8_t* rb = lb.rowFromBottom(y);
    if (bits == 24) {
      // Leaves the row padding out: at width 5, 15 of the 16 bytes in a row are compared.
      Require(std::memcmp(ra, rb, std::size_t(3) * la.width()) == 0, what);
      continue;
    }
    for (int x = 0; x < la.width(); ++x) Require(IndexAt(ra, x, bits) == IndexAt(rb, x, bits), what);
  }
}

}  // namespace quill::fuzz
