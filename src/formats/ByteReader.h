// The one way file bytes are taken apart and put together. Every format (BMP, GIF, TIFF,
// PCX, TGA, the album container and the small data files) reads its headers and records
// through ByteReader and builds them through ByteWriter, so bounds are checked in one place.
//
// ByteReader is a view of bytes plus a read position. Every read is checked against the
// end of the view: a read that does not fit reads nothing, returns 0 (or false / nullptr),
// leaves the position where it was and sets the error flag. The flag is sticky: once set,
// every later read fails too, so a parser can read a whole record field by field and test
// ok() once at the end instead of after each field.
//
//   ByteReader r(data, size);
//   std::uint16_t magic = r.u16le();
//   std::uint32_t count = r.u32le();
//   r.skip(4);
//   if (!r.ok()) return Unreadable;
//
// The reader never owns the bytes; they must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quill {

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const std::uint8_t* data, std::size_t size)
      : data_(size ? data : nullptr), size_(data ? size : 0) {}
  explicit ByteReader(const std::vector<std::uint8_t>& bytes)
      : ByteReader(bytes.data(), bytes.size()) {}

  // False once any read, skip or seek has failed.
  bool ok() const { return ok_; }
  // Marks the reader as failed, for a parser that finds a field value it rejects.
  void fail() { ok_ = false; }

  std::size_t size() const { return size_; }
  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return size_ - pos_; }
  // True when n more bytes can be read (and the reader has not failed).
  bool has(std::size_t n) const { return ok_ && n <= size_ - pos_; }

  std::uint8_t u8();
  std::uint16_t u16le();
  std::uint32_t u32le();
  std::uint16_t u16be();
  std::uint32_t u32be();
  std::int16_t s16le() { return static_cast<std::int16_t>(u16le()); }
  std::int32_t s32le() { return static_cast<std::int32_t>(u32le()); }

  // A view of the next n bytes (the position moves past them), or nullptr when fewer
  // remain. n == 0 gives a non-null pointer only when the reader is still ok.
  const std::uint8_t* bytes(std::size_t n);
  // Copies the next n bytes to out; false (out untouched) when fewer remain.
  bool bytes(std::uint8_t* out, std::size_t n);
  bool skip(std::size_t n);
  // Moves to an absolute offset; offset == size() is allowed (nothing more to read).
  bool seek(std::size_t offset);

  // A reader over n bytes at absolute offset, independent of this one's position; a
  // failed reader when they do not lie inside the view.
  ByteReader sub(std::size_t offset, std::size_t n) const;

  // Typed reads at an absolute offset, without moving the position (for fixed records
  // read field by field from a known base). They fail the reader like any other read.
  std::uint8_t u8At(std::size_t offset);
  std::uint16_t u16leAt(std::size_t offset);
  std::uint32_t u32leAt(std::size_t offset);
  std::uint16_t u16beAt(std::size_t offset);
  std::uint32_t u32beAt(std::size_t offset);

 private:
  const std::uint8_t* take(std::size_t n);
  const std::uint8_t* at(std::size_t offset, std::size_t n);

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Builds a file's bytes in memory: appends little- and big-endian fields and can patch a
// field written earlier (a size known only at the end). Offsets passed to the patch
// functions must lie inside what was written; a patch outside is ignored and clears ok().
class ByteWriter {
 public:
  ByteWriter() = default;
  explicit ByteWriter(std::size_t reserve) { bytes_.reserve(reserve); }

  void u8(std::uint8_t v) { bytes_.push_back(v); }
  void u16le(std::uint16_t v);
  void u32le(std::uint32_t v);
  void u16be(std::uint16_t v);
  void u32be(std::uint32_t v);
  void bytes(const void* data, std::size_t n);
  // n copies of value.
  void fill(std::size_t n, std::uint8_t value = 0);
  // Zero bytes up to the next multiple of alignment.
  void align(std::size_t alignment);

  void patch16le(std::size_t offset, std::uint16_t v);
  void patch32le(std::size_t offset, std::uint32_t v);
  void patch16be(std::size_t offset, std::uint16_t v);
  void patch32be(std::size_t offset, std::uint32_t v);

  bool ok() const { return ok_; }
  std::size_t size() const { return bytes_.size(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  const std::vector<std::uint8_t>& vector() const { return bytes_; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::uint8_t* patchAt(std::size_t offset, std::size_t n);

  std::vector<std::uint8_t> bytes_;
  bool ok_ = true;
};

}  // namespace quill
