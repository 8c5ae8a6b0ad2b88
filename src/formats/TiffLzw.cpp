#include "formats/TiffLzw.h"

namespace quill {
namespace {
constexpr int kInitialWidth = 9;
}  // namespace

// ---------------------------------------------------------------------------------------
// Decoder

TiffLzwDecoder::TiffLzwDecoder(const std::uint8_t* codes, std::size_t size)
    : data_(codes), size_(codes ? size : 0) {
  resetTable();
}

void TiffLzwDecoder::resetTable() {
  free_ = kTiffLzwFirstFree;
  width_ = kInitialWidth;
  prev_ = -1;
}

int TiffLzwDecoder::nextCode() {
  while (bitCount_ < width_) {
    if (pos_ >= size_) return -1;
    bits_ = (bits_ << 8) | data_[pos_++];
    bitCount_ += 8;
  }
  bitCount_ -= width_;
  return static_cast<int>((bits_ >> bitCount_) & ((1u << width_) - 1));
}

void TiffLzwDecoder::decodeString() {
  for (;;) {
    const int code = nextCode();
    if (code < 0 || code == kTiffLzwEnd) {
      ended_ = true;
      return;
    }
    if (code == kTiffLzwClear) {
      resetTable();
      continue;
    }
    if (prev_ < 0) {
      if (code > kTiffLzwEnd) {  // a table code with an empty table
        ended_ = true;
        return;
      }
      stack_[top_++] = static_cast<std::uint8_t>(code);
      prev_ = code;
      firstOfPrev_ = static_cast<std::uint8_t>(code);
      return;
    }
    if (code > free_ || code >= kTiffLzwTableSize) {
      ended_ = true;
      return;
    }
    int c = code;
    if (code == free_) {
      stack_[top_++] = firstOfPrev_;
      c = prev_;
    }
    while (c > kTiffLzwEnd) {
      stack_[top_++] = suffix_[c];
      c = prefix_[c];
    }
    stack_[top_++] = static_cast<std::uint8_t>(c);
    const std::uint8_t first = static_cast<std::uint8_t>(c);
    if (free_ < kTiffLzwTableSize) {
      prefix_[free_] = static_cast<std::uint16_t>(prev_);
      suffix_[free_] = first;
      ++free_;
      // One entry early: after entry 510 the codes are 10 bits wide, and so on.
      if (free_ >= (1 << width_) - 1 && width_ < kTiffLzwMaxBits) ++width_;
    }
    prev_ = code;
    firstOfPrev_ = first;
    return;
  }
}

std::size_t TiffLzwDecoder::read(std::uint8_t* out, std::size_t n) {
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

TiffLzwEncoder::TiffLzwEncoder(std::vector<std::uint8_t>* out) : out_(out) {
  resetTable();
  writeCode(kTiffLzwClear);
}

void TiffLzwEncoder::resetTable() {
  free_ = kTiffLzwFirstFree;
  width_ = kInitialWidth;
  for (int i = 0; i < kTiffLzwClear; ++i) firstChild_[i] = -1;
}

void TiffLzwEncoder::writeCode(int code) {
  bits_ = (bits_ << width_) | std::uint32_t(code);
  bitCount_ += width_;
  while (bitCount_ >= 8) {
    bitCount_ -= 8;
    out_->push_back(static_cast<std::uint8_t>(bits_ >> bitCount_));
  }
}

void TiffLzwEncoder::put(const std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t v = bytes[i];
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
    if (code == (1 << width_) - 1 && width_ < kTiffLzwMaxBits) ++width_;
    prefix_ = v;
    if (free_ > kTiffLzwLastCodeBeforeClear) {
      writeCode(kTiffLzwClear);
      resetTable();
    }
  }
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
