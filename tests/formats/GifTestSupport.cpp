/*
 * Assembles GIF files from a GifSpec and takes GIF code streams apart again. LiteralCodes makes
 * bytes fit for GifSpec::codes, which BuildGif wraps in header, tables and sub-blocks. In the
 * other direction WrittenGifCodes joins the code bytes of a finished file, and WalkGifCodes
 * replays them to show how the table and code width grow.
 */
#include "formats/GifTestSupport.h"

#include <algorithm>

#include "formats/ByteReader.h"

namespace quill::test {
namespace {

// Writes exactly 2^bits entries, because a reader sizes the table from the flags alone: with bits
// 2 and three colours the fourth is black, and surplus colours are dropped.
void PutTable(ByteWriter& w, int bits, const std::vector<Rgb>& table) {
  for (int i = 0; i < (1 << bits); ++i) {
    const Rgb c = i < static_cast<int>(table.size()) ? table[i] : Rgb{0, 0, 0};
    w.bytes(c.data(), 3);
  }
}

// blockSize must be 1 to 255: 0 would never advance i, and a larger n would not fit its length
// byte. The closing 0 block is left to the caller.
void PutBlocks(ByteWriter& w, const std::vector<std::uint8_t>& data, std::size_t blockSize) {
  for (std::size_t i = 0; i < data.size(); i += blockSize) {
    const std::size_t n = std::min(blockSize, data.size() - i);
    w.u8(static_cast<std::uint8_t>(n));
    w.bytes(data.data() + i, n);
  }
}

}  // namespace

std::vector<std::uint8_t> BuildGif(const GifSpec& s) {
  ByteWriter w;
  w.bytes(s.signature.data(), s.signature.size());
  w.u16le(s.screenWidth ? s.screenWidth : s.width);
  w.u16le(s.screenHeight ? s.screenHeight : s.height);
  w.u8(s.globalBits ? static_cast<std::uint8_t>(0x80 | 0x70 | (s.globalBits - 1))
                    : static_cast<std::uint8_t>(0x70 | (s.screenTableField & 7)));
  w.u8(0);
  w.u8(0);
  if (s.globalBits) PutTable(w, s.globalBits, s.globalTable);
  w.bytes(s.beforeImage.data(), s.beforeImage.size());
  w.u8(0x2C);
  w.u16le(s.left);
  w.u16le(s.top);
  w.u16le(s.width);
  w.u16le(s.height);
  std::uint8_t flags = s.interlaced ? 0x40 : 0;
  if (s.localBits) flags |= static_cast<std::uint8_t>(0x80 | (s.localBits - 1));
  w.u8(flags);
  if (s.localBits) PutTable(w, s.localBits, s.localTable);
  w.u8(static_cast<std::uint8_t>(s.minCodeSize));
  PutBlocks(w, s.codes, s.blockSize);
  if (s.terminator) w.u8(0);
  if (s.trailer) w.u8(0x3B);
  return w.take();
}

std::vector<std::uint8_t> LiteralCodes(const std::vector<std::uint8_t>& values, int m, bool withEnd) {
  const int clear = 1 << m, width = m + 1;
  // With m = 2 the first free code is 6 and the first literal after a clear adds no entry, so two
  // literals bring it to 7; a third would reach 8 and widen the codes to 4 bits.
  const std::size_t perClear = static_cast<std::size_t>((1 << m) - 2);
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  auto put = [&](int code) {
    bits |= std::uint32_t(code) << count;
    count += width;
    while (count >= 8) {
      out.push_back(static_cast<std::uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  };
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i % perClear == 0) put(clear);
    put(values[i]);
  }
  if (withEnd) put(clear + 1);
  // The last code may end inside a byte; the unused high bits stay 0.
  if (count) out.push_back(static_cast<std::uint8_t>(bits));
  return out;
}

std::vector<std::uint8_t> Extension(std::uint8_t label, const std::vector<std::uint8_t>& data) {
  ByteWriter w;
  w.u8(0x21);
  w.u8(label);
  PutBlocks(w, data, 255);
  w.u8(0);
  return w.take();
}

CodeWalk WalkGifCodes(const std::vector<std::uint8_t>& codes, int m) {
  CodeWalk walk;
  const int clear = 1 << m, end = clear + 1;
  int width = m + 1, free = clear + 2;
  bool first = true;  // the code after a clear adds no entry
  bool seenClear = false;
  std::size_t pos = 0;
  std::uint32_t bits = 0;
  int count = 0;
  for (;;) {
    while (count < width) {
      // Too few bits left for a whole code end the walk with endSeen still false.
      if (pos >= codes.size()) return walk;
      bits |= std::uint32_t(codes[pos++]) << count;
      count += 8;
    }
    const int code = static_cast<int>(bits & ((1u << width) - 1));
    bits >>= width;
    count -= width;
    walk.codes.push_back(code);
    walk.widest = std::max(walk.widest, width);
    if (code == end) {
      walk.endSeen = true;
      return walk;
    }
    if (code == clear) {
      if (seenClear) walk.freeAtClear.push_back(free);
      seenClear = true;
      width = m + 1;
      free = clear + 2;
      first = true;
      continue;
    }
    if (first) {
      first = false;
      continue;
    }
    // With m = 8 free starts at 258, so the 255th code after a clear brings it to 512 and the next
    // is read with 10 bits. At 4096 the table is full and the width stays 12.
    if (free < 4096) {
      ++free;
      if (free >= (1 << width) && width < 12) ++width;
    }
  }
}

bool WrittenGifCodes(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>* codes, int* m) {
  ByteReader r(file);
  r.skip(10);
  const std::uint8_t flags = r.u8();
  r.skip(2);
  if (flags & 0x80) r.skip(3u << ((flags & 7) + 1));
  if (r.u8() != 0x2C) return false;
  r.skip(8);
  if (r.u8() != 0) return false;
  *m = r.u8();
  codes->clear();
  for (;;) {
    const std::uint8_t n = r.u8();
    // Tested before n, so that a file that ends early is not taken for one with a closing 0 block.
    if (!r.ok()) return false;
    if (n == 0) break;
    const std::uint8_t* p = r.bytes(n);
    if (!p) return false;
    codes->insert(codes->end(), p, p + n);
  }
  return r.ok();
}

}  // namespace quill::test
