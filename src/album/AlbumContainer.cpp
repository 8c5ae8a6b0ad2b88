/*
 * Translates album headers and records between packed little-endian bytes and structs, works out
 * where data blocks go in a file about to be written, and reads an existing file piece by piece.
 * The decoders and encoders step through the fields in file order without naming offsets, so a
 * field changed in one must change in its counterpart. readHeader has to succeed first, because
 * blobFits and readBlob place the blob area by the entry count it stores. The reader's methods
 * seek for themselves, so record and block reads may alternate.
 */
#include "album/AlbumContainer.h"

#include <cstring>
#include <limits>

#include "formats/ByteReader.h"
#include "formats/Chunked.h"

namespace quill {
namespace {

// A text field up to its first zero byte, at most kAlbumTextLimit characters.
std::string TextField(ByteReader& r) {
  // The full 128 bytes are consumed before the text is measured, which leaves the reader at the
  // next field however short the text is.
  const std::uint8_t* p = r.bytes(kAlbumTextBytes);
  if (!p) return std::string();
  std::size_t n = 0;
  while (n < kAlbumTextLimit && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// Writes exactly 128 bytes so that the fields behind keep their offsets: a 5-character text gets
// 123 fill bytes, a 200-character one is cut to 127 and gets 1.
void PutText(ByteWriter& w, const std::string& text) {
  const std::size_t n = text.size() < kAlbumTextLimit ? text.size() : kAlbumTextLimit;
  w.bytes(text.data(), n);
  w.fill(kAlbumTextBytes - n);
}

}  // namespace

AlbumRecord DecodeAlbumRecord(const std::uint8_t* record) {
  ByteReader r(record, kAlbumRecordBytes);
  AlbumRecord out;
  out.fileSize = r.s32le();
  out.fileTime = r.s32le();
  out.path = TextField(r);
  out.description = TextField(r);
  out.pathBase = r.u16le();
  out.bitsPerPixel = r.u16le();
  out.width = r.u16le();
  out.height = r.u16le();
  out.thumbnailOffset = r.u32le();
  out.thumbnailWidth = r.u16le();
  out.thumbnailHeight = r.u16le();
  out.thumbnailSize = r.u32le();
  out.marked = r.u16le();
  out.effectCode = r.u16le();
  return out;
}

bool DecodeAlbumHeader(const std::uint8_t* bytes, std::size_t size, AlbumHeader* header) {
  ByteReader r(bytes, size);
  const std::uint32_t magic = r.u32le();
  AlbumHeader h;
  h.fileSize = r.u32le();
  h.entryCount = r.u32le();
  h.blobOffset = r.u32le();
  h.description = TextField(r);
  // One test after the last read covers a short buffer at whichever field it ended; on failure the
  // caller's header is left untouched.
  if (!r.ok() || magic != kAlbumMagic) return false;
  *header = std::move(h);
  return true;
}

void EncodeAlbumRecord(const AlbumRecord& record, std::uint8_t* out) {
  ByteWriter w(kAlbumRecordBytes);
  w.u32le(static_cast<std::uint32_t>(record.fileSize));
  w.u32le(static_cast<std::uint32_t>(record.fileTime));
  PutText(w, record.path);
  PutText(w, record.description);
  w.u16le(record.pathBase);
  w.u16le(record.bitsPerPixel);
  w.u16le(record.width);
  w.u16le(record.height);
  w.u32le(record.thumbnailOffset);
  w.u16le(record.thumbnailWidth);
  w.u16le(record.thumbnailHeight);
  w.u32le(record.thumbnailSize);
  w.u16le(record.marked);
  w.u16le(record.effectCode);
  std::memcpy(out, w.data(), kAlbumRecordBytes);
}

void EncodeAlbumHeader(const AlbumHeader& header, std::uint8_t* out) {
  ByteWriter w(kAlbumHeaderBytes);
  w.u32le(kAlbumMagic);
  w.u32le(header.fileSize);
  w.u32le(header.entryCount);
  w.u32le(header.blobOffset);
  PutText(w, header.description);
  std::memcpy(out, w.data(), kAlbumHeaderBytes);
}

std::uint64_t AlbumRecordOffset(std::uint64_t index) {
  return kAlbumHeaderBytes + kAlbumRecordBytes * index;
}

std::uint64_t AlbumBlobAreaOffset(std::uint64_t count) { return AlbumRecordOffset(count); }

// For sizes {100, 50} the area starts at 144 + 2 x 288 = 720, the offsets are 0 and 100, and the
// file size is 870.
AlbumLayout PlanAlbumLayout(const std::vector<std::uint32_t>& blobSizes) {
  constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
  AlbumLayout layout;
  const std::uint64_t area = AlbumBlobAreaOffset(blobSizes.size());
  if (area > kLimit) return layout;
  std::uint64_t running = 0;
  layout.blobOffsets.reserve(blobSizes.size());
  for (std::uint32_t size : blobSizes) {
    layout.blobOffsets.push_back(static_cast<std::uint32_t>(running));
    running += size;
    // Tested after each addition, so the 64-bit sum cannot wrap and the next offset fits its
    // 32-bit cast. A fresh layout is returned so that no partial offsets escape.
    if (area + running > kLimit) return AlbumLayout();
  }
  layout.ok = true;
  layout.blobAreaOffset = static_cast<std::uint32_t>(area);
  layout.fileSize = static_cast<std::uint32_t>(area + running);
  return layout;
}

AlbumContainerReader::AlbumContainerReader(FileStream& file) : file_(file) {
  sized_ = file_.size(&fileBytes_);
}

bool AlbumContainerReader::readHeader() {
  std::uint8_t bytes[kAlbumHeaderBytes];
  if (!file_.seek(0) || ReadChunked(file_, bytes, sizeof bytes) != sizeof bytes) return false;
  return DecodeAlbumHeader(bytes, sizeof bytes, &header_);
}

bool AlbumContainerReader::readRecord(std::uint32_t index, AlbumRecord* record,
                                      std::uint8_t* raw) {
  std::uint8_t bytes[kAlbumRecordBytes];
  if (!file_.seek(AlbumRecordOffset(index)) ||
      ReadChunked(file_, bytes, sizeof bytes) != sizeof bytes)
    return false;
  *record = DecodeAlbumRecord(bytes);
  // The stored bytes can hold data behind a text's terminator, which the decoded record drops.
  if (raw) std::memcpy(raw, bytes, sizeof bytes);
  return true;
}

bool AlbumContainerReader::blobFits(const AlbumRecord& record) const {
  // A stream that cannot tell its length is trusted no further than its reads.
  if (!sized_) return true;
  // Uses the declared count even if the caller stops earlier: with 6000 declared entries the area
  // starts at 1728144.
  const std::uint64_t start = AlbumBlobAreaOffset(header_.entryCount) + record.thumbnailOffset;
  // The start is compared first because the unsigned subtraction would wrap for a start past the
  // end. In a 1000-byte file with start 900, a size of 100 fits and 101 does not.
  return start <= fileBytes_ && record.thumbnailSize <= fileBytes_ - start;
}

bool AlbumContainerReader::readBlob(const AlbumRecord& record, void* destination) {
  if (!blobFits(record)) return false;
  const std::uint64_t start = AlbumBlobAreaOffset(header_.entryCount) + record.thumbnailOffset;
  if (!file_.seek(start)) return false;
  return ReadChunked(file_, destination, record.thumbnailSize) == record.thumbnailSize;
}

}  // namespace quill
