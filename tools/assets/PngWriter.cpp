/*
 * Builds a complete PNG in memory and hands the bytes to the file writer. EncodePng lays the
 * picture out as filtered rows, wraps them in a zlib stream of uncompressed blocks and packs that
 * between the header and end chunks. Each chunk carries its own CRC, while the zlib stream ends in
 * an Adler checksum.
 */
#include "PngWriter.h"

#include <algorithm>

#include "FileOutput.h"
#include "formats/ByteReader.h"

namespace assets {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kColourTypeRgba = 6;
constexpr std::uint8_t kFilterNone = 0;
constexpr std::size_t kMaxStoredBlock = 65535;
// zlib header: deflate with a 32K window, no dictionary, check bits making it a multiple of 31.
constexpr std::uint8_t kZlibCmf = 0x78, kZlibFlg = 0x01;

void Chunk(quill::ByteWriter& out, const char type[4], const std::vector<std::uint8_t>& data) {
  // The length counts the data alone, but the CRC covers type and data, so the start is noted only
  // after the length is written.
  out.u32be(static_cast<std::uint32_t>(data.size()));
  std::size_t start = out.size();
  out.bytes(type, 4);
  out.bytes(data.data(), data.size());
  out.u32be(Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  // Inverting on entry and again on exit lets a caller pass an earlier result as crc and continue
  // over the next piece of data.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction turns the low bit into a mask of all ones or all zeros, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint32_t kMod = 65521;
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half. A single
    // byte of value 1 gives a = 2 and b = 2, hence 0x00020002.
    a = (a + data[i]) % kMod;
    b = (b + a) % kMod;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(const Rgba8Image& image) {
  if (image.width < 1 || image.height < 1) return {};
  std::vector<std::uint8_t> raw;
  std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  raw.reserve((rowBytes + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(kFilterNone);
    raw.insert(raw.end(), image.Pixel(0, y), image.Pixel(0, y) + rowBytes);
  }

  quill::ByteWriter z;
  z.u8(kZlibCmf);
  z.u8(kZlibFlg);
  std::size_t pos = 0;
  do {
    // A stored block's length field has 16 bits, so longer data is split: a 100 by 200 picture has
    // 200 rows of 401 bytes, 80200 in all, giving blocks of 65535 and 14665.
    std::size_t n = std::min(kMaxStoredBlock, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.u8(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    z.u16le(static_cast<std::uint16_t>(n));
    z.u16le(static_cast<std::uint16_t>(~n));
    z.bytes(raw.data() + pos, n);
    pos += n;
  } while (pos < raw.size());
  // The checksum is taken over the unwrapped rows, filter bytes included, not over the block
  // headers.
  z.u32be(Adler32(raw.data(), raw.size()));

  quill::ByteWriter header;
  header.u32be(static_cast<std::uint32_t>(image.width));
  header.u32be(static_cast<std::uint32_t>(image.height));
  header.u8(8);  // bits per channel
  header.u8(kColourTypeRgba);
  header.u8(0);  // deflate
  header.u8(0);  // adaptive filtering
  header.u8(0);  // not interlaced

  quill::ByteWriter out;
  out.bytes(kSignature, sizeof kSignature);
  Chunk(out, "IHDR", header.vector());
  Chunk(out, "IDAT", z.vector());
  Chunk(out, "IEND", {});
  return out.take();
}

bool WritePng(const std::string& path, const Rgba8Image& image) {
  return WriteFileBytes(path, EncodePng(image));
}

}  // namespace assets
