#include "formats/GifLzw.h"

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
  resetTable();
}

void GifLzwDecoder::resetTable() {
  free_ = firstFree_;
  width_ = initialWidth_;
  prev_ = -1;
}

int GifLzwDecoder::nextCode() {
  while (bitCount_ < width_) {
    if (pos_ >= size_) return -1;
    bits_ |= std::uint32_t(data_[pos_++]) << bitCount_;
    bitCount_ += 8;
  }
  const int code = static_cast<int>(bits_ & ((1u << width_) - 1));
  bits_ >>= width_;
  bitCount_ -= width_;
  return code;
}

void GifLzwDecoder::decodeString() {
  for (;;) {
    const int code = nextCode();
    if (code < 0 || code == end_) {
      ended_ = true;
      return;
    }
    if (code == clear_) {
      resetTable();
      continue;
    }
    if (prev_ < 0) {
      // The first code after a clear (or at the start) stands for one value; a table
      // code here refers to an entry that does not exist.
      if (code > end_) {
        ended_ = true;
        return;
      }
      stack_[top_++] = static_cast<std::uint8_t>(code);
      prev_ = code;
      firstOfPrev_ = static_cast<std::uint8_t>(code);
      return;
    }
    if (code > free_ || code >= kGifTableSize) {
      ended_ = true;  // a code beyond the table: the stream is damaged from here on
      return;
    }
    int c = code;
    if (code == free_) {
      // The entry being defined: the previous string plus its own first value.
      stack_[top_++] = firstOfPrev_;
      c = prev_;
    }
    while (c > end_) {
      stack_[top_++] = suffix_[c];
      c = prefix_[c];
    }
    stack_[top_++] = static_cast<std::uint8_t>(c);
    const std::uint8_t first = static_cast<std::uint8_t>(c);
    if (free_ < kGifTableSize) {
      prefix_[free_] = static_cast<std::uint16_t>(prev_);
      suffix_[free_] = first;
      ++free_;
      // The code just added was 2^width - 1: the next one needs another bit.
      if (free_ >= (1 << width_) && width_ < kGifMaxCodeBits) ++width_;
    }
    prev_ = code;
    firstOfPrev_ = first;
    return;
  }
}

std::size_t GifLzwDecoder::read(std::uint8_t* out, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    while (top_ > 0 && done < n) out[done++] = stack_[--top_];
    if (done == n || ended_) break;
    decodeString();
  }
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
  resetTable();
  writeCode(clear_);
}

void GifLzwEncoder::resetTable() {
  free_ = firstFree_;
  width_ = initialWidth_;
  // Entries above the roots are initialised when they are added.
  for (int i = 0; i < clear_; ++i) firstChild_[i] = -1;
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

void GifLzwEncoder::put(const std::uint8_t* pixels, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t v = pixels[i];
    if (prefix_ < 0) {
      prefix_ = v;
      continue;
    }
    int c = firstChild_[prefix_];
    while (c >= 0 && value_[c] != v) c = sibling_[c];
    if (c >= 0) {
      prefix_ = c;
      continue;
    }
    const int code = free_++;
    value_[code] = v;
    firstChild_[code] = -1;
    sibling_[code] = firstChild_[prefix_];
    firstChild_[prefix_] = static_cast<std::int16_t>(code);
    writeCode(prefix_);
    // The decoder, one entry behind, reads the next code with one bit more.
    if (code == (1 << width_) && width_ < kGifMaxCodeBits) ++width_;
    prefix_ = v;
    if (free_ > kGifLastCodeBeforeClear) {
      writeCode(clear_);
      resetTable();
    }
  }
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
