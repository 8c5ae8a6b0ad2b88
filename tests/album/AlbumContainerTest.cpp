// The container layout: records and headers field by field, texts without terminators,
// the layout of a file to be written, and where the reader looks for data blocks.
#include <gtest/gtest.h>

#include <cstring>

#include "AlbumTestSupport.h"
#include "album/AlbumContainer.h"

namespace quill::test {
namespace {

// All values differ, so two fields read from each other's place cannot go unnoticed. The thumbnail
// offset has four different bytes to reveal a wrong byte order, and the negative file size checks
// that the sign survives.
RawRecord DistinctRecord() {
  RawRecord r;
  r.fileSize = -123456;
  r.fileTime = 946684800;
  r.path = "c:\\photos\\one.jpg";
  r.description = "A walk";
  r.pathBase = 3;
  r.bitsPerPixel = 8;
  r.width = 640;
  r.height = 480;
  r.thumbnailOffset = 0x01020304;
  r.thumbnailWidth = 100;
  r.thumbnailHeight = 75;
  r.thumbnailSize = 22540;
  r.marked = 1;
  r.effectCode = 17;
  return r;
}

// Builds a file with a single record and cuts that record out: it starts right behind the 144-byte
// header and is 288 bytes long.
std::vector<std::uint8_t> RecordBytes(const RawRecord& r) {
  RawAlbum album;
  album.records.push_back(r);
  // Set by hand because the record was pushed directly into the list.
  album.declaredCount = 1;
  std::vector<std::uint8_t> file = BuildRawAlbum(album);
  return std::vector<std::uint8_t>(file.begin() + 144, file.begin() + 144 + 288);
}

// Decodes a record laid out by the test's own builder, then encodes it again and expects the same
// bytes, so reader and writer cannot share a wrong offset unnoticed.
TEST(AlbumContainer, RecordFieldsAtTheirOffsets) {
  const RawRecord raw = DistinctRecord();
  const std::vector<std::uint8_t> bytes = RecordBytes(raw);
  const AlbumRecord r = DecodeAlbumRecord(bytes.data());
  EXPECT_EQ(r.fileSize, raw.fileSize);
  EXPECT_EQ(r.fileTime, raw.fileTime);
  EXPECT_EQ(r.path, raw.path);
  EXPECT_EQ(r.description, raw.description);
  EXPECT_EQ(r.pathBase, raw.pathBase);
  EXPECT_EQ(r.bitsPerPixel, raw.bitsPerPixel);
  EXPECT_EQ(r.width, raw.width);
  EXPECT_EQ(r.height, raw.height);
  EXPECT_EQ(r.thumbnailOffset, raw.thumbnailOffset);
  EXPECT_EQ(r.thumbnailWidth, raw.thumbnailWidth);
  EXPECT_EQ(r.thumbnailHeight, raw.thumbnailHeight);
  EXPECT_EQ(r.thumbnailSize, raw.thumbnailSize);
  EXPECT_EQ(r.marked, raw.marked);
  EXPECT_EQ(r.effectCode, raw.effectCode);

  std::uint8_t encoded[kAlbumRecordBytes];
  // The fill shows up in the comparison if the encoder leaves any byte of the record unwritten.
  std::memset(encoded, 0xEE, sizeof encoded);
  EncodeAlbumRecord(r, encoded);
  EXPECT_EQ(std::vector<std::uint8_t>(encoded, encoded + sizeof encoded), bytes);
}

// A text field has 128 bytes, the last reserved for the terminator, so at most 127 characters are
// read or written.
TEST(AlbumContainer, TextsStopAtTheFieldEnd) {
  struct Case {
    const char* what;
    std::string stored;
    std::string read;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"127 characters fit", std::string(127, 'p'), std::string(127, 'p')},
      // No terminator in the field: the reader must not run into the description.
      {"128 characters without terminator", std::string(128, 'q'), std::string(127, 'q')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawRecord raw;
    raw.path = c.stored;
    // Sits directly behind the path, where a read past the field's end would show.
    raw.description = "next field";
    const AlbumRecord r = DecodeAlbumRecord(RecordBytes(raw).data());
    EXPECT_EQ(r.path, c.read);
    EXPECT_EQ(r.description, "next field");
  }
  AlbumRecord longText;
  longText.path = std::string(300, 'x');
  std::uint8_t encoded[kAlbumRecordBytes];
  EncodeAlbumRecord(longText, encoded);
  // The last character kept from the 300: positions 0 to 126 make 127.
  EXPECT_EQ(encoded[albumrec::kPath + 126], 'x');
  EXPECT_EQ(encoded[albumrec::kPath + 127], 0) << "the field keeps its terminator";
  EXPECT_EQ(encoded[albumrec::kDescription], 0) << "a long path spilled into the description";
}

TEST(AlbumContainer, HeaderNeedsMagicAndFullLength) {
  RawAlbum raw;
  raw.description = "Holidays";
  const std::vector<std::uint8_t> good = BuildRawAlbum(raw);
  AlbumHeader h;
  ASSERT_TRUE(DecodeAlbumHeader(good.data(), good.size(), &h));
  EXPECT_EQ(h.description, "Holidays");
  EXPECT_EQ(h.entryCount, 0u);
  // Without entries the data blocks would begin right after the header.
  EXPECT_EQ(h.blobOffset, 144u);

  struct Case {
    const char* what;
    std::size_t size;
    std::size_t patchAt;
    std::uint8_t patch;
  };
  // The first two rows fail by length, the last two have full length but one changed magic byte.
  const Case cases[] = {
      {"143 bytes", 143, 0, 'P'},
      {"4 bytes", 4, 0, 'P'},
      {"lower-case magic", 144, 0, 'p'},
      {"magic MLAP", 144, 3, 'P'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = good;
    bytes[c.patchAt] = c.patch;
    // A failed decode must not touch the caller's header.
    AlbumHeader untouched;
    untouched.description = "kept";
    EXPECT_FALSE(DecodeAlbumHeader(bytes.data(), c.size, &untouched));
    EXPECT_EQ(untouched.description, "kept");
  }
  std::uint8_t encoded[kAlbumHeaderBytes];
  AlbumHeader back = h;
  // The file is the header alone, so its size is 144.
  back.fileSize = 144;
  EncodeAlbumHeader(back, encoded);
  EXPECT_EQ(std::vector<std::uint8_t>(encoded, encoded + 144), good);
}

// Blocks follow each other without gaps, and their offsets count from the start of the block area,
// not of the file. Each size is width x height x 3 plus 40 bytes: 100 x 75 x 3 + 40 = 22540. With
// the area at 144 + 2 x 288 = 720, the file ends at 720 + 30040 + 22540 = 53300.
TEST(AlbumContainer, LayoutOfAFileToWrite) {
  // Two thumbnails of 100 x 100 and 100 x 75 pixels.
  const AlbumLayout two = PlanAlbumLayout({30040, 22540});
  ASSERT_TRUE(two.ok);
  EXPECT_EQ(two.blobOffsets, (std::vector<std::uint32_t>{0, 30040}));
  EXPECT_EQ(two.blobAreaOffset, 144u + 576u);
  EXPECT_EQ(two.fileSize, 53300u);

  const AlbumLayout none = PlanAlbumLayout({});
  EXPECT_TRUE(none.ok);
  EXPECT_EQ(none.fileSize, 144u);

  // A sum past 4 GiB cannot be described by the 32-bit fields.
  EXPECT_FALSE(PlanAlbumLayout({0xFFFFFF00u, 0x200u}).ok);
  // The block's size alone still fits 32 bits; the header and record before it push the total
  // over.
  EXPECT_FALSE(PlanAlbumLayout({0xFFFFFFFFu}).ok);
}

TEST(AlbumContainer, ReaderFindsBlocksBehindEveryDeclaredRecord) {
  RawAlbum raw;
  AddRawEntry(&raw, RawRecord(), RawThumbnail(2, 2, 1, 2, 3));
  std::vector<std::uint8_t> bytes = BuildRawAlbum(raw);
  MemoryFile file(bytes);
  AlbumContainerReader reader(file);
  // Comes first, as the header tells where the records end and the blocks begin.
  ASSERT_TRUE(reader.readHeader());
  AlbumRecord record;
  ASSERT_TRUE(reader.readRecord(0, &record));
  EXPECT_TRUE(reader.blobFits(record));
  EXPECT_FALSE(reader.readRecord(1, &record)) << "record 1 lies beyond the file";

  struct Case {
    const char* what;
    std::uint32_t offset;
    std::uint32_t size;
    bool fits;
  };
  const std::uint32_t blobBytes = static_cast<std::uint32_t>(raw.blobs.size());
  // Offset and size have to be checked without 32-bit wrapping: 0xFFFFFFF0 + 0x20 would wrap to
  // 0x10 and seem to lie inside the file. An empty block exactly at the end still fits.
  const Case cases[] = {
      {"the block itself", 0, blobBytes, true},
      {"one byte more", 0, blobBytes + 1, false},
      {"empty block at the end", blobBytes, 0, true},
      {"offset past the end", blobBytes + 1, 0, false},
      {"offset and size wrap 32 bits", 0xFFFFFFF0u, 0x20u, false},
      {"size near 4 GiB", 0, 0xFFFFFFFFu, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlbumRecord r = record;
    r.thumbnailOffset = c.offset;
    r.thumbnailSize = c.size;
    EXPECT_EQ(reader.blobFits(r), c.fits);
    // A known fill, so that a refused read which still wrote something is noticed.
    std::vector<std::uint8_t> to(blobBytes + 1, 0xAB);
    if (!c.fits) {
      EXPECT_FALSE(reader.readBlob(r, to.data()));
      EXPECT_EQ(to[0], 0xAB) << "read although the block is not in the file";
    }
  }
}

}  // namespace
}  // namespace quill::test
