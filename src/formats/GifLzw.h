// The LZW codec of GIF files: variable-width codes of minimum code size + 1 up to 12 bits,
// packed least-significant bit first, with a clear code (2^m) and an end code (2^m + 1),
// and the width growing one bit as soon as the table reaches the next power of two.
//
// The TIFF flavour (most-significant bit first, codes widened one entry early) is a
// different codec and lives in TiffLzw.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

constexpr int kGifMaxCodeBits = 12;
constexpr int kGifTableSize = 1 << kGifMaxCodeBits;  // 4096 entries
// The encoder starts a new table (with a clear code) once its next free code would pass this.
constexpr int kGifLastCodeBeforeClear = 4093;
// The most data bytes one sub-block holds.
constexpr int kGifBlockBytes = 255;

// Removes the sub-block length bytes of GIF image data in place: data holds length bytes
// (1 to 255) each followed by that many data bytes, ended by a length of 0. Returns how
// many code bytes there are; a block cut short by the end of the buffer gives what it
// holds.
std::size_t JoinGifSubBlocks(std::uint8_t* data, std::size_t size);

// Decodes a GIF code stream (sub-blocks already joined) into pixel values, a buffer at a
// time. The stream ends at the end code, at the end of the data, or at a code the table
// cannot hold (a damaged stream): what was decoded up to there is kept.
class GifLzwDecoder {
 public:
  // minCodeSize 1 to 8.
  GifLzwDecoder(int minCodeSize, const std::uint8_t* codes, std::size_t size);

  // Writes up to n pixel values to out; fewer only once the stream has ended.
  std::size_t read(std::uint8_t* out, std::size_t n);
  bool ended() const { return ended_ && pendingLeft_ == 0; }

 private:
  struct Entry {
    std::uint16_t prefix;
    std::uint16_t length;
    std::uint8_t last;   // the string's last value
    std::uint8_t first;  // and its first
  };

  void resetTable();

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::uint64_t bits_ = 0;
  int bitCount_ = 0;

  int clear_, end_, firstFree_, initialWidth_;
  int free_ = 0, width_ = 0;
  int prev_ = -1;  // the previous code, -1 right after a clear
  bool ended_ = false;

  Entry table_[kGifTableSize];
  // A string that did not fit the caller's buffer, handed out from pendingAt_ on.
  std::uint8_t pending_[kGifTableSize + 1];
  std::size_t pendingAt_ = 0, pendingLeft_ = 0;
};

// Encodes pixel values into GIF data sub-blocks (a length byte and up to 255 bytes each),
// appended to *out, which the caller may write out and empty between calls.
class GifLzwEncoder {
 public:
  // minCodeSize 2 to 8; pixel values must be below 2^minCodeSize. Starts with a clear code.
  GifLzwEncoder(int minCodeSize, std::vector<std::uint8_t>* out);

  void put(const std::uint8_t* pixels, std::size_t n);
  // Writes the last string, the end code, the last block and the 0 terminator block.
  void finish();

 private:
  void writeCode(int code);
  void resetTable();
  void flushBlock();

  // The string table, keyed by (prefix code, next value). Open addressing at most half
  // full; a slot belongs to the current table only when it carries its generation.
  static constexpr int kHashBits = 13;
  static constexpr std::uint32_t kHashSize = 1u << kHashBits;

  std::vector<std::uint8_t>* out_;
  int clear_, end_, firstFree_, initialWidth_;
  int free_ = 0, width_ = 0;
  int prefix_ = -1;  // the string matched so far; -1 before the first pixel
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
  std::uint8_t block_[kGifBlockBytes];
  int blockLength_ = 0;
  std::uint16_t generation_ = 0;

  std::uint32_t key_[kHashSize];
  std::uint16_t code_[kHashSize];
  std::uint16_t slotGeneration_[kHashSize];
};

}  // namespace quill
