// The button-face archive: written with the album writer, read with its own rules (1000
// entries, stop at the first bad entry, names after the last backslash or colon).
#include <gtest/gtest.h>

#include <cstring>

#include "AlbumTestSupport.h"
#include "album/Album.h"
#include "album/ButtonFaces.h"

namespace quill::test {
namespace {

using ButtonFaces = AlbumTest;

TEST_F(ButtonFaces, WrittenFacesReadBackAtFullSize) {
  Image get = MakePatternPicture(120, 40, 1);  // larger than any thumbnail
  Image lit = MakePatternPicture(53, 53, 2);
  // Odd columns take table entry 1, white, and even columns entry 0, black.
  Image bw = MakeIndexedPicture(9, 3, 1, {{0, 0, 0}, {255, 255, 255}},
                                [](int x, int) { return x & 1; });
  const std::string path = dir + "Buttons.ui";
  ASSERT_TRUE(SaveEntriesAsAlbum(path.c_str(), "Faces",
                                 {MakeButtonFaceEntry(get, "get.bmp"),
                                  MakeButtonFaceEntry(lit, "c:\\faces\\get1.bmp"),
                                  MakeButtonFaceEntry(bw, "a:tip3.bmp")}));
  ButtonFaceArchive archive;
  ASSERT_TRUE(ReadButtonFaces(path.c_str(), &archive));
  EXPECT_EQ(archive.albumName, "Faces");
  ASSERT_EQ(archive.faces.size(), 3u);
  EXPECT_EQ(archive.faces[0].name, "get.bmp");
  EXPECT_EQ(archive.faces[1].name, "get1.bmp");
  EXPECT_EQ(archive.faces[2].name, "tip3.bmp");

  const ButtonFace* face = FindButtonFace(archive, "get.bmp");
  ASSERT_NE(face, nullptr);
  Image decoded = DecodeButtonFace(*face);
  ASSERT_TRUE(decoded);
  ImageLock a(get), b(decoded);
  EXPECT_EQ(b.width(), 120);
  EXPECT_EQ(b.height(), 40);
  // Compares whole rows: 120 pixels are 360 bytes, already a multiple of 4, so there is no padding
  // that could differ.
  EXPECT_EQ(std::memcmp(a.pixels(), b.pixels(), a.stride() * 40), 0);
  Image white = DecodeButtonFace(*FindButtonFace(archive, "tip3.bmp"));
  EXPECT_EQ(ImageLock(white).bitsPerPixel(), 24) << "stored as 24 bits";
  // Byte 3 is the blue of the second pixel, x = 1, which the index function made white.
  EXPECT_EQ(ImageLock(white).rowFromBottom(0)[3], 255);

  EXPECT_EQ(FindButtonFace(archive, "Get.bmp"), nullptr) << "lookup is case-sensitive";
  EXPECT_EQ(FindButtonFace(archive, "get2.bmp"), nullptr);
  FreeButtonFaces(&archive);
  EXPECT_TRUE(archive.faces.empty());
  // The pictures made by the test count as live blocks as well, so they have to be released before
  // the count can be 0.
  decoded.reset();
  white.reset();
  get.reset();
  lit.reset();
  bw.reset();
  EXPECT_EQ(platform.blocks.live, 0);
}

TEST_F(ButtonFaces, ArchiveRulesDifferFromAlbums) {
  auto archiveOf = [](std::uint32_t declared, int entries) {
    RawAlbum raw;
    for (int i = 0; i < entries; ++i) {
      RawRecord r;
      // Entry 1 carries a folder, so the cases below can see that the name is cut at the
      // backslash.
      r.path = i == 1 ? "faces\\same.bmp" : "f" + std::to_string(i) + ".bmp";
      r.pathBase = 1;  // never completed for faces
      AddRawEntry(&raw, r, RawThumbnail(1, 1, std::uint8_t(i), 0, 0));
    }
    // A count far beyond the records is patched in afterwards rather than laid out.
    const bool patch = declared > 100000;
    // AddRawEntry has already set the count to the number of entries. Laying out 0xFFFFFFFF
    // records of 288 bytes would take more than a terabyte, so that count goes only into the
    // finished header, where it sits at offset 8.
    if (!patch) raw.declaredCount = declared;
    std::vector<std::uint8_t> bytes = BuildRawAlbum(raw);
    if (patch) Put32(bytes.data() + 8, declared);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::size_t faces;
    bool whole;
  };
  std::vector<std::uint8_t> cutBlob = archiveOf(4, 4);
  // Each block is 44 bytes, a 40-byte header and one padded pixel, so 14 bytes of the fourth
  // remain and three faces are read.
  cutBlob.resize(cutBlob.size() - 30);  // the last data block is short
  std::vector<std::uint8_t> fourthMissing = archiveOf(4, 3);
  // The header still declares 4 records while the file ends after the third. Expected are no faces
  // at all, not the three whose records are present.
  fourthMissing.resize(144 + 3 * 288);  // the blocks would lie behind a fourth record
  std::vector<std::uint8_t> hugeBlob = archiveOf(3, 3);
  // 144 + 288 is the start of the second record and 280 the place of its thumbnail size. The first
  // face is kept and reading stops there.
  Put32(hugeBlob.data() + 144 + 288 + 280, 0x7FFFFFF0u);
  // The whole column is the expected return value. A count cut to 1000 or read as -1 still counts
  // as success, whereas a bad entry returns false and keeps the faces before it.
  const Case cases[] = {
      {"three", archiveOf(3, 3), 3, true},
      {"more than 1000 reads 1000", archiveOf(1200, 1200), 1000, true},
      {"negative count reads none", archiveOf(0xFFFFFFFFu, 2), 0, true},
      {"count beyond the records", fourthMissing, 0, false},
      {"last block short", cutBlob, 3, false},
      {"second block claims 2 GiB", hugeBlob, 1, false},
      {"not an archive", std::vector<std::uint8_t>(200, 'x'), 0, false},
      {"empty", {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonFaceArchive archive;
    MemoryFile file(c.file);
    EXPECT_EQ(ReadButtonFaces(file, &archive), c.whole);
    EXPECT_EQ(archive.faces.size(), c.faces);
    if (c.faces >= 2) {
      EXPECT_EQ(archive.faces[1].name, "same.bmp") << "path base 1 is not completed";
      EXPECT_EQ(DecodeButtonFace(archive.faces[1]) ? 1 : 0, 1);
    }
    FreeButtonFaces(&archive);
  }
  // Holds for the failed reads too: what they had loaded before stopping is given back by
  // FreeButtonFaces.
  EXPECT_EQ(platform.blocks.live, 0);

  // Out of memory at the third face keeps the first two.
  ButtonFaceArchive archive;
  MemoryFile file(archiveOf(4, 4));
  // The count restarts here so that failAt refers to the third allocation of this read, not of the
  // whole test.
  platform.blocks.allocations = 0;
  platform.blocks.failAt = 3;
  EXPECT_FALSE(ReadButtonFaces(file, &archive));
  // Switched off again so that the injected failure cannot reach later allocations.
  platform.blocks.failAt = 0;
  EXPECT_EQ(archive.faces.size(), 2u);
  EXPECT_TRUE(platform.messages.shown.empty());
  FreeButtonFaces(&archive);
  EXPECT_FALSE(ReadButtonFaces((dir + "missing.ui").c_str(), &archive));
  // Whichever separator comes last decides: the colon after b wins over both backslashes. A path
  // that ends in a separator leaves an empty name.
  EXPECT_EQ(ButtonFaceName("c:\\a\\b:c.bmp"), "c.bmp");
  EXPECT_EQ(ButtonFaceName("plain.bmp"), "plain.bmp");
  EXPECT_EQ(ButtonFaceName("dir\\"), "");
}

}  // namespace
}  // namespace quill::test
