// The LZW codec of TIFF files: byte strings as codes of 9 to 12 bits packed
// most-significant bit first, clear code 256, end code 257, first free code 258, and the
// width growing one entry early (at 511, 1023 and 2047 entries), as TIFF 6.0 writes it.
//
// The GIF flavour (least-significant bit first, no early change, any minimum code size)
// lives in GifLzw.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

constexpr int kTiffLzwClear = 256;
constexpr int kTiffLzwEnd = 257;
constexpr int kTiffLzwFirstFree = 258;
constexpr int kTiffLzwMaxBits = 12;
constexpr int kTiffLzwTableSize = 1 << kTiffLzwMaxBits;
// The encoder starts a new table once its next free code would pass this.
constexpr int kTiffLzwLastCodeBeforeClear = 4093;

// Decodes one strip, a buffer at a time. The strip ends at the end code, at its last
// byte, or at a code the table cannot hold (damage): what came before is kept.
class TiffLzwDecoder {
 public:
  TiffLzwDecoder(const std::uint8_t* codes, std::size_t size);

  // Writes up to n bytes to out; fewer only once the strip has ended.
  std::size_t read(std::uint8_t* out, std::size_t n);
  bool ended() const { return ended_ && pendingLeft_ == 0; }

 private:
  struct Entry {
    std::uint16_t prefix;
    std::uint16_t length;
    std::uint8_t last;   // the string's last byte
    std::uint8_t first;  // and its first
  };

  void resetTable();

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::uint64_t bits_ = 0;
  int bitCount_ = 0;

  int free_ = kTiffLzwFirstFree, width_ = 9;
  int prev_ = -1;
  bool ended_ = false;

  Entry table_[kTiffLzwTableSize];
  // A string that did not fit the caller's buffer, handed out from pendingAt_ on.
  std::uint8_t pending_[kTiffLzwTableSize + 1];
  std::size_t pendingAt_ = 0, pendingLeft_ = 0;
};

// Encodes bytes into one LZW strip, appended to *out (which the caller may write out and
// empty between calls). Starts with a clear code.
class TiffLzwEncoder {
 public:
  explicit TiffLzwEncoder(std::vector<std::uint8_t>* out);

  void put(const std::uint8_t* bytes, std::size_t n);
  // Writes the last string and the end code twice; the second end code only completes
  // the last byte, and its bits beyond that byte are dropped.
  void finish();

 private:
  void writeCode(int code);
  void resetTable();

  // The string table, keyed by (prefix code, next byte). Open addressing at most half
  // full; a slot belongs to the current table only when it carries its generation.
  static constexpr int kHashBits = 13;
  static constexpr std::uint32_t kHashSize = 1u << kHashBits;

  std::vector<std::uint8_t>* out_;
  int free_ = kTiffLzwFirstFree, width_ = 9;
  int prefix_ = -1;
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
  std::uint16_t generation_ = 0;

  std::uint32_t key_[kHashSize];
  std::uint16_t code_[kHashSize];
  std::uint16_t slotGeneration_[kHashSize];
};

}  // namespace quill
