// Album files and the in-memory album: round trips, the layout written, hostile and
// truncated files, path completion, Esc, full disks and failed allocations.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "AlbumTestSupport.h"
#include "album/Album.h"
#include "album/AlbumEntry.h"
#include "album/PathBase.h"
#include "album/Thumbnail.h"
#include "shell/ProcessState.h"

namespace quill::test {
namespace {

// Decodes the open album into values, in index order. The records are copies, so a list taken
// before ClearAlbum can still be compared with what a later load produces.
std::vector<AlbumRecord> Records() {
  std::vector<AlbumRecord> out;
  for (int i = 0; i < AlbumEntryCount(); ++i) out.push_back(AlbumEntryRecord(AlbumEntryAt(i)));
  return out;
}

// Copies the thumbnail out of an entry's block while it is locked. The block starts with the
// 288-byte record and the thumbnail follows directly. The length comes from the record and not
// from the block, because the block can be longer: MakeAlbumEntryTakesTheFileOfCurrentFileName
// expects 10 more bytes at its end.
std::vector<std::uint8_t> ThumbnailBytes(int index) {
  BlockHandle entry = AlbumEntryAt(index);
  EntryLock lock(entry);
  const std::uint32_t size = DecodeAlbumRecord(lock.data()).thumbnailSize;
  return std::vector<std::uint8_t>(lock.data() + 288, lock.data() + 288 + size);
}

// Builds an entry without touching the disk. The file size depends on the path length, so records
// with paths of different lengths also differ there: c:\photos\a.jpg has 15 characters and gives
// 1015.
BlockHandle EntryFor(const Image& picture, const std::string& path) {
  AlbumEntrySource source;
  source.path = path;
  source.fileSize = 1000 + static_cast<int>(path.size());
  source.fileTime = 946684800;
  return MakeAlbumEntryFor(picture, source);
}

// A tiny entry whose thumbnail colour tells it apart.
BlockHandle TinyEntry(int n) {
  // Splits n over two colour bytes, so values above 255 stay distinct: 300 is stored as 44 and 1.
  // The path carries n as well, which lets a test check record and thumbnail separately.
  Image one = MakeRgbPicture(1, 1, [n](int, int, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(n);
    p[1] = static_cast<std::uint8_t>(n >> 8);
    p[2] = 7;
  });
  return EntryFor(one, "c:\\p\\" + std::to_string(n) + ".jpg");
}

// Needs at least one entry in the album, since an empty one is refused. A failed save is reported
// but does not stop the test, so the caller then gets whatever bytes were written.
std::vector<std::uint8_t> SaveToMemory() {
  MemoryFile file;
  EXPECT_TRUE(SaveAlbumTo(file));
  return file.contents();
}

using AlbumFile = AlbumTest;

// Saves three pictures of different depth and shape, checks the raw bytes, then loads them back
// and compares field by field. The thumbnails are 24-bit whatever the source depth, fit in 100 x
// 100 and are not enlarged: 400 x 300 becomes 100 x 75, 30 x 90 keeps its size, 130 x 20 becomes
// 100 x 15.
TEST_F(AlbumFile, RoundTripKeepsEveryField) {
  std::vector<std::array<std::uint8_t, 3>> grey;
  for (int i = 0; i < 256; ++i) grey.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
  Image rgb = MakePatternPicture(400, 300, 3);
  Image gray = MakeIndexedPicture(30, 90, 8, grey, [](int x, int y) { return x * 8 + y; });
  Image bw = MakeIndexedPicture(130, 20, 1, {{0, 0, 0}, {255, 255, 255}},
                                [](int x, int y) { return (x + y) & 1; });
  AlbumEntrySource described;
  described.path = "c:\\frames\\gold.bmp";
  described.description = "Gold frame";
  described.effectCode = 12;
  ASSERT_TRUE(AppendAlbumEntry(EntryFor(rgb, "c:\\photos\\a.jpg")));
  ASSERT_TRUE(AppendAlbumEntry(EntryFor(gray, "c:\\photos\\b.jpg")));
  ASSERT_TRUE(AppendAlbumEntry(MakeAlbumEntryFor(bw, described)));
  CurrentAlbum().description = "Summer";
  // Records and thumbnails are copied before the save, because ClearAlbum below frees the entries
  // they come from.
  const std::vector<AlbumRecord> before = Records();
  std::vector<std::vector<std::uint8_t>> thumbs;
  for (int i = 0; i < 3; ++i) thumbs.push_back(ThumbnailBytes(i));

  const std::vector<std::uint8_t> bytes = SaveToMemory();
  // The layout as written: header, three records, blobs back to back.
  const std::uint32_t sizes[] = {22540, 40 + 92 * 90, 40 + 300 * 15};
  // With the sizes above the file has 144 + 864 + 22540 + 8320 + 4540 = 36408 bytes. The middle
  // thumbnail has 92 bytes per row because 30 pixels take 90 bytes and rows are padded to a
  // multiple of four.
  EXPECT_EQ(Field32(bytes, 0), 0x4D4C4150u);
  EXPECT_EQ(Field32(bytes, 4), bytes.size());
  EXPECT_EQ(bytes.size(), 144u + 3 * 288 + sizes[0] + sizes[1] + sizes[2]);
  EXPECT_EQ(Field32(bytes, 8), 3u);
  EXPECT_EQ(Field32(bytes, 12), 144u + 3 * 288);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[16])), "Summer");
  std::uint32_t running = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::size_t record = 144 + 288 * i;
    // Thumbnail offsets count from the start of the blob area, not from the start of the file.
    // Here they are 0, 22540 and 30860, while the blob area itself begins at byte 1008.
    EXPECT_EQ(Field32(bytes, record + 272), running);
    EXPECT_EQ(Field32(bytes, record + 280), sizes[i]);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 144 + 3 * 288 + running,
                                        bytes.begin() + 144 + 3 * 288 + running + sizes[i]),
              thumbs[i]);
    running += sizes[i];
  }

  // Emptied first, so that what is compared below can only come from the bytes.
  ClearAlbum();
  MemoryFile in(bytes);
  ASSERT_TRUE(LoadAlbumFrom(in));
  EXPECT_EQ(CurrentAlbum().description, "Summer");
  const std::vector<AlbumRecord> after = Records();
  ASSERT_EQ(after.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const AlbumRecord& a = before[i];
    const AlbumRecord& b = after[i];
    EXPECT_EQ(b.fileSize, a.fileSize);
    EXPECT_EQ(b.fileTime, a.fileTime);
    EXPECT_EQ(b.path, a.path);
    EXPECT_EQ(b.description, a.description);
    EXPECT_EQ(b.bitsPerPixel, a.bitsPerPixel);
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.height, a.height);
    EXPECT_EQ(b.thumbnailWidth, a.thumbnailWidth);
    EXPECT_EQ(b.thumbnailHeight, a.thumbnailHeight);
    EXPECT_EQ(b.thumbnailSize, a.thumbnailSize);
    EXPECT_EQ(b.effectCode, a.effectCode);
    // The mark is not compared with the old record: new entries are unmarked, and loading marks
    // the first one.
    EXPECT_EQ(b.marked, i == 0 ? 1 : 0);
    EXPECT_EQ(ThumbnailBytes(i), thumbs[i]);
  }
  EXPECT_EQ(after[1].bitsPerPixel, 8);
  EXPECT_EQ(after[2].description, "Gold frame");
  EXPECT_EQ(after[2].effectCode, 12);
}

// Does the round trip through a real file. Header and two records take 144 + 2 * 288 = 720 bytes,
// the 100 x 100 thumbnail 40 + 300 * 100 = 30040 and the 100 x 75 one 22540, which makes 53300.
TEST_F(AlbumFile, TwoThumbnailsMakeA53300ByteFile) {
  Image square = MakePatternPicture(100, 100, 1);
  Image wide = MakePatternPicture(400, 300, 2);
  ASSERT_TRUE(AppendAlbumEntry(EntryFor(square, "c:\\a.jpg")));
  ASSERT_TRUE(AppendAlbumEntry(EntryFor(wide, "c:\\b.jpg")));
  const std::string path = dir + "two.abm";
  ASSERT_TRUE(SaveAlbum(path.c_str()));
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  EXPECT_EQ(bytes.size(), 53300u);
  EXPECT_EQ(Field32(bytes, 4), 53300u);
  EXPECT_EQ(Field32(bytes, 144 + 272), 0u);
  EXPECT_EQ(Field32(bytes, 144 + 280), 30040u);
  // The second record starts at 144 + 288 = 432, and its thumbnail lies right behind the first
  // one's 30040 bytes.
  EXPECT_EQ(Field32(bytes, 432 + 272), 30040u);
  EXPECT_EQ(Field32(bytes, 432 + 280), 22540u);
  EXPECT_FALSE(std::filesystem::exists(path + ".&#!")) << "backup left behind";

  ClearAlbum();
  ASSERT_TRUE(LoadAlbum(path.c_str()));
  EXPECT_EQ(AlbumEntryCount(), 2);
  EXPECT_EQ(CurrentAlbum().path, path);
  // Decodes the stored thumbnail back into a picture, which shows that the loaded bytes are usable
  // and not just equal in size.
  Image back = AlbumEntryThumbnail(AlbumEntryAt(1));
  ASSERT_TRUE(back);
  EXPECT_EQ(ImageLock(back).width(), 100);
  EXPECT_EQ(ImageLock(back).height(), 75);
}

// The loader keeps the first 5000 entries and still reports success. The blob area must be located
// with the declared count: behind 6000 records it starts at 144 + 6000 * 288 = 1728144. Using the
// capped count would give 1440144, which is still inside the record table.
TEST_F(AlbumFile, SixThousandEntryHeaderLoads5000WithTheirThumbnails) {
  RawAlbum raw;
  for (int i = 0; i < 6000; ++i) {
    RawRecord r;
    r.path = "c:\\p\\" + std::to_string(i) + ".jpg";
    AddRawEntry(&raw, r, RawThumbnail(1, 1, std::uint8_t(i), std::uint8_t(i >> 8), 7));
  }
  MemoryFile file(BuildRawAlbum(raw));
  EXPECT_TRUE(LoadAlbumFrom(file));
  ASSERT_EQ(AlbumEntryCount(), kAlbumEntryLimit);
  // Samples both ends and the middle. Entry 2500 must carry the colour bytes 196 and 9, since 9 *
  // 256 + 196 = 2500.
  for (int i : {0, 1, 2500, 4999}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(AlbumEntryRecord(AlbumEntryAt(i)).path, "c:\\p\\" + std::to_string(i) + ".jpg");
    const std::vector<std::uint8_t> thumb = ThumbnailBytes(i);
    // A 1 x 1 thumbnail is a 40-byte header and one row of three colour bytes padded to four, so
    // the colour starts at byte 40.
    ASSERT_EQ(thumb.size(), 44u);
    EXPECT_EQ(thumb[40], std::uint8_t(i)) << "thumbnail taken from the wrong place";
    EXPECT_EQ(thumb[41], std::uint8_t(i >> 8));
  }
  EXPECT_EQ(AlbumEntryAt(5000), nullptr);
  EXPECT_FALSE(AppendAlbumEntry(TinyEntry(1)));
}

// Loading stops at the first entry that can't be read in full and keeps those before it; later
// entries are dropped even if they are intact. The return value tells whether the whole album was
// read. Each thumbnail here is 2 x 2, thus 40 + 2 * 8 = 56 bytes, and its first colour byte is the
// entry's index.
TEST_F(AlbumFile, DamagedFilesGiveTheEntriesBeforeTheDamage) {
  auto threeEntries = [] {
    RawAlbum raw;
    raw.description = "three";
    for (int i = 0; i < 3; ++i) {
      RawRecord r;
      r.path = "c:\\" + std::to_string(i) + ".jpg";
      AddRawEntry(&raw, r, RawThumbnail(2, 2, std::uint8_t(i), 0, 0));
    }
    return raw;
  };
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>()> file;
    int entries;
    bool whole;
    bool described;  // the header was read: its description is kept
  };
  const Case cases[] = {
      {"sound", [&] { return BuildRawAlbum(threeEntries()); }, 3, true, true},
      {"empty file", [] { return std::vector<std::uint8_t>(); }, 0, false, false},
      {"143 bytes", [&] {
         // One byte short of the 144-byte header, so not even the description is taken over.
         auto b = BuildRawAlbum(threeEntries());
         b.resize(143);
         return b;
       }, 0, false, false},
      {"foreign magic", [&] {
         auto b = BuildRawAlbum(threeEntries());
         b[0] = 'B';
         return b;
       }, 0, false, false},
      {"no entries", [] { return BuildRawAlbum(RawAlbum()); }, 0, true, false},
      {"count 4, three records", [&] {
         // The first thumbnail is expected at 144 + 4 * 288 = 1296, but the file ends at 1008. The
         // three records are complete, yet no entry loads without its thumbnail.
         RawAlbum raw = threeEntries();
         raw.declaredCount = 4;  // blob area moves behind a fourth, missing record
         auto b = BuildRawAlbum(raw);
         b.resize(144 + 288 * 3);
         return b;
       }, 0, false, true},
      {"count 0xFFFFFFFF", [&] {
         // A count this large puts the blob area far behind the end of the file, so no thumbnail
         // is found. The table size of count times 288 doesn't fit in 32 bits and would wrap.
         RawAlbum raw = threeEntries();
         auto b = BuildRawAlbum(raw);
         b[8] = b[9] = b[10] = b[11] = 0xFF;
         return b;
       }, 0, false, true},
      {"second thumbnail beyond the file", [&] {
         // One megabyte into a blob area of 168 bytes. The third record is sound but is not
         // reached.
         RawAlbum raw = threeEntries();
         raw.records[1].thumbnailOffset = 1u << 20;
         return BuildRawAlbum(raw);
       }, 1, false, true},
      {"second thumbnail size near 4 GiB", [&] {
         // Added to the 288 bytes of the record in 32 bits, this size would wrap to 272 and look
         // like a small block.
         RawAlbum raw = threeEntries();
         raw.records[1].thumbnailSize = 0xFFFFFFF0u;
         return BuildRawAlbum(raw);
       }, 1, false, true},
      {"offset and size wrap 32 bits", [&] {
         // The sum 0xFFFFFFF0 + 0x40 wraps to 0x30 in 32 bits. An end of 48 would seem to lie
         // inside the blob area, so the bounds have to be checked without that wrap.
         RawAlbum raw = threeEntries();
         raw.records[2].thumbnailOffset = 0xFFFFFFF0u;
         raw.records[2].thumbnailSize = 0x40u;
         return BuildRawAlbum(raw);
       }, 2, false, true},
      {"last thumbnail cut by one byte", [&] {
         // The third thumbnail has 55 of its 56 bytes left, which costs that entry but not the two
         // before it.
         auto b = BuildRawAlbum(threeEntries());
         b.pop_back();
         return b;
       }, 2, false, true},
      {"file size field lies", [&] {
         // Loading goes by the bytes that are there; the size field in the header doesn't decide
         // anything.
         RawAlbum raw = threeEntries();
         raw.fixFileSize = false;
         return BuildRawAlbum(raw);
       }, 3, true, true},
      {"blob offset field lies", [&] {
         // The entries still load correctly, so the start of the blob area follows from the record
         // count and not from this field.
         auto b = BuildRawAlbum(threeEntries());
         b[12] = 0x10;
         return b;
       }, 3, true, true},
  };
  // The album is not cleared between cases. Each load has to replace the entries and the
  // description left by the one before, also when it fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile file(c.file());
    const bool whole = LoadAlbumFrom(file);
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(AlbumEntryCount(), c.entries);
    for (int i = 0; i < AlbumEntryCount(); ++i)
      EXPECT_EQ(ThumbnailBytes(i)[40], i) << "entry " << i;
    EXPECT_EQ(CurrentAlbum().description, c.described ? "three" : "");
  }
  EXPECT_TRUE(platform.messages.shown.empty()) << "damaged albums load without a message";
  ClearAlbum();
  EXPECT_EQ(platform.blocks.live, 0) << "an entry of a broken record was not freed";
}

// Cuts a 1200-byte album at each possible length. Header and records take 1008 bytes, and each 3 x
// 2 thumbnail 40 + 2 * 12 = 64.
TEST_F(AlbumFile, EveryTruncationLoadsTheWholeEntriesBeforeIt) {
  RawAlbum raw;
  for (int i = 0; i < 3; ++i) AddRawEntry(&raw, RawRecord(), RawThumbnail(3, 2, std::uint8_t(i), 1, 2));
  const std::vector<std::uint8_t> bytes = BuildRawAlbum(raw);
  const std::size_t blobs = 144 + 3 * 288;
  const std::size_t blob = RawThumbnail(3, 2, 0, 0, 0).size();
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    MemoryFile file(bytes.data(), n);
    const bool whole = LoadAlbumFrom(file);
    int expected = 0;
    // Whole thumbnails are counted by integer division: 1135 bytes give 127 / 64 = 1 entry, 1136
    // give 2. A file cut inside the header or the record table gives none.
    if (n >= blobs) expected = static_cast<int>((n - blobs) / blob);
    ASSERT_EQ(AlbumEntryCount(), expected) << n << " bytes";
    ASSERT_EQ(whole, n == bytes.size()) << n << " bytes";
  }
}

// Separates two checks. Loading looks only at whether the stored bytes are there, so it accepts
// the entry; the picture's own header is compared with the size when the thumbnail is decoded.
TEST_F(AlbumFile, ThumbnailThatDisagreesWithItsHeaderIsNeverDecoded) {
  RawAlbum raw;
  std::vector<std::uint8_t> lying = RawThumbnail(1, 1, 9, 9, 9);
  // Bytes 4 to 7 of the thumbnail header hold the width. A row of 100 pixels would need 300 bytes,
  // and only 4 follow the header.
  Put32(lying.data() + 4, 100);  // says 100 x 1 in 44 bytes
  AddRawEntry(&raw, RawRecord(), lying);
  AddRawEntry(&raw, RawRecord(), RawThumbnail(2, 2, 1, 1, 1));
  MemoryFile file(BuildRawAlbum(raw));
  ASSERT_TRUE(LoadAlbumFrom(file));
  ASSERT_EQ(AlbumEntryCount(), 2);
  EXPECT_FALSE(AlbumEntryThumbnail(AlbumEntryAt(0)));
  EXPECT_TRUE(AlbumEntryThumbnail(AlbumEntryAt(1)));
  // A record edited to claim more than its block holds is refused as well, and not saved.
  AlbumRecord r = AlbumEntryRecord(AlbumEntryAt(1));
  // Claims 156 bytes for a thumbnail of 56. SetAlbumEntryRecord stores the changed record, so
  // decoding and saving must each check it against the block.
  r.thumbnailSize += 100;
  SetAlbumEntryRecord(AlbumEntryAt(1), r);
  EXPECT_FALSE(AlbumEntryThumbnail(AlbumEntryAt(1)));
  MemoryFile out;
  EXPECT_FALSE(SaveAlbumTo(out));
}

// A stored path is completed while loading, according to its base: 0 is complete already, 1 takes
// the program directory, 2 another drive letter, 3 the content folder. Afterwards the base is 0,
// so a path can't be completed twice.
TEST_F(AlbumFile, PathsAreCompletedByTheirBase) {
  struct Case {
    const char* what;
    std::string stored;
    std::uint16_t base;
    // Counted from drive a, so 3 is d and 5 is f. An offset that names no drive, such as 40, falls
    // back to d.
    int driveOffset;
    std::string contentFolder;
    std::string loaded;
    std::uint16_t loadedBase;
  };
  // Already at the limit of 127 characters. The 12 characters of the program directory would make
  // it 139, so path and base both stay as stored.
  const std::string tooLong(127, 'n');
  const std::string program = "c:\\quillora\\";
  environment.programDirectory = program;
  const Case cases[] = {
      {"complete", "c:\\x\\a.jpg", 0, 3, "", "c:\\x\\a.jpg", 0},
      {"program directory", "photos\\a.jpg", 1, 3, "", program + "photos\\a.jpg", 0},
      {"drive d", "c:\\x\\a.jpg", 2, 3, "", "d:\\x\\a.jpg", 0},
      {"drive f", "c:\\x\\a.jpg", 2, 5, "", "f:\\x\\a.jpg", 0},
      {"drive offset out of range", "c:\\x\\a.jpg", 2, 40, "", "d:\\x\\a.jpg", 0},
      {"content folder by default", "a.jpg", 3, 3, "", program + "a.jpg", 0},
      {"content folder without backslash", "a.jpg", 3, 3, "x:\\pics", "x:\\pics\\a.jpg", 0},
      {"content folder with backslash", "a.jpg", 3, 3, "x:\\pics\\", "x:\\pics\\a.jpg", 0},
      {"unknown base", "c:\\a.jpg", 9, 3, "", "c:\\a.jpg", 0},
      // Completing would pass 127 characters: the entry keeps what was stored.
      {"too long once completed", tooLong, 1, 3, "", tooLong, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    environment.driveOffset = c.driveOffset;
    environment.contentFolder = c.contentFolder;
    // The changed drive offset and content folder take effect for the load only once the
    // environment is installed again.
    Install();
    RawAlbum raw;
    RawRecord r;
    r.path = c.stored;
    r.pathBase = c.base;
    // Both records are stored as marked, to show that loading clears the mark on the second.
    r.marked = 1;
    AddRawEntry(&raw, r, RawThumbnail(1, 1, 0, 0, 0));
    r.marked = 1;
    AddRawEntry(&raw, r, RawThumbnail(1, 1, 0, 0, 0));
    MemoryFile file(BuildRawAlbum(raw));
    ASSERT_TRUE(LoadAlbumFrom(file));
    const std::vector<AlbumRecord> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].path, c.loaded);
    EXPECT_EQ(records[0].pathBase, c.loadedBase);
    EXPECT_EQ(records[0].marked, 1);
    EXPECT_EQ(records[1].marked, 0) << "only the first entry is marked after loading";
  }
}

// The whole completed path is compared, without regard to case. A prefix or a longer path doesn't
// match, and an entry with a path base is found only by its completed form.
TEST_F(AlbumFile, FindAlbumEntryIgnoresCase) {
  ASSERT_TRUE(AppendAlbumEntry(EntryFor(MakePatternPicture(2, 2, 0), "c:\\photos\\Beach.JPG")));
  AlbumEntrySource relative;
  relative.path = "photos\\Dec17-07.jpg";
  // The entry is made in memory and not loaded, so it keeps its relative path and base.
  // FindAlbumEntry has to complete the path itself.
  relative.pathBase = kPathInProgram;
  ASSERT_TRUE(AppendAlbumEntry(MakeAlbumEntryFor(MakePatternPicture(2, 2, 1), relative)));
  struct Case {
    std::string path;
    bool found;
  };
  const Case cases[] = {
      {"c:\\photos\\beach.jpg", true},
      {"C:\\PHOTOS\\BEACH.JPG", true},
      {"c:\\photos\\beach.jp", false},
      {"c:\\photos\\beach.jpgx", false},
      {dir + "photos\\dec17-07.jpg", true},  // path base 1: the program directory in front
      {"photos\\dec17-07.jpg", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FindAlbumEntry(c.path.c_str()), c.found) << c.path;
  ClearAlbum();
  EXPECT_FALSE(FindAlbumEntry("c:\\photos\\beach.jpg"));
}

// AppendAlbumEntry takes over the entry it is given, also when it refuses it. The caller must not
// use or free the handle after a false return.
TEST_F(AlbumFile, AppendStopsAt5000) {
  for (int i = 0; i < kAlbumEntryLimit; ++i) ASSERT_TRUE(AppendAlbumEntry(TinyEntry(i)));
  // Counted before the extra entry exists, so an equal count afterwards shows that its block is
  // gone.
  const int live = platform.blocks.live;
  EXPECT_FALSE(AppendAlbumEntry(TinyEntry(5000)));
  EXPECT_EQ(AlbumEntryCount(), kAlbumEntryLimit);
  EXPECT_EQ(platform.blocks.live, live) << "the refused entry was not freed";
  EXPECT_FALSE(AppendAlbumEntry(nullptr));
  ClearAlbum();
  EXPECT_EQ(platform.blocks.live, 0);
}

// Clearing frees the entries and the list and resets the description and both positions. A
// position left at 1 would point into an album that no longer has such an entry.
TEST_F(AlbumFile, ClearAlbumEmptiesEverything) {
  ASSERT_TRUE(AppendAlbumEntry(TinyEntry(1)));
  ASSERT_TRUE(AppendAlbumEntry(TinyEntry(2)));
  // The reference stays usable across ClearAlbum: the state object remains and only its contents
  // are reset.
  AlbumState& album = CurrentAlbum();
  album.description = "x";
  album.currentEntry = 1;
  album.scrollRow = 1;
  ClearAlbum();
  EXPECT_EQ(album.count, 0);
  EXPECT_EQ(album.list, nullptr);
  EXPECT_EQ(album.description, "");
  EXPECT_EQ(album.currentEntry, 0);
  EXPECT_EQ(album.scrollRow, 0);
  EXPECT_EQ(platform.blocks.live, 0);
  // Saving an empty album fails before the first byte, so not even a header is written.
  MemoryFile out;
  EXPECT_FALSE(SaveAlbumTo(out)) << "an empty album is not written";
  EXPECT_TRUE(out.contents().empty());
}

// MakeAlbumEntry takes path, size and time from the current file name, and the dimensions and
// depth from the picture. The two need not belong together: the file here holds 1234 filler bytes.
TEST_F(AlbumFile, MakeAlbumEntryTakesTheFileOfCurrentFileName) {
  const std::string photo = dir + "status.bmp";
  WriteWholeFile(photo, std::vector<std::uint8_t>(1234, 1));
  ASSERT_TRUE(SetCurrentFileName(photo.c_str()));
  Image picture = MakePatternPicture(640, 480, 4);
  // Set to a recognisable value, to check below that the thumbnail's header takes over the
  // resolution of the picture.
  ImageLock(picture).setResolution(7874, 7874);
  BlockHandle entry = MakeAlbumEntry(picture);
  ASSERT_NE(entry, nullptr);
  const AlbumRecord r = AlbumEntryRecord(entry);
  EXPECT_EQ(r.path, CurrentFileName);
  EXPECT_EQ(r.fileSize, 1234);
  EXPECT_GT(r.fileTime, 1000000000) << "a time of this century";
  EXPECT_EQ(r.bitsPerPixel, 24);
  EXPECT_EQ(r.width, 640);
  EXPECT_EQ(r.height, 480);
  EXPECT_EQ(r.thumbnailWidth, 100);
  EXPECT_EQ(r.thumbnailHeight, 75);
  EXPECT_EQ(r.thumbnailSize, 22540u);
  EXPECT_EQ(r.pathBase, 0);
  EXPECT_EQ(r.marked, 0);
  EXPECT_EQ(r.effectCode, 0);
  EXPECT_EQ(r.description, "");
  {
    EntryLock lock(entry);
    // Record, thumbnail and 10 further bytes. The extra bytes belong to the block but are not
    // counted in thumbnailSize.
    EXPECT_EQ(lock.size(), 288u + 22540u + 10u);
    EXPECT_EQ(Get32(lock.data() + 288 + bih::kXPelsPerMeter), 7874u);
  }
  // The entry was not appended to an album, so the test still owns it and has to free it.
  FreeAlbumEntry(entry);

  // A file that can't be found doesn't prevent the entry; its size and time are then 0. An empty
  // picture, by contrast, gives no entry.
  ASSERT_TRUE(SetCurrentFileName((dir + "missing.jpg").c_str()));
  entry = MakeAlbumEntry(picture);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(AlbumEntryRecord(entry).fileSize, 0);
  EXPECT_EQ(AlbumEntryRecord(entry).fileTime, 0);
  FreeAlbumEntry(entry);
  EXPECT_EQ(MakeAlbumEntry(Image()), nullptr);
}

// Esc is simulated by the number of keyboard polls: from poll escapeAfter on the key counts as
// pressed, and 0 switches this off. The poll counter is reset before each use, so the numbers hold
// for one operation.
TEST_F(AlbumFile, EscStopsLoadingAndSaving) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(AppendAlbumEntry(TinyEntry(i)));
  const std::vector<std::uint8_t> bytes = SaveToMemory();
  ClearAlbum();

  // Each record and thumbnail read polls twice (the discarded sample and one piece):
  // Esc from the 11th poll falls on the third entry's record.
  platform.keys.polls = 0;
  // The header takes polls 1 and 2 and each entry four more, so the second entry ends with poll
  // 10. The two entries read by then stay in the album.
  platform.keys.escapeAfter = 11;
  MemoryFile in(bytes);
  EXPECT_FALSE(LoadAlbumFrom(in));
  EXPECT_EQ(AlbumEntryCount(), 2);
  platform.keys.escapeAfter = 0;

  // Esc while an existing file is being replaced: the old file stays as it was.
  const std::string path = dir + "kept.abm";
  WriteWholeFile(path, bytes);
  // Makes the album differ from the file: it now holds 0, 1, 10 and 11, the file 0 to 3. Unchanged
  // bytes after the save therefore mean that the old file survived.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(AppendAlbumEntry(TinyEntry(10 + i)));
  platform.keys.polls = 0;
  platform.keys.escapeAfter = 5;
  EXPECT_FALSE(SaveAlbum(path.c_str()));
  platform.keys.escapeAfter = 0;
  EXPECT_EQ(ReadWholeFile(path), bytes);
  EXPECT_FALSE(std::filesystem::exists(path + ".&#!"));

  // A full disk fails the save, whatever was written so far.
  const std::size_t whole = SaveToMemory().size();
  // The limits stop the save before the header, inside its 144 bytes and at the very last byte of
  // the file.
  for (std::size_t limit : {std::size_t(0), std::size_t(100), whole - 1}) {
    MemoryFile full;
    full.setWriteLimit(limit);
    EXPECT_FALSE(SaveAlbumTo(full)) << limit;
  }
}

// The refusal has to come before the target is opened or moved, or an empty album would destroy
// the file already there.
TEST_F(AlbumFile, EmptyAlbumLeavesAnExistingFileAlone) {
  const std::string path = dir + "old.abm";
  WriteWholeFile(path, {1, 2, 3});
  EXPECT_FALSE(SaveAlbum(path.c_str()));
  EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(LoadAlbum((dir + "no-such.abm").c_str()));
  EXPECT_EQ(AlbumEntryCount(), 0);
  EXPECT_FALSE(SaveAlbum((dir + "no-such-folder" + "/x.abm").c_str()));
}

// Lets allocations fail one at a time and all together, and checks after each failure that the
// inputs are unchanged and no block is left over.
TEST_F(AlbumFile, FailedAllocationsKeepInputsAndLeakNothing) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(AppendAlbumEntry(TinyEntry(i)));
  const std::vector<std::uint8_t> bytes = SaveToMemory();
  ClearAlbum();
  ASSERT_EQ(platform.blocks.live, 0);

  // Loading: the list is the first block, then one per entry.
  for (int failAt = 1; failAt <= 5; ++failAt) {
    SCOPED_TRACE(failAt);
    // The allocations made so far would count towards failAt, so the counter starts again for each
    // load.
    platform.blocks.allocations = 0;
    platform.blocks.failAt = failAt;
    MemoryFile in(bytes);
    EXPECT_EQ(LoadAlbumFrom(in), failAt > 4);
    // With failAt 1 there is no list, with 2 no first entry, so both give 0. With 3 and 4 one and
    // two entries remain. A load needs four blocks, so 5 is not reached and the load succeeds.
    EXPECT_EQ(AlbumEntryCount(), failAt <= 1 ? 0 : std::min(failAt - 2, 3));
    platform.blocks.failAt = 0;
    ClearAlbum();
    EXPECT_EQ(platform.blocks.live, 0);
  }
  EXPECT_TRUE(platform.messages.shown.empty()) << "loading fails silently";

  // Saving: the record table comes from AllocBlock, with its warning; the album and the
  // existing file stay as they were.
  MemoryFile in(bytes);
  ASSERT_TRUE(LoadAlbumFrom(in));
  // Taken after loading instead of reusing the earlier bytes, because loading marks the first
  // entry and so changes its record.
  const std::vector<std::uint8_t> loaded = SaveToMemory();
  const std::string path = dir + "keep.abm";
  WriteWholeFile(path, {9, 9});
  const int liveBefore = platform.blocks.live;
  platform.blocks.failAll = true;
  EXPECT_FALSE(SaveAlbum(path.c_str()));
  platform.blocks.failAll = false;
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, "There is not enough memory.");
  EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{9, 9}));
  EXPECT_EQ(AlbumEntryCount(), 3);
  EXPECT_EQ(platform.blocks.live, liveBefore);
  EXPECT_EQ(SaveToMemory(), loaded) << "the album changed";

  // Making and appending entries.
  Image picture = MakePatternPicture(50, 40, 9);
  // A row of 50 pixels takes 150 bytes, padded to 152, and there are 40 rows.
  const std::vector<std::uint8_t> pixelsBefore(ImageLock(picture).pixels(),
                                               ImageLock(picture).pixels() + 40 * 152);
  platform.blocks.failAll = true;
  EXPECT_EQ(MakeAlbumEntryFor(picture, AlbumEntrySource()), nullptr);
  platform.blocks.failAll = false;
  EXPECT_EQ(std::memcmp(ImageLock(picture).pixels(), pixelsBefore.data(), pixelsBefore.size()), 0);
  // Removes the list too, so that the append below has to allocate one and runs into the failure.
  ClearAlbum();
  BlockHandle entry = TinyEntry(1);
  platform.blocks.failAll = true;  // the list cannot be made
  // The entry is freed on this path as well, as it is when the album is full.
  EXPECT_FALSE(AppendAlbumEntry(entry));
  platform.blocks.failAll = false;
  EXPECT_EQ(AlbumEntryCount(), 0);
  EXPECT_EQ(platform.blocks.live, 1) << "only the picture is left";
}

// Writes a separate list of entries to a file while another album is open. Count, description and
// first path of the open album must be the same afterwards.
TEST_F(AlbumFile, SaveEntriesAsAlbumLeavesTheInMemoryAlbumAlone) {
  ASSERT_TRUE(AppendAlbumEntry(TinyEntry(1)));
  CurrentAlbum().description = "open one";
  CurrentAlbum().scrollRow = 0;
  const std::string path = dir + "sample.abm";
  EXPECT_TRUE(SaveEntriesAsAlbum(path.c_str(), "Sample Photos", {TinyEntry(5), TinyEntry(6)}));
  EXPECT_EQ(AlbumEntryCount(), 1);
  EXPECT_EQ(CurrentAlbum().description, "open one");
  EXPECT_EQ(AlbumEntryRecord(AlbumEntryAt(0)).path, "c:\\p\\1.jpg");
  const int live = platform.blocks.live;
  // An empty list is refused without touching the file: the load below still finds the two sample
  // entries under this path.
  EXPECT_FALSE(SaveEntriesAsAlbum(path.c_str(), "none", {}));
  EXPECT_EQ(platform.blocks.live, live);

  ClearAlbum();
  ASSERT_TRUE(LoadAlbum(path.c_str()));
  EXPECT_EQ(CurrentAlbum().description, "Sample Photos");
  ASSERT_EQ(AlbumEntryCount(), 2);
  EXPECT_EQ(AlbumEntryRecord(AlbumEntryAt(1)).path, "c:\\p\\6.jpg");
}

}  // namespace
}  // namespace quill::test

namespace quill::test {
namespace {

// While a file is being replaced the old one is kept under a backup name. If that name is taken,
// perhaps by a file from an interrupted run, it has to be left alone, whether the save fails or
// succeeds.
TEST_F(AlbumFile, AnEarlierBackupIsNeverOverwritten) {
  const std::string path = dir + "stale.abm";
  const std::vector<std::uint8_t> old = {1, 2, 3};
  const std::vector<std::uint8_t> stale = {4, 5};
  WriteWholeFile(path, old);
  WriteWholeFile(path + ".&#!", stale);
  ASSERT_TRUE(AppendAlbumEntry(TinyEntry(1)));

  platform.keys.polls = 0;
  // Esc comes early in the save. The old contents must be back under the proper name, with no
  // second backup file beside them.
  platform.keys.escapeAfter = 3;
  EXPECT_FALSE(SaveAlbum(path.c_str()));
  platform.keys.escapeAfter = 0;
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_EQ(ReadWholeFile(path + ".&#!"), stale);
  EXPECT_FALSE(std::filesystem::exists(path + ".&#1"));

  // The same situation without Esc: the file is replaced, its count field at byte 8 is 1, and the
  // stale backup is still unchanged.
  ASSERT_TRUE(SaveAlbum(path.c_str()));
  EXPECT_EQ(Field32(ReadWholeFile(path), 8), 1u);
  EXPECT_EQ(ReadWholeFile(path + ".&#!"), stale);
  EXPECT_FALSE(std::filesystem::exists(path + ".&#1"));
}

}  // namespace
}  // namespace quill::test
