// An album entry (`AlbumEntry`): one movable block holding the 288-byte record and, right
// behind it, the thumbnail's data block (its header at offset 288, its pixels at 328),
// plus the 10 spare bytes every block carries. Entries are made zero-filled and freed only
// by ClearAlbum or a refused AppendAlbumEntry (album/Album.h).
//
// The button faces of "Buttons.ui" are held in the same kind of block (album/ButtonFaces.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "album/AlbumContainer.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

constexpr std::size_t kEntryBlobOffset = kAlbumRecordBytes;

// A lock on an entry block for the duration of a scope.
class EntryLock {
 public:
  explicit EntryLock(BlockHandle entry);
  EntryLock(const EntryLock&) = delete;
  EntryLock& operator=(const EntryLock&) = delete;
  ~EntryLock();
  explicit operator bool() const { return data_ != nullptr; }
  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  BlockHandle block_;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// A zero-filled entry block for a data block of blobBytes: 288 + blobBytes + 10 bytes.
// Null, without a message, when memory runs out or the size cannot be represented.
BlockHandle AllocateAlbumEntry(std::uint32_t blobBytes);
void FreeAlbumEntry(BlockHandle entry);

// The record of an entry block; a default record for a null or too small block.
AlbumRecord AlbumEntryRecord(BlockHandle entry);
// Replaces the record of an entry block (nothing for a null or too small block).
void SetAlbumEntryRecord(BlockHandle entry, const AlbumRecord& record);
// Whether the record's thumbnail size lies inside the block (always true for the blocks
// this program makes; a caller that edits records keeps it so).
bool AlbumEntryBlobFits(BlockHandle entry);
// The entry's thumbnail (or face) as a new Image, decoded from the bytes its record names
// and only when those lie inside the block and agree with their own header; else empty.
Image AlbumEntryThumbnail(BlockHandle entry);

// What a new entry says about its picture file, for entries made for a file other than
// CurrentFileName (the asset tool's sample album, its faces).
struct AlbumEntrySource {
  std::string path;  // at most 127 characters
  std::int32_t fileSize = 0;
  std::int32_t fileTime = 0;
  std::string description;
  std::uint16_t pathBase = 0;
  std::uint16_t effectCode = 0;
};

// Size and creation time of a picture file as a record keeps them (the last-write time
// where the file system keeps no creation time); both 0 when the file cannot be examined.
void PictureFileStatus(const char* path, std::int32_t* fileSize, std::int32_t* fileTime);

// MakeAlbumEntry: a new entry for the picture file named by CurrentFileName whose pixels
// are the Image (24, 8, 4 or 1 bits): its thumbnail (Thumbnail.h), the file's size and time,
// the path, the Image's depth and size, marked 0, effect code 0. Null when the Image is
// empty or unsound, or memory runs out (silently).
BlockHandle MakeAlbumEntry(const Image& picture);
BlockHandle MakeAlbumEntryFor(const Image& picture, const AlbumEntrySource& source);
// The same with the whole picture at its own size as the data block (24 bits), for archives
// whose entries are pictures rather than thumbnails: the faces of "Buttons.ui". Null for
// sides above 65535.
BlockHandle MakeFullSizeEntry(const Image& picture, const AlbumEntrySource& source);

}  // namespace quill
