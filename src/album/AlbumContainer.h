// The album container: the file layout shared by album files (.abm) and the button-face
// archive "Buttons.ui".
//
//   offset 0                 144-byte header: "PALM", file size, entry count, blob area
//                            offset, 128-byte description
//   144 + 288 x i            record i (AlbumRecord below)
//   144 + 288 x count        blob area: each record's data block at the blob area offset +
//                            the record's thumbnail offset, thumbnail size bytes long
//
// This file knows the layout and nothing else. What a reader does with it (how many
// entries it takes, what ends a walk, how paths are completed) is the caller's policy:
// LoadAlbum (album/Album.h) keeps 5000 entries and completes paths; ReadButtonFaces
// (album/ButtonFaces.h) keeps 1000 and names faces. Both walk the file with
// AlbumContainerReader:
//
//   AlbumContainerReader reader(file);
//   if (!reader.readHeader()) return false;            // short, or not "PALM"
//   for (std::uint32_t i = 0; i < myCap(reader.header().entryCount); ++i) {
//     AlbumRecord record;
//     if (!reader.readRecord(i, &record)) break;       // record not in the file
//     if (!reader.blobFits(record)) break;             // data block not in the file
//     ... allocate 288 + record.thumbnailSize + 10 bytes, then
//     reader.readBlob(record, where);                  // false on a short read or Esc
//   }
//
// The writing side is SaveAlbum (album/Album.h) for the in-memory album, which lays the
// file out with PlanAlbumLayout and EncodeAlbumHeader / EncodeAlbumRecord below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/FileIO.h"

namespace quill {

constexpr std::uint32_t kAlbumMagic = 0x4D4C4150;  // "PALM" read little-endian
constexpr std::size_t kAlbumHeaderBytes = 144;
constexpr std::size_t kAlbumRecordBytes = 288;
// Both text fields of the header and the records: zero-terminated, zero-padded.
constexpr std::size_t kAlbumTextBytes = 128;
// The longest text a field holds (one byte stays for the terminator).
constexpr std::size_t kAlbumTextLimit = kAlbumTextBytes - 1;

// Header field offsets.
namespace albumhdr {
constexpr std::size_t kMagic = 0, kFileSize = 4, kEntryCount = 8, kBlobOffset = 12,
                      kDescription = 16;
}  // namespace albumhdr
static_assert(albumhdr::kDescription + kAlbumTextBytes == kAlbumHeaderBytes,
              "the header is 144 bytes");

// Record field offsets (the layout of an album entry's first 288 bytes).
namespace albumrec {
constexpr std::size_t kFileSize = 0, kFileTime = 4, kPath = 8, kDescription = 136,
                      kPathBase = 264, kBitsPerPixel = 266, kWidth = 268, kHeight = 270,
                      kThumbnailOffset = 272, kThumbnailWidth = 276, kThumbnailHeight = 278,
                      kThumbnailSize = 280, kMarked = 284, kEffectCode = 286;
}  // namespace albumrec
static_assert(albumrec::kPath + kAlbumTextBytes == albumrec::kDescription, "path field");
static_assert(albumrec::kDescription + kAlbumTextBytes == albumrec::kPathBase, "text fields");
static_assert(albumrec::kEffectCode + 2 == kAlbumRecordBytes, "the record is 288 bytes");

struct AlbumHeader {
  std::uint32_t fileSize = 0;
  // As stored. Readers cap it by their own policy but place the blob area behind all the
  // records the header declares.
  std::uint32_t entryCount = 0;
  std::uint32_t blobOffset = 0;  // as stored; readers compute it from entryCount instead
  std::string description;       // at most kAlbumTextLimit characters
};

struct AlbumRecord {
  std::int32_t fileSize = 0;  // of the picture file when the entry was made
  std::int32_t fileTime = 0;  // its creation time, seconds since 1970 UTC
  std::string path;           // at most kAlbumTextLimit characters
  std::string description;    // at most kAlbumTextLimit characters
  std::uint16_t pathBase = 0;  // PathBase (album/PathBase.h)
  std::uint16_t bitsPerPixel = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint32_t thumbnailOffset = 0;  // from the start of the blob area
  std::uint16_t thumbnailWidth = 0;
  std::uint16_t thumbnailHeight = 0;
  std::uint32_t thumbnailSize = 0;  // bytes of the data block
  std::uint16_t marked = 0;
  std::uint16_t effectCode = 0;
};

// Field-by-field decoding of a 288-byte record and of a 144-byte header. Text fields are
// taken up to their first zero byte and never beyond kAlbumTextLimit characters, so a
// field without a terminator cannot run into the next one.
AlbumRecord DecodeAlbumRecord(const std::uint8_t* record);
// False when the bytes are fewer than 144 or do not begin with "PALM".
bool DecodeAlbumHeader(const std::uint8_t* bytes, std::size_t size, AlbumHeader* header);

// The 288 bytes of a record; texts longer than kAlbumTextLimit are cut (the program's
// paths never are: CurrentFileName holds at most 127 characters).
void EncodeAlbumRecord(const AlbumRecord& record, std::uint8_t* out);
// The 144 bytes of a header, magic included.
void EncodeAlbumHeader(const AlbumHeader& header, std::uint8_t* out);

// Where the file puts record i and the blob area when the header declares count records.
// 64-bit, since a hostile count can place them beyond any 32-bit offset.
std::uint64_t AlbumRecordOffset(std::uint64_t index);
std::uint64_t AlbumBlobAreaOffset(std::uint64_t count);

// The layout of a file about to be written: each data block's offset in the blob area
// (the running sum of the sizes before it) and the totals. ok is false when the file
// would not fit the 32-bit size and offset fields.
struct AlbumLayout {
  bool ok = false;
  std::vector<std::uint32_t> blobOffsets;
  std::uint32_t blobAreaOffset = 0;
  std::uint32_t fileSize = 0;
};
AlbumLayout PlanAlbumLayout(const std::vector<std::uint32_t>& blobSizes);

// Walks a container in a stream. Reads go through ReadChunked, so they come in pieces of at
// most 32767 bytes with the Esc test and the progress display between pieces.
class AlbumContainerReader {
 public:
  explicit AlbumContainerReader(FileStream& file);

  // Reads the 144-byte header from the start of the file. False when fewer bytes come or
  // the magic is not "PALM".
  bool readHeader();
  const AlbumHeader& header() const { return header_; }

  // Reads record index (at 144 + 288 x index). False when the whole record is not in the
  // file or Esc was pressed. raw, when given, receives the 288 bytes as stored.
  bool readRecord(std::uint32_t index, AlbumRecord* record, std::uint8_t* raw = nullptr);

  // Whether the record's data block lies wholly inside the file, behind all the records the
  // header declares. Callers ask before they allocate for the block, so that a size taken
  // from the file never decides an allocation by itself.
  bool blobFits(const AlbumRecord& record) const;
  // The record's data block (record.thumbnailSize bytes) into destination. False when it
  // does not fit the file, on a short read or on Esc.
  bool readBlob(const AlbumRecord& record, void* destination);

 private:
  FileStream& file_;
  AlbumHeader header_;
  std::uint64_t fileBytes_ = 0;
  bool sized_ = false;
};

}  // namespace quill
