/*
 * Allocates record blocks and locks them for a scope; a null or too small block gives a lock that
 * tests false, so callers test it before reaching through it.
 */
#include "image/DocumentRecord.h"

#include "shell/Helpers.h"

namespace quill {

BlockHandle AllocDocumentRecord() { return AllocBlock(kDocumentRecordBlockBytes); }

bool IsDocumentRecordBlock(BlockHandle block) {
  return block && CurrentPlatform().blocks->size(block) >= kDocumentRecordBlockBytes;
}

RecordLock::RecordLock(BlockHandle block)
    : block_(block),
      record_(IsDocumentRecordBlock(block)
                  ? static_cast<DocumentRecord*>(CurrentPlatform().blocks->lock(block))
                  : nullptr) {}

RecordLock::~RecordLock() {
  if (record_) CurrentPlatform().blocks->unlock(block_);
}

}  // namespace quill
