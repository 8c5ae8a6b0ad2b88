/*
 * Takes and locks one block on construction, then unlocks it before freeing it; a null handle
 * skips both.
 */
#include "ops/ScratchBlock.h"

#include "shell/Helpers.h"

namespace quill {

ScratchBlock::ScratchBlock(std::size_t bytes) : block_(bytes ? AllocBlock(bytes) : nullptr) {
  if (block_) data_ = CurrentPlatform().blocks->lock(block_);
}

ScratchBlock::~ScratchBlock() {
  if (!block_) return;
  CurrentPlatform().blocks->unlock(block_);
  FreeBlock(block_);
}

}  // namespace quill
