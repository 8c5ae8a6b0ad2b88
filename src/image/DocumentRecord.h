// The record of a view window: the photo a document owns with its size, cached palette,
// zoom and selection state. Document windows, preview panes, the template photo windows
// and the stitch window all keep one in window slot 0, so one painter draws any of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

// Held in one zero-filled movable block. The block is 68 bytes in the Windows program,
// which is also how a document's slot 0 is told from other windows' slot-0 data; handles
// are pointer-sized, so natively the record is larger.
struct DocumentRecord {
  BlockHandle image;          // the photo; owned by the record
  std::uint16_t headerBytes;  // HeaderBytes of the Image (40 for documents)
  std::uint16_t width;        // pixel size of the Image
  std::uint16_t height;
  void* palette;              // palette handle cached by the painter, or null
  std::int32_t zoom;          // 0 is 1:1, z > 0 magnifies by z + 1, z < 0 reduces by 1 - z
  std::int32_t selectionKind; // 0 none, 1 rectangle, other values a masked shape
  std::int32_t selectionLeft, selectionTop, selectionRight, selectionBottom;
  BlockHandle floating;       // lifted pixels of the selection, or null; owned
  BlockHandle mask;           // one-bit mask of the selection rectangle, or null; owned
  std::int32_t modified;      // changed since created, opened or saved
  std::uint8_t reserved[16];
};

constexpr std::size_t kDocumentRecordBytes = 68;
static_assert(sizeof(void*) != 4 || sizeof(DocumentRecord) == kDocumentRecordBytes,
              "the record block of the Windows program is 68 bytes");
constexpr std::size_t kDocumentRecordBlockBytes =
    sizeof(DocumentRecord) > kDocumentRecordBytes ? sizeof(DocumentRecord) : kDocumentRecordBytes;

// A new zero-filled record block (AllocBlock: warns and gives null when memory runs out).
BlockHandle AllocDocumentRecord();
// Whether a block is large enough to be a record.
bool IsDocumentRecordBlock(BlockHandle block);

// The record of a block for the duration of a scope.
class RecordLock {
 public:
  explicit RecordLock(BlockHandle block);
  ~RecordLock();
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;
  DocumentRecord* operator->() const { return record_; }
  DocumentRecord& operator*() const { return *record_; }
  explicit operator bool() const { return record_ != nullptr; }

 private:
  BlockHandle block_;
  DocumentRecord* record_;
};

// An Image handle that someone else owns, seen through the Image interface for the scope
// of a call (the record's photo handed to a writer, say).
class BorrowedImage {
 public:
  explicit BorrowedImage(BlockHandle block) : image_(block) {}
  ~BorrowedImage() { image_.release(); }
  BorrowedImage(const BorrowedImage&) = delete;
  BorrowedImage& operator=(const BorrowedImage&) = delete;
  const Image& get() const { return image_; }

 private:
  Image image_;
};

}  // namespace quill
