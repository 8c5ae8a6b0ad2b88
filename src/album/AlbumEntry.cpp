/*
 * Builds and reads album entries held in platform blocks whose bytes are reachable only while
 * locked. MakeEntry measures the picture, allocates a block, samples the pixels into the part
 * behind the record and writes the record last. The public makers differ in the scale they ask for
 * and in where the file details come from. The accessors lock the block for one call and check its
 * size before they decode or encode the record.
 */
#include "album/AlbumEntry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "album/Thumbnail.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"

namespace quill {
namespace {

MemoryBlocks& Blocks() { return *CurrentPlatform().blocks; }

constexpr std::uint16_t kFieldLimit = std::numeric_limits<std::uint16_t>::max();

// Negative values become 0 and large ones stop at 2147483647, so a file of 3221225472 bytes is
// recorded as 2147483647 instead of a negative size.
std::int32_t ClampToInt32(long long v) {
  constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(v, 0LL, kMax));
}

}  // namespace

// A null handle or a failed lock leaves data_ null and size_ 0. Construction reports nothing else,
// so users test the object before touching data().
EntryLock::EntryLock(BlockHandle entry) : block_(entry) {
  if (!block_) return;
  data_ = static_cast<std::uint8_t*>(Blocks().lock(block_));
  size_ = data_ ? Blocks().size(block_) : 0;
}

EntryLock::~EntryLock() {
  if (block_ && data_) Blocks().unlock(block_);
}

BlockHandle AllocateAlbumEntry(std::uint32_t blobBytes) {
  // Summed in 64 bits because a 32-bit size_t would wrap: 4294967295 + 298 would come out as 297
  // and yield a tiny block.
  const std::uint64_t bytes = std::uint64_t(kEntryBlobOffset) + blobBytes + kBlockSpare;
  if (bytes > std::numeric_limits<std::size_t>::max()) return nullptr;
  return Blocks().allocate(static_cast<std::size_t>(bytes));
}

void FreeAlbumEntry(BlockHandle entry) {
  if (entry) Blocks().release(entry);
}

AlbumRecord AlbumEntryRecord(BlockHandle entry) {
  EntryLock lock(entry);
  if (!lock || lock.size() < kAlbumRecordBytes) return AlbumRecord();
  return DecodeAlbumRecord(lock.data());
}

void SetAlbumEntryRecord(BlockHandle entry, const AlbumRecord& record) {
  EntryLock lock(entry);
  if (!lock || lock.size() < kAlbumRecordBytes) return;
  EncodeAlbumRecord(record, lock.data());
}

bool AlbumEntryBlobFits(BlockHandle entry) {
  EntryLock lock(entry);
  if (!lock || lock.size() < kAlbumRecordBytes) return false;
  const std::uint32_t size = DecodeAlbumRecord(lock.data()).thumbnailSize;
  // The subtraction cannot wrap, since the check above ensures at least 288 bytes. Spare bytes
  // count as inside: when size() is 398, a thumbnail size up to 110 passes.
  return size <= lock.size() - kEntryBlobOffset;
}

Image AlbumEntryThumbnail(BlockHandle entry) {
  EntryLock lock(entry);
  if (!lock || lock.size() < kAlbumRecordBytes) return Image();
  const std::uint32_t size = DecodeAlbumRecord(lock.data()).thumbnailSize;
  if (size > lock.size() - kEntryBlobOffset) return Image();
  // The image is built before the lock's destructor runs, so the block stays locked while its
  // bytes are decoded.
  return DecodeAlbumBlob(lock.data() + kEntryBlobOffset, size);
}

void PictureFileStatus(const char* path, std::int32_t* fileSize, std::int32_t* fileTime) {
  *fileSize = 0;
  *fileTime = 0;
  struct stat status;
  if (!path || stat(path, &status) != 0) return;
  *fileSize = ClampToInt32(static_cast<long long>(status.st_size));
#ifdef _WIN32
  // The Windows C runtime reports the creation time as st_ctime.
  *fileTime = ClampToInt32(static_cast<long long>(status.st_ctime));
#else
  *fileTime = ClampToInt32(static_cast<long long>(status.st_mtime));
#endif
}

namespace {

enum class BlobScale { Thumbnail, FullSize };

BlockHandle MakeEntry(const Image& picture, const AlbumEntrySource& source, BlobScale scale) {
  if (!picture) return nullptr;
  std::int32_t width = 0, height = 0;
  int bits = 0;
  {
    ImageLock lock(picture);
    // The dimensions come from the info header, so a block too small to hold one is refused before
    // they are read.
    if (lock.blockSize() < bih::kInfoHeaderSize) return nullptr;
    width = lock.width();
    height = lock.height();
    bits = lock.bitsPerPixel();
  }
  ThumbnailSize size = ThumbnailSizeFor(width, height);
  if (scale == BlobScale::FullSize) {
    // The data block's sides go into 16-bit record fields, and a clamped side would disagree with
    // the pixels. A thumbnail entry has its own smaller sides, so there only the recorded picture
    // size is clamped.
    if (width > kFieldLimit || height > kFieldLimit) return nullptr;
    size = {width, height};
  }
  if (size.width <= 0 || size.height <= 0) return nullptr;
  const std::uint32_t blobBytes = ThumbnailBlobBytes(size);
  if (blobBytes == 0) return nullptr;
  BlockHandle entry = AllocateAlbumEntry(blobBytes);
  if (!entry) return nullptr;
  bool sampled = false;
  {
    // The scope ends the lock before the block is freed below or locked again by
    // SetAlbumEntryRecord. If locking fails, sampled stays false and the entry is released.
    EntryLock lock(entry);
    sampled = lock && SampleThumbnail(picture, size, lock.data() + kEntryBlobOffset,
                                      lock.size() - kEntryBlobOffset);
  }
  if (!sampled) {
    FreeAlbumEntry(entry);
    return nullptr;
  }
  // The fields not set here keep their zeros: marked, and thumbnailOffset, which has no use in
  // memory because the data sits directly behind the record.
  AlbumRecord record;
  record.fileSize = source.fileSize;
  record.fileTime = source.fileTime;
  record.path = source.path;
  record.description = source.description;
  record.pathBase = source.pathBase;
  record.bitsPerPixel = static_cast<std::uint16_t>(bits);
  // The record's sides are 16 bits; a larger picture records the largest value instead of
  // a wrapped one.
  record.width = static_cast<std::uint16_t>(std::min<std::int32_t>(width, kFieldLimit));
  record.height = static_cast<std::uint16_t>(std::min<std::int32_t>(height, kFieldLimit));
  record.thumbnailWidth = static_cast<std::uint16_t>(size.width);
  record.thumbnailHeight = static_cast<std::uint16_t>(size.height);
  record.thumbnailSize = blobBytes;
  record.effectCode = source.effectCode;
  SetAlbumEntryRecord(entry, record);
  return entry;
}

}  // namespace

BlockHandle MakeAlbumEntryFor(const Image& picture, const AlbumEntrySource& source) {
  return MakeEntry(picture, source, BlobScale::Thumbnail);
}

BlockHandle MakeFullSizeEntry(const Image& picture, const AlbumEntrySource& source) {
  return MakeEntry(picture, source, BlobScale::FullSize);
}

// CurrentFileName is read at the time of the call, so it must still name the file the picture came
// from.
BlockHandle MakeAlbumEntry(const Image& picture) {
  AlbumEntrySource source;
  source.path = CurrentFileName;
  PictureFileStatus(CurrentFileName, &source.fileSize, &source.fileTime);
  return MakeAlbumEntryFor(picture, source);
}

}  // namespace quill
