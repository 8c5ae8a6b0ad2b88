/*
 * Decodes and encodes fixed-width integers of both byte orders over a block of bytes. Sequential
 * reads go through take, which checks the bounds and moves the position, while reads at a given
 * offset go through at, which leaves the position alone. Both share one error flag, so a failure
 * of either kind stops the other as well. The writer pushes its fields byte by byte onto a growing
 * vector, and patchAt guards the later overwriting of bytes already there. Values are built with
 * shifts, so the result does not depend on the byte order of the machine.
 */
#include "formats/ByteReader.h"

#include <cstring>
#include <utility>

namespace quill {
namespace {

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit. The bytes 78 56 34 12 give 0x12345678.
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
std::uint16_t Be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}

// An empty view still hands out a valid pointer for zero-byte reads.
const std::uint8_t kNothing[1] = {0};

}  // namespace

const std::uint8_t* ByteReader::take(std::size_t n) {
  if (!has(n)) {
    ok_ = false;
    return nullptr;
  }
  // After has(n) a null data_ means an empty view and n == 0. Returning kNothing keeps nullptr for
  // failure alone, which is what skip and the copying bytes test for.
  const std::uint8_t* p = data_ ? data_ + pos_ : kNothing;
  pos_ += n;
  return p;
}

const std::uint8_t* ByteReader::at(std::size_t offset, std::size_t n) {
  // n is compared with what is left after offset, because offset + n could wrap for large values.
  // With size_ 10 and offset 8, n = 2 passes and n = 3 fails.
  if (!ok_ || offset > size_ || n > size_ - offset) {
    ok_ = false;
    return nullptr;
  }
  return data_ ? data_ + offset : kNothing;
}

std::uint8_t ByteReader::u8() {
  const std::uint8_t* p = take(1);
  return p ? p[0] : 0;
}
std::uint16_t ByteReader::u16le() {
  const std::uint8_t* p = take(2);
  return p ? Le16(p) : 0;
}
std::uint32_t ByteReader::u32le() {
  const std::uint8_t* p = take(4);
  return p ? Le32(p) : 0;
}
std::uint16_t ByteReader::u16be() {
  const std::uint8_t* p = take(2);
  return p ? Be16(p) : 0;
}
std::uint32_t ByteReader::u32be() {
  const std::uint8_t* p = take(4);
  return p ? Be32(p) : 0;
}

const std::uint8_t* ByteReader::bytes(std::size_t n) { return take(n); }

bool ByteReader::bytes(std::uint8_t* out, std::size_t n) {
  const std::uint8_t* p = take(n);
  if (!p) return false;
  // A zero-length read succeeds without using out, since memcpy must not be given a null pointer
  // even for zero bytes.
  if (n) std::memcpy(out, p, n);
  return true;
}

bool ByteReader::skip(std::size_t n) { return take(n) != nullptr; }

bool ByteReader::seek(std::size_t offset) {
  // Keeping pos_ at or below size_ is what lets has and remaining subtract without wrapping.
  if (!ok_ || offset > size_) {
    ok_ = false;
    return false;
  }
  pos_ = offset;
  return true;
}

ByteReader ByteReader::sub(std::size_t offset, std::size_t n) const {
  if (!ok_ || offset > size_ || n > size_ - offset) {
    // The failure is recorded only in the returned reader; this one is const here and keeps its
    // own flag.
    ByteReader failed;
    failed.ok_ = false;
    return failed;
  }
  return ByteReader(data_ ? data_ + offset : nullptr, n);
}

std::uint8_t ByteReader::u8At(std::size_t offset) {
  const std::uint8_t* p = at(offset, 1);
  return p ? p[0] : 0;
}
std::uint16_t ByteReader::u16leAt(std::size_t offset) {
  const std::uint8_t* p = at(offset, 2);
  return p ? Le16(p) : 0;
}
std::uint32_t ByteReader::u32leAt(std::size_t offset) {
  const std::uint8_t* p = at(offset, 4);
  return p ? Le32(p) : 0;
}
std::uint16_t ByteReader::u16beAt(std::size_t offset) {
  const std::uint8_t* p = at(offset, 2);
  return p ? Be16(p) : 0;
}
std::uint32_t ByteReader::u32beAt(std::size_t offset) {
  const std::uint8_t* p = at(offset, 4);
  return p ? Be32(p) : 0;
}

void ByteWriter::u16le(std::uint16_t v) {
  u8(static_cast<std::uint8_t>(v));
  u8(static_cast<std::uint8_t>(v >> 8));
}
void ByteWriter::u32le(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
}
void ByteWriter::u16be(std::uint16_t v) {
  u8(static_cast<std::uint8_t>(v >> 8));
  u8(static_cast<std::uint8_t>(v));
}
void ByteWriter::u32be(std::uint32_t v) {
  for (int i = 3; i >= 0; --i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::bytes(const void* data, std::size_t n) {
  if (!n) return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void ByteWriter::fill(std::size_t n, std::uint8_t value) { bytes_.insert(bytes_.end(), n, value); }

void ByteWriter::align(std::size_t alignment) {
  // With 10 bytes written and an alignment of 4, 10 % 4 is 2, so 2 zeros bring the size to 12. The
  // first test also keeps an alignment of 0 away from the division.
  if (alignment > 1 && bytes_.size() % alignment) fill(alignment - bytes_.size() % alignment);
}

std::uint8_t* ByteWriter::patchAt(std::size_t offset, std::size_t n) {
  // The whole field must already have been written, so a patch never grows the buffer. The pointer
  // returned holds only until the next append, which may move the vector's storage.
  if (offset > bytes_.size() || n > bytes_.size() - offset) {
    ok_ = false;
    return nullptr;
  }
  return bytes_.data() + offset;
}

void ByteWriter::patch16le(std::size_t offset, std::uint16_t v) {
  if (std::uint8_t* p = patchAt(offset, 2)) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
  }
}
void ByteWriter::patch32le(std::size_t offset, std::uint32_t v) {
  if (std::uint8_t* p = patchAt(offset, 4))
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void ByteWriter::patch16be(std::size_t offset, std::uint16_t v) {
  if (std::uint8_t* p = patchAt(offset, 2)) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
  }
}
void ByteWriter::patch32be(std::size_t offset, std::uint32_t v) {
  if (std::uint8_t* p = patchAt(offset, 4))
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * (3 - i)));
}

}  // namespace quill
