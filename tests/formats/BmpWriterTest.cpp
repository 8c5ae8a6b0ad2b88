// The BMP writer: the file layout, round trips through the reader for every depth, and
// the results for no Image, a file that cannot be created, a full disk and Esc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "TestSupport.h"
#include "formats/Bmp.h"
#include "formats/BmpTestSupport.h"
#include "formats/ByteReader.h"
#include "formats/FileIO.h"

namespace quill::test {
namespace {

class BmpWriter : public ::testing::Test {
 protected:
  PlatformFixture platform;
};

// An Image of the given depth with a recognisable table, pixels and resolution.
Image MakeImage(int width, int height, int bits, int colours) {
  Image image = Image::Create(width, height, bits, colours);
  ImageLock lock(image);
  for (int i = 0; i < colours; ++i) {
    std::uint8_t* e = lock.colour(i);
    e[0] = static_cast<std::uint8_t>(i * 3);
    e[1] = static_cast<std::uint8_t>(255 - i);
    e[2] = static_cast<std::uint8_t>(i * 7);
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = lock.rowFromBottom(y);
    for (std::uint32_t b = 0; b < (std::uint32_t(width) * bits + 7) / 8; ++b)
      row[b] = static_cast<std::uint8_t>(b * 29 + y * 13);
    // Keep indices inside the table.
    if (bits == 8)
      for (int x = 0; x < width; ++x) row[x] = static_cast<std::uint8_t>(row[x] % colours);
    if (bits == 4)
      for (int x = 0; x < (width + 1) / 2; ++x)
        row[x] = static_cast<std::uint8_t>(((row[x] >> 4) % colours) << 4 | ((row[x] & 15) % colours));
    // The unused bits of the last byte stay 0, as the program's Images have them.
    const int tailBits = (width * bits) % 8;
    if (tailBits) row[(width * bits) / 8] &= static_cast<std::uint8_t>(0xFF << (8 - tailBits));
  }
  lock.setResolution(3780, 2835);
  return image;
}

TEST_F(BmpWriter, ThreeByTwoRgbIs78Bytes) {
  Image image = MakeImage(3, 2, 24, 0);
  MemoryFile file;
  ASSERT_EQ(WriteBmpTo(image, file), kWriteOk);
  const std::vector<std::uint8_t>& bytes = file.contents();
  ASSERT_EQ(bytes.size(), 78u);
  ByteReader r(bytes);
  EXPECT_EQ(r.u16le(), 0x4D42);
  EXPECT_EQ(r.u32le(), 78u);  // file size
  EXPECT_EQ(r.u16le(), 0);
  EXPECT_EQ(r.u16le(), 0);
  EXPECT_EQ(r.u32le(), 54u);  // pixel offset
  // The rest is the Image block as it stands: header (with its resolution) and rows.
  ImageLock lock(image);
  EXPECT_TRUE(std::equal(bytes.begin() + 14, bytes.end(), lock.header()));
  EXPECT_EQ(Get32(bytes.data() + 14 + bih::kXPelsPerMeter), 3780u);
}

struct LayoutCase {
  int width, height, bits, colours;
  std::uint32_t pixelOffset, fileSize;
};

const LayoutCase kLayouts[] = {
    {3, 2, 24, 0, 54, 78},
    {5, 3, 8, 256, 1078, 1078 + 8 * 3},
    {5, 3, 8, 20, 134, 134 + 8 * 3},   // the table as long as the Image states it
    {9, 2, 4, 16, 118, 118 + 8 * 2},
    {33, 2, 1, 2, 62, 62 + 8 * 2},
};

TEST_F(BmpWriter, HeaderAndTableAsTheImageHoldsThem) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.colours << " colours");
    Image image = MakeImage(c.width, c.height, c.bits, c.colours);
    MemoryFile file;
    ASSERT_EQ(WriteBmpTo(image, file), kWriteOk);
    ByteReader r(file.contents());
    EXPECT_EQ(r.u32leAt(2), c.fileSize);
    EXPECT_EQ(r.u32leAt(10), c.pixelOffset);
    EXPECT_EQ(file.contents().size(), c.fileSize);

    // Reading the file back gives the same block.
    ReadResult back = ReadBmpBytes(file.contents().data(), file.contents().size());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.headerBytes, c.pixelOffset - 14);
    ImageLock a(image), b(back.image);
    ASSERT_TRUE(std::equal(a.header(), a.header() + c.fileSize - 14, b.header()));
  }
}

TEST_F(BmpWriter, WritesTheNamedFile) {
  const std::string path = TempPath("written.bmp");
  Image image = MakeImage(3, 2, 24, 0);
  ASSERT_EQ(WriteBmp(image, path.c_str()), kWriteOk);
  EXPECT_EQ(ReadFileBytes(path).size(), 78u);
  // An existing file is replaced, not appended to.
  ASSERT_EQ(WriteBmp(image, path.c_str()), kWriteOk);
  EXPECT_EQ(ReadFileBytes(path).size(), 78u);
  std::remove(path.c_str());
}

TEST_F(BmpWriter, Results) {
  Image image = MakeImage(3, 2, 24, 0);
  EXPECT_EQ(WriteBmp(Image(), TempPath("none.bmp").c_str()), kWriteAborted) << "no Image";
  const std::string inMissingFolder = testing::TempDir() + "no-such-folder/x.bmp";
  EXPECT_EQ(WriteBmp(image, inMissingFolder.c_str()), kWriteFailed) << "cannot create";
  // A full disk, in the file header and in the block.
  for (std::size_t limit : {0, 10, 14, 60, 77}) {
    MemoryFile full;
    full.setWriteLimit(limit);
    EXPECT_EQ(WriteBmpTo(image, full), kWriteFailed) << "room for " << limit << " bytes";
  }
  EXPECT_TRUE(platform.messages.shown.empty());
}

// Esc during a write of a 300 x 300 RGB Image (9 pieces): the writer answers 2.
TEST_F(BmpWriter, EscDuringWritingAborts) {
  Image image = MakeImage(300, 300, 24, 0);
  const std::string path = TempPath("esc.bmp");
  for (int pressAt : {2, 3, 9}) {
    SCOPED_TRACE(pressAt);
    platform.keys.polls = 0;
    platform.keys.escapeAfter = pressAt;
    EXPECT_EQ(WriteBmp(image, path.c_str()), kWriteAborted);
    EXPECT_EQ(platform.keys.polls, pressAt);
    EXPECT_LT(ReadFileBytes(path).size(), 14u + 40 + 270000);
  }
  platform.keys.escapeAfter = 0;
  platform.keys.polls = 0;
  EXPECT_EQ(WriteBmp(image, path.c_str()), kWriteOk);
  EXPECT_EQ(platform.keys.polls, 1 + 9);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace quill::test
