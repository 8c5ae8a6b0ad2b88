// Working memory of an image operation (histograms, error rows): one block through
// AllocBlock, so running out of memory warns once like every other allocation, locked
// for the lifetime of the object and freed with it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/Platform.h"

namespace quill {

class ScratchBlock {
 public:
  // Empty (data() is null) after AllocBlock's warning when memory runs out, and without
  // allocating anything when bytes is 0.
  explicit ScratchBlock(std::size_t bytes);
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;
  ~ScratchBlock();

  explicit operator bool() const { return data_ != nullptr; }
  // Zero-filled bytes, at least as many as asked for.
  void* data() const { return data_; }
  template <typename T>
  T* as() const { return static_cast<T*>(data_); }

 private:
  BlockHandle block_ = nullptr;
  void* data_ = nullptr;
};

}  // namespace quill
