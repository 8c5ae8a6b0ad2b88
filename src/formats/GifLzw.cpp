#include "formats/GifLzw.h"

#include <algorithm>
#include <cstring>

namespace quill {

std::size_t JoinGifSubBlocks(std::uint8_t* data, std::size_t size) {
  std::size_t in = 0, out = 0;
  while (in < size) {
    const std::size_t length = data[in++];
    if (length == 0) break;
    const std::size_t take = length < size - in ? length : size - in;
    std::memmove(data + out, data + in, take);
    out += take;
    in += take;
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Decoder

GifLzwDecoder::GifLzwDecoder(int minCodeSize, const std::uint8_t* codes, std::size_t size)
    : data_(codes),
      size_(codes ? size : 0),
      clear_(1 << minCodeSize),
      end_(clear_ + 1),
      firstFree_(clear_ + 2),
      initialWidth_(minCodeSize + 1) {
  for (int i = 0; i < clear_; ++i) {
    const std::uint8_t v = static_cast<std::uint8_t>(i);
    table_[i] = {0, 1, v, v};
  }
  resetTable();
}

void GifLzwDecoder::resetTable() {
  free_ = firstFree_;
  width_ = initialWidth_;
  prev_ = -1;
}

std::size_t GifLzwDecoder::read(std::uint8_t* out, std::size_t n) {
  // The state lives in locals while decoding: the byte stores below could alias the
  // members and would make the compiler reload them after every byte.
  const std::uint8_t* const data = data_;
  const std::size_t size = size_;
  Entry* const table = table_;
  const int clear = clear_, end = end_;
  std::size_t pos = pos_;
  std::uint64_t bits = bits_;
  int bitCount = bitCount_, width = width_, free = free_, prev = prev_;
  int widenAt = 1 << width;  // the code just added was 2^width - 1: one bit more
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
        bits |= std::uint64_t(std::uint32_t(data[pos]) | (std::uint32_t(data[pos + 1]) << 8) |
                              (std::uint32_t(data[pos + 2]) << 16) | (std::uint32_t(data[pos + 3]) << 24))
                << bitCount;
        pos += 4;
        bitCount += 32;
      } else {
        while (bitCount < width && pos < size) {
          bits |= std::uint64_t(data[pos++]) << bitCount;
          bitCount += 8;
        }
        if (bitCount < width) {  // the end of the data ends the stream like an end code
          ended = true;
          break;
        }
      }
    }
    const int code = static_cast<int>(bits & ((1u << width) - 1));
    bits >>= width;
    bitCount -= width;

    if (code < clear) {
      // A single value, the most common string in pictures with fine detail.
      if (prev >= 0 && free < kGifTableSize) {
        const Entry& before = table[prev];
        table[free] = {static_cast<std::uint16_t>(prev), static_cast<std::uint16_t>(before.length + 1),
                       static_cast<std::uint8_t>(code), before.first};
        if (++free >= widenAt && width < kGifMaxCodeBits) widenAt = 1 << ++width;
      }
      out[done++] = static_cast<std::uint8_t>(code);
      prev = code;
      continue;
    }
    if (code == clear) {
      free = firstFree_;
      width = initialWidth_;
      widenAt = 1 << width;
      prev = -1;
      continue;
    }
    // The end code, a table code right after a clear (no entry exists yet) or beyond the
    // table: the stream ends; what came before is kept.
    if (code == end || prev < 0 || code > free || code >= kGifTableSize) {
      ended = true;
      break;
    }
    // A code equal to the next free one is the previous string plus its own first value.
    const bool defining = code == free;
    const int start = defining ? prev : code;
    const std::size_t length = table[start].length + (defining ? 1u : 0u);
    const std::uint8_t first = table[start].first;
    // Strings are written backwards from their last value, straight into the caller's
    // buffer when they fit there.
    const bool fits = length <= n - done;
    std::uint8_t* p = (fits ? out + done : pending_) + length - 1;
    if (defining) *p-- = first;
    int c = start;
    while (c > end) {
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
    if (free < kGifTableSize) {
      const Entry& before = table[prev];
      table[free] = {static_cast<std::uint16_t>(prev), static_cast<std::uint16_t>(before.length + 1),
                     first, before.first};
      if (++free >= widenAt && width < kGifMaxCodeBits) widenAt = 1 << ++width;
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

GifLzwEncoder::GifLzwEncoder(int minCodeSize, std::vector<std::uint8_t>* out)
    : out_(out),
      clear_(1 << minCodeSize),
      end_(clear_ + 1),
      firstFree_(clear_ + 2),
      initialWidth_(minCodeSize + 1) {
  std::memset(slotGeneration_, 0, sizeof slotGeneration_);
  resetTable();
  writeCode(clear_);
}

void GifLzwEncoder::resetTable() {
  free_ = firstFree_;
  width_ = initialWidth_;
  // A new generation empties the table without touching it.
  if (++generation_ == 0) {
    std::memset(slotGeneration_, 0, sizeof slotGeneration_);
    generation_ = 1;
  }
}

void GifLzwEncoder::flushBlock() {
  if (!blockLength_) return;
  out_->push_back(static_cast<std::uint8_t>(blockLength_));
  out_->insert(out_->end(), block_, block_ + blockLength_);
  blockLength_ = 0;
}

void GifLzwEncoder::writeCode(int code) {
  bits_ |= std::uint32_t(code) << bitCount_;
  bitCount_ += width_;
  while (bitCount_ >= 8) {
    block_[blockLength_++] = static_cast<std::uint8_t>(bits_);
    bits_ >>= 8;
    bitCount_ -= 8;
    if (blockLength_ == kGifBlockBytes) flushBlock();
  }
}

// The table holds the same entries in the same order as a tree of first children and
// siblings would; only the search for (prefix, value) is a hash lookup.
void GifLzwEncoder::put(const std::uint8_t* pixels, std::size_t n) {
  // The state is held in locals meanwhile (stores of bytes could alias the members).
  std::uint32_t bits = bits_;
  int bitCount = bitCount_, width = width_, free = free_, prefix = prefix_;
  std::uint16_t generation = generation_;
  auto write = [&](int code) {
    bits |= std::uint32_t(code) << bitCount;
    bitCount += width;
    while (bitCount >= 8) {
      block_[blockLength_++] = static_cast<std::uint8_t>(bits);
      bits >>= 8;
      bitCount -= 8;
      if (blockLength_ == kGifBlockBytes) flushBlock();
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t v = pixels[i];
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
    // The decoder, one entry behind, reads the next code with one bit more.
    if (code == (1 << width) && width < kGifMaxCodeBits) ++width;
    prefix = v;
    if (free > kGifLastCodeBeforeClear) {
      write(clear_);
      free = firstFree_;
      width = initialWidth_;
      if (++generation == 0) {  // a new generation empties the table without touching it
        std::memset(slotGeneration_, 0, sizeof slotGeneration_);
        generation = 1;
      }
    }
  }
  bits_ = bits;
  bitCount_ = bitCount;
  width_ = width;
  free_ = free;
  prefix_ = prefix;
  generation_ = generation;
}

void GifLzwEncoder::finish() {
  if (prefix_ >= 0) writeCode(prefix_);
  writeCode(end_);
  if (bitCount_ > 0) {
    block_[blockLength_++] = static_cast<std::uint8_t>(bits_);
    bits_ = 0;
    bitCount_ = 0;
    if (blockLength_ == kGifBlockBytes) flushBlock();
  }
  flushBlock();
  out_->push_back(0);
  prefix_ = -1;
}

}  // namespace quill
