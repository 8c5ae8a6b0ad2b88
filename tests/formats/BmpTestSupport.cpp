/*
 * Builds BMP files in memory for tests and inspects the Images and files that result. BuildBmp
 * writes a BmpSpec out field by field, wrong values included, and relies on PixelOffsetOf counting
 * the same parts that it writes; TestPalette, PackRows and MakeRlePicture make palettes and pixel
 * data in the form a spec holds. On the reading side, IndexAt, ColourAt and HeaderField32 go
 * through an ImageLock.
 */
#include "formats/BmpTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "formats/ByteReader.h"

namespace quill::test {

// Adds up the parts in the order BuildBmp writes them: a 40-byte header with 20 colours gives 14 +
// 40 + 4 * 20 = 134.
std::uint32_t PixelOffsetOf(const BmpSpec& s) {
  const std::uint32_t entry = s.headerSize == 12 ? 3 : 4;
  std::uint32_t offset = 14 + s.headerSize + entry * static_cast<std::uint32_t>(s.palette.size());
  if (s.masksBehindHeader) offset += 12;
  return offset + s.gapBeforePixels;
}

std::vector<std::uint8_t> BuildBmp(const BmpSpec& s) {
  ByteWriter w;
  const std::uint32_t offset = PixelOffsetOf(s);
  w.u16le(0x4D42);
  w.u32le(offset + static_cast<std::uint32_t>(s.pixels.size()));
  w.u16le(0);
  w.u16le(0);
  // Only the field becomes 0; the pixels still start at offset.
  w.u32le(s.zeroPixelOffset ? 0 : offset);
  const std::size_t headerStart = w.size();
  w.u32le(s.headerSize);
  if (s.headerSize == 12) {
    w.u16le(static_cast<std::uint16_t>(s.width));
    // Cut to 16 bits, so a height of -2 is stored as 65534.
    w.u16le(static_cast<std::uint16_t>(s.height));
    w.u16le(s.planes);
    w.u16le(s.bits);
  } else {
    w.u32le(static_cast<std::uint32_t>(s.width));
    w.u32le(static_cast<std::uint32_t>(s.height));
    w.u16le(s.planes);
    w.u16le(s.bits);
    w.u32le(s.compression);
    // kUseRowBytes is a marker, so that one value cannot itself be put into the field.
    w.u32le(s.imageBytesField == kUseRowBytes ? static_cast<std::uint32_t>(s.pixels.size())
                                              : s.imageBytesField);
    w.u32le(static_cast<std::uint32_t>(s.xResolution));
    w.u32le(static_cast<std::uint32_t>(s.yResolution));
    w.u32le(s.coloursUsed);
    w.u32le(s.coloursImportant);
    // The masks take header bytes 40 to 51, which fills a 52-byte header; a 108-byte one then gets
    // 56 bytes of filler.
    if (s.headerSize >= 52)
      for (std::uint32_t m : s.masks) w.u32le(m);
    // Alpha mask and the rest of the later headers: filler that must be ignored.
    while (w.size() - headerStart < s.headerSize) w.u8(0x5A);
  }
  if (s.masksBehindHeader)
    for (std::uint32_t m : s.masks) w.u32le(m);
  for (const auto& e : s.palette) w.bytes(e.data(), s.headerSize == 12 ? 3 : 4);
  w.fill(s.gapBeforePixels, 0xEE);
  w.bytes(s.pixels.data(), s.pixels.size());
  return w.take();
}

std::vector<std::array<std::uint8_t, 4>> TestPalette(int n) {
  std::vector<std::array<std::uint8_t, 4>> p;
  for (int i = 0; i < n; ++i)
    p.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                 static_cast<std::uint8_t>(i / 2), 0});
  return p;
}

std::vector<std::uint8_t> PackRows(const std::vector<std::vector<std::uint8_t>>& topDown,
                                   int bits) {
  if (topDown.empty()) return {};
  const std::uint32_t width = static_cast<std::uint32_t>(topDown[0].size());
  const std::uint32_t stride = RowStride(bits, width);
  // Must start zeroed: the 4- and 1-bit cases OR into these bytes.
  std::vector<std::uint8_t> out(stride * topDown.size(), 0);
  for (std::size_t r = 0; r < topDown.size(); ++r) {
    std::uint8_t* row = out.data() + (topDown.size() - 1 - r) * stride;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t v = topDown[r][x];
      if (bits == 8) row[x] = v;
      // The left pixel takes the high half, so 3 then 5 gives 0x35. Values must stay below 16, or
      // an odd pixel spills into its neighbour.
      if (bits == 4) row[x / 2] |= (x & 1) ? v : static_cast<std::uint8_t>(v << 4);
      if (bits == 1 && v) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    }
  }
  return out;
}

// Draws and encodes in one pass: each row is filled from the left with segments of random kind and
// length, and each segment's code is appended as soon as its pixels are set.
RlePicture MakeRlePicture(int width, int height, int bits, std::uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int maxIndex = bits == 8 ? 255 : 15;
  RlePicture pic;
  pic.rows.assign(height, std::vector<std::uint8_t>(width, 0));
  // Encoded bottom row first, as the file stores it.
  for (int r = height - 1; r >= 0; --r) {
    std::vector<std::uint8_t>& row = pic.rows[r];
    int x = 0;
    while (x < width) {
      const int left = width - x;
      // Absolute counts start at 3 because 0, 1 and 2 after a zero byte mean end of line, end of
      // bitmap and delta.
      if (left >= 3 && pick(0, 1)) {
        const int n = pick(3, std::min(left, 255));
        pic.encoded.push_back(0);
        pic.encoded.push_back(static_cast<std::uint8_t>(n));
        std::vector<std::uint8_t> lit;
        for (int k = 0; k < n; ++k) row[x + k] = static_cast<std::uint8_t>(pick(0, maxIndex));
        if (bits == 8) {
          lit.assign(row.begin() + x, row.begin() + x + n);
        } else {
          for (int k = 0; k < n; k += 2) {
            const std::uint8_t lo = k + 1 < n ? row[x + k + 1] : 0;
            lit.push_back(static_cast<std::uint8_t>((row[x + k] << 4) | lo));
          }
        }
        // Absolute data is padded to an even length: 5 pixels at 4 bits take 3 bytes, so a fourth
        // follows.
        if (lit.size() & 1) lit.push_back(0);
        pic.encoded.insert(pic.encoded.end(), lit.begin(), lit.end());
        x += n;
      } else {
        const int n = pick(1, std::min(left, 255));
        const std::uint8_t a = static_cast<std::uint8_t>(pick(0, maxIndex));
        const std::uint8_t b = bits == 8 ? a : static_cast<std::uint8_t>(pick(0, maxIndex));
        // The pair alternates from the start of the run, not from column 0.
        for (int k = 0; k < n; ++k) row[x + k] = (k & 1) ? b : a;
        pic.encoded.push_back(static_cast<std::uint8_t>(n));
        pic.encoded.push_back(bits == 8 ? a : static_cast<std::uint8_t>((a << 4) | b));
        x += n;
      }
    }
    pic.encoded.push_back(0);
    // The top row is encoded last and gets end-of-bitmap in place of end-of-line.
    pic.encoded.push_back(r == 0 ? 1 : 0);
  }
  return pic;
}

std::uint8_t IndexAt(const Image& image, int x, int yFromTop) {
  ImageLock lock(image);
  const std::uint8_t* row = lock.rowFromTop(yFromTop);
  switch (lock.bitsPerPixel()) {
    case 8: return row[x];
    case 4: return (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
    // The leftmost pixel is bit 7: x = 10 shifts byte 1 right by 5.
    case 1: return (row[x / 8] >> (7 - (x & 7))) & 1;
  }
  ADD_FAILURE() << "IndexAt on a " << lock.bitsPerPixel() << "-bit Image";
  return 0;
}

std::array<std::uint8_t, 3> ColourAt(const Image& image, int x, int yFromTop) {
  ImageLock lock(image);
  if (lock.bitsPerPixel() == 24) {
    const std::uint8_t* p = lock.rowFromTop(yFromTop) + 3 * x;
    return {p[0], p[1], p[2]};
  }
  // IndexAt locks the same Image again while this lock is held, so locks must nest.
  const std::uint8_t i = IndexAt(image, x, yFromTop);
  if (i >= lock.coloursUsed()) {
    ADD_FAILURE() << "index " << int(i) << " beyond the " << lock.coloursUsed() << "-entry table";
    return {0, 0, 0};
  }
  const std::uint8_t* e = lock.colour(i);
  return {e[0], e[1], e[2]};
}

std::uint32_t HeaderField32(const Image& image, std::size_t offset) {
  ImageLock lock(image);
  return Get32(lock.header() + offset);
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs first so the file is closed even after a short write; its result counts because
  // buffered bytes may fail only then.
  return std::fclose(f) == 0 && ok;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::vector<std::uint8_t> out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened looks the same to the caller as an empty one.
  if (!f) return out;
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

std::string TempPath(const std::string& name) {
  // The random part keeps two test runs at the same time apart.
  static const unsigned run = std::random_device{}();
  // Makes the path differ on each call even for the same name, so callers must keep the returned
  // string.
  static int counter = 0;
  return testing::TempDir() + "quillora_bmp_" + std::to_string(run) + "_" +
         std::to_string(++counter) + "_" + name;
}

}  // namespace quill::test
