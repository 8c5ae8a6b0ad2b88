#include "formats/TiffLzw.h"

#include <algorithm>
#include <cstring>

namespace quill {
namespace {
constexpr int kInitialWidth = 9;
}  // namespace

// ---------------------------------------------------------------------------------------
// Decoder

TiffLzwDecoder::TiffLzwDecoder(const std::uint8_t* codes, std::size_t size)
    : data_(codes), size_(codes ? size : 0) {
  for (int i = 0; i < kTiffLzwClear; ++i) {
    const std::uint8_t v = static_cast<std::uint8_t>(i);
    table_[i] = {0, 1, v, v};
  }
  resetTable();
}

void TiffLzwDecoder::resetTable() {
  free_ = kTiffLzwFirstFree;
  width_ = kInitialWidth;
  prev_ = -1;
}

std::size_t TiffLzwDecoder::read(std::uint8_t* out, std::size_t n) {
  // The state lives in locals while decoding: the byte stores below could alias the
  // members and would make the compiler reload them after every byte.
  const std::uint8_t* const data = data_;
  const std::size_t size = size_;
  Entry* const table = table_;
  std::size_t pos = pos_;
  std::uint64_t bits = bits_;
  int bitCount = bitCount_, width = width_, free = free_, prev = prev_;
  int widenAt = (1 << width) - 1;  // one entry early: after 510 the codes are 10 bits wide
  bool ended = ended_;
  std::size_t done = 0;
  if (pendingLeft_) {
    const std::size_t k = std::min(pendingLeft_, n);
    std::memcpy(out, pending_ + pendingAt_, k);
    pendingAt_ += k;
    pendingLeft_ -= k;
    done = k;
  }
  while (done < n && !ended) {
    if (bitCount < width) {
      if (size - pos >= 4) {
        bits = (bits << 32) | (std::uint32_t(data[pos]) << 24) | (std::uint32_t(data[pos + 1]) << 16) |
               (std::uint32_t(data[pos + 2]) << 8) | data[pos + 3];
        pos += 4;
        bitCount += 32;
      } else {
        while (bitCount < width && pos < size) {
          bits = (bits << 8) | data[pos++];
          bitCount += 8;
        }
        if (bitCount < width) {  // the end of the strip
          ended = true;
          break;
        }
      }
    }
    bitCount -= width;
    const int code = static_cast<int>((bits >> bitCount) & ((1u << width) - 1));

    if (code < kTiffLzwClear) {
      // A single byte, the most common string in pictures with fine detail.
      if (prev >= 0 && free < kTiffLzwTableSize) {
        const Entry& before = table[prev];
        table[free] = {static_cast<std::uint16_t>(prev), static_cast<std::uint16_t>(before.length + 1),
                       static_cast<std::uint8_t>(code), before.first};
        if (++free >= widenAt && width < kTiffLzwMaxBits) widenAt = (1 << ++width) - 1;
      }
      out[done++] = static_cast<std::uint8_t>(code);
      prev = code;
      continue;
    }
    if (code == kTiffLzwClear) {
      free = kTiffLzwFirstFree;
      width = kInitialWidth;
      widenAt = (1 << width) - 1;
      prev = -1;
      continue;
    }
    // The end code, a table code right after a clear (no entry exists yet) or beyond the
    // table: the strip ends; what came before is kept.
    if (code == kTiffLzwEnd || prev < 0 || code > free || code >= kTiffLzwTableSize) {
      ended = true;
      break;
    }
    // A code equal to the next free one is the previous string plus its own first byte.
    const bool defining = code == free;
    const int start = defining ? prev : code;
    const std::size_t length = table[start].length + (defining ? 1u : 0u);
    const std::uint8_t first = table[start].first;
    // Strings are written backwards from their last byte, straight into the caller's
    // buffer when they fit there.
    const bool fits = length <= n - done;
    std::uint8_t* p = (fits ? out + done : pending_) + length - 1;
    if (defining) *p-- = first;
    int c = start;
    while (c > kTiffLzwEnd) {
      *p-- = table[c].last;
      c = table[c].prefix;
    }
    *p = static_cast<std::uint8_t>(c);
    if (fits) {
      done += length;
    } else {
      const std::size_t k = n - done;
      std::memcpy(out + done, pending_, k);
      done = n;
      pendingAt_ = k;
      pendingLeft_ = length - k;
    }
    if (free < kTiffLzwTableSize) {
      const Entry& before = table[prev];
      table[free] = {static_cast<std::uint16_t>(prev), static_cast<std::uint16_t>(before.length + 1),
                     first, before.first};
      if (++free >= widenAt && width < kTiffLzwMaxBits) widenAt = (1 << ++width) - 1;
    }
    prev = code;
  }
  pos_ = pos;
  bits_ = bits;
  bitCount_ = bitCount;
  width_ = width;
  free_ = free;
  prev_ = prev;
  ended_ = ended;
  return done;
}

// ---------------------------------------------------------------------------------------
// Encoder

TiffLzwEncoder::TiffLzwEncoder(std::vector<std::uint8_t>* out) : out_(out) {
  std::memset(slotGeneration_, 0, sizeof slotGeneration_);
  resetTable();
  writeCode(kTiffLzwClear);
}

void TiffLzwEncoder::resetTable() {
  free_ = kTiffLzwFirstFree;
  width_ = kInitialWidth;
  // A new generation empties the table without touching it.
  if (++generation_ == 0) {
    std::memset(slotGeneration_, 0, sizeof slotGeneration_);
    generation_ = 1;
  }
}

void TiffLzwEncoder::writeCode(int code) {
  bits_ = (bits_ << width_) | std::uint32_t(code);
  bitCount_ += width_;
  while (bitCount_ >= 8) {
    bitCount_ -= 8;
    out_->push_back(static_cast<std::uint8_t>(bits_ >> bitCount_));
  }
}

// The table holds the same entries in the same order as a tree of first children and
// siblings would; only the search for (prefix, byte) is a hash lookup.
void TiffLzwEncoder::put(const std::uint8_t* bytes, std::size_t n) {
  if (!n) return;
  // Room for the worst case (a code of 12 bits and a clear code per byte), written through
  // a pointer and trimmed at the end; the state is held in locals meanwhile.
  const std::size_t before = out_->size();
  out_->resize(before + 3 * n + 8);
  std::uint8_t* o = out_->data() + before;
  std::uint32_t bits = bits_;
  int bitCount = bitCount_, width = width_, free = free_, prefix = prefix_;
  std::uint16_t generation = generation_;
  auto write = [&](int code) {
    bits = (bits << width) | std::uint32_t(code);
    bitCount += width;
    while (bitCount >= 8) {
      bitCount -= 8;
      *o++ = static_cast<std::uint8_t>(bits >> bitCount);
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t v = bytes[i];
    if (prefix < 0) {
      prefix = v;
      continue;
    }
    const std::uint32_t key = (std::uint32_t(prefix) << 8) | v;
    std::uint32_t slot = (key * 2654435761u) >> (32 - kHashBits);
    bool found = false;
    while (slotGeneration_[slot] == generation) {
      if (key_[slot] == key) {
        found = true;
        break;
      }
      slot = (slot + 1) & (kHashSize - 1);
    }
    if (found) {
      prefix = code_[slot];
      continue;
    }
    const int code = free++;
    key_[slot] = key;
    code_[slot] = static_cast<std::uint16_t>(code);
    slotGeneration_[slot] = generation;
    write(prefix);
    if (code == (1 << width) - 1 && width < kTiffLzwMaxBits) ++width;
    prefix = v;
    if (free > kTiffLzwLastCodeBeforeClear) {
      write(kTiffLzwClear);
      free = kTiffLzwFirstFree;
      width = kInitialWidth;
      if (++generation == 0) {  // a new generation empties the table without touching it
        std::memset(slotGeneration_, 0, sizeof slotGeneration_);
        generation = 1;
      }
    }
  }
  out_->resize(static_cast<std::size_t>(o - out_->data()));
  bits_ = bits;
  bitCount_ = bitCount;
  width_ = width;
  free_ = free;
  prefix_ = prefix;
  generation_ = generation;
}

void TiffLzwEncoder::finish() {
  if (prefix_ >= 0) writeCode(prefix_);
  writeCode(kTiffLzwEnd);
  writeCode(kTiffLzwEnd);
  bitCount_ = 0;
  bits_ = 0;
  prefix_ = -1;
}

}  // namespace quill
