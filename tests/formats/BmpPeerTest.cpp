// Differential tests against ImageMagick and Pillow: files the writer makes open in both
// as the Image shows, and BMP files both tools write read as the tools decode them.
// Skipped when the tools are not installed.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "TestSupport.h"
#include "formats/Bmp.h"
#include "formats/BmpTestSupport.h"
#include "formats/ByteReader.h"
#include "formats/PeerTools.h"

namespace quill::test {
namespace {

// Stored bytes per row at a width of 37: 1 bit 5 padded to 8, 4 bits 19 to 20, 8 bits 37 to 40, 24
// bits 111 to 112.
constexpr int kWidth = 37, kHeight = 23;  // odd, so that every depth pads its rows

class BmpPeers : public ::testing::Test {
 protected:
  // One installed tool is enough to run. The tests therefore ask again for each tool before they
  // use it.
  void SetUp() override {
    if (!HaveImageMagick() && !HavePillow()) GTEST_SKIP() << "neither ImageMagick nor Pillow installed";
  }
  PlatformFixture platform;
};

// A picture with smooth areas and noise, so reductions keep many colours.
RgbPicture SourcePicture() {
  RgbPicture p;
  p.width = kWidth;
  p.height = kHeight;
  // A fixed seed, and an engine whose sequence the C++ standard defines, give the same picture on
  // every run and platform.
  std::mt19937 rng(5);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Blocks of 8 x 6 pixels alternate like a chessboard. At (8, 0) the sum is 1 and the block
      // is noisy; at (8, 6) it is 2 and the block is smooth.
      const bool noisy = (x / 8 + y / 6) & 1;
      // The smooth values stay within a byte, so the gradients do not wrap: at most 36 * 7 = 252
      // here and 22 * 11 = 242 below, and at least 255 - 108 - 44 = 103 in the third channel.
      p.rgb.push_back(static_cast<std::uint8_t>(noisy ? rng() : x * 7));
      p.rgb.push_back(static_cast<std::uint8_t>(noisy ? rng() : y * 11));
      p.rgb.push_back(static_cast<std::uint8_t>(noisy ? rng() : 255 - x * 3 - y * 2));
    }
  return p;
}

// An Image of the given depth holding a pattern over a table of `colours` entries.
Image PatternImage(int bits, int colours) {
  Image image = Image::Create(kWidth, kHeight, bits, bits == 24 ? 0 : colours);
  ImageLock lock(image);
  std::mt19937 rng(11);
  // Only the three colour bytes of an entry are set. A 24-bit Image has no table, so the loop does
  // nothing for it.
  for (int i = 0; i < colours && bits != 24; ++i) {
    std::uint8_t* e = lock.colour(i);
    e[0] = static_cast<std::uint8_t>(rng());
    e[1] = static_cast<std::uint8_t>(rng());
    e[2] = static_cast<std::uint8_t>(rng());
  }
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = lock.rowFromBottom(y);
    for (int x = 0; x < kWidth; ++x) {
      // One random number per pixel at every depth. The remainder by `colours` keeps each index
      // inside the table: with 20 entries, 23 becomes 3.
      const std::uint32_t v = rng();
      switch (bits) {
        case 24: row[3 * x] = v; row[3 * x + 1] = v >> 8; row[3 * x + 2] = v >> 16; break;
        case 8: row[x] = static_cast<std::uint8_t>(v % colours); break;
        // Even x uses the high nibble and odd x the low one, so x = 5 lands in the low nibble of
        // byte 2. This case and the next only add bits, so they depend on rows that start as
        // zeros.
        case 4: row[x / 2] |= static_cast<std::uint8_t>((v % colours) << ((x & 1) ? 0 : 4)); break;
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        case 1: if (v % colours) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x & 7)); break;
      }
    }
  }
  lock.setResolution(3780, 3780);
  return image;
}

TEST_F(BmpPeers, WrittenFilesOpenAsTheImageShows) {
  struct Case { const char* name; int bits, colours; };
  // The 20- and 5-colour cases have tables shorter than their depth allows, so a peer finds the
  // pixels only if the file states its table size and pixel offset correctly.
  const Case cases[] = {
      {"24 bits", 24, 0},          {"8 bits, 256 colours", 8, 256}, {"8 bits, 20 colours", 8, 20},
      {"4 bits, 16 colours", 4, 16}, {"4 bits, 5 colours", 4, 5},     {"1 bit", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = PatternImage(c.bits, c.colours);
    const std::string path = TempPath("ours.bmp");
    ASSERT_EQ(WriteBmp(image, path.c_str()), kWriteOk);
    // The expected picture comes from the Image in memory, not from reading the file back, so a
    // matching mistake in our own reader cannot hide one in the writer.
    const RgbPicture ours = PictureOf(image);
    RgbPicture peer;
    if (HaveImageMagick()) {
      ASSERT_TRUE(DecodeWithImageMagick(path, &peer));
      EXPECT_EQ(FirstDifference(ours, peer), "") << "ImageMagick";
    }
    if (HavePillow()) {
      ASSERT_TRUE(DecodeWithPillow(path, &peer));
      EXPECT_EQ(FirstDifference(ours, peer), "") << "Pillow";
    }
    std::remove(path.c_str());
  }
}

// The header fields that decide how a BMP file has to be read, used to check which variant a tool
// really wrote.
struct Layout {
  std::uint32_t headerSize;
  std::uint16_t bits;
  std::uint32_t compression;
};

// The info header starts behind the 14-byte file header, and its first field is its own size. The
// 12-byte OS/2 form has the bit count at offset 10 and no compression field, reported as 0; the
// longer forms have them at 14 and 16.
Layout LayoutOf(const std::vector<std::uint8_t>& file) {
  ByteReader r(file);
  const std::uint32_t size = r.u32leAt(14);
  if (size == 12) return {size, r.u16leAt(14 + 10), 0};
  return {size, r.u16leAt(14 + 14), r.u32leAt(14 + 16)};
}

struct PeerCase {
  const char* name;
  const char* tool;  // "magick" or "pillow"
  const char* make;  // ImageMagick options, or the Pillow expression on `im` to save
  Layout layout;     // what the tool is expected to have written
  bool pillowAgrees; // Pillow's decoding is also exact (it widens 16-bit values otherwise)
};

// Each ImageMagick entry ends in a format prefix such as BMP3: because the output path is appended
// directly to it. The prefix selects the header generation, seen here as sizes 12, 40 and 124.
const PeerCase kPeerCases[] = {
    {"ImageMagick 24 bits", "magick", "-type TrueColor BMP3:", {40, 24, 0}, true},
    {"ImageMagick 24 bits, 124-byte header", "magick", "-type TrueColor BMP:", {124, 24, 0}, true},
    {"ImageMagick 8 bits", "magick", "-colors 200 -type Palette -compress None BMP3:", {40, 8, 0}, true},
    {"ImageMagick 8-bit run-length", "magick", "-colors 200 -type Palette -compress RLE BMP3:", {40, 8, 1}, true},
    {"ImageMagick 8-bit run-length, 16 colours", "magick", "-colors 16 -type Palette -compress RLE BMP3:",
     {40, 8, 1}, true},
    {"ImageMagick 4 bits", "magick", "-colors 16 -type Palette -compress None BMP3:", {40, 4, 0}, true},
    {"ImageMagick 1 bit", "magick", "-monochrome BMP3:", {40, 1, 0}, true},
    {"ImageMagick OS/2 8 bits", "magick", "-colors 200 -type Palette BMP2:", {12, 8, 0}, true},
    {"ImageMagick OS/2 24 bits", "magick", "-type TrueColor BMP2:", {12, 24, 0}, true},
    {"ImageMagick 32 bits with alpha, bit fields", "magick", "-alpha set -type TrueColorAlpha BMP:",
     {124, 32, 3}, true},
    {"ImageMagick 16 bits 5-6-5", "magick", "-define bmp:subtype=RGB565 BMP:", {124, 16, 3}, false},
    {"Pillow 24 bits", "pillow", "im", {40, 24, 0}, true},
    {"Pillow 32 bits", "pillow", "im.convert('RGBA')", {40, 32, 0}, true},
    {"Pillow 8-bit palette", "pillow", "im.convert('P', palette=Image.ADAPTIVE, colors=200)", {40, 8, 0}, true},
    {"Pillow 8-bit gray", "pillow", "im.convert('L')", {40, 8, 0}, true},
    {"Pillow 1 bit", "pillow", "im.convert('1')", {40, 1, 0}, true},
};

TEST_F(BmpPeers, PeerFilesReadAsThePeersDecodeThem) {
  // Both tools start from this one PPM file, so all cases share the same source picture.
  const std::string source = TempPath("source.ppm");
  ASSERT_TRUE(WritePpm(source, SourcePicture()));
  for (const PeerCase& c : kPeerCases) {
    SCOPED_TRACE(c.name);
    const bool magick = std::strcmp(c.tool, "magick") == 0;
    // A case is passed over only when the tool that writes its file is missing; the other tool's
    // cases still run.
    if (magick ? !HaveImageMagick() : !HavePillow()) continue;
    const std::string path = TempPath("peer.bmp");
    // The shell joins the prefix and the quoted path into one argument. The Pillow script gets its
    // paths through sys.argv, so they need no quoting inside the Python code.
    const bool made = magick
        ? RunImageMagick(Quoted(source) + " " + c.make + Quoted(path))
        : RunPillow(std::string(c.make) == "im" ? "im = Image.open(sys.argv[1]); im.save(sys.argv[2])"
                        : "im = Image.open(sys.argv[1]); " + std::string(c.make) + ".save(sys.argv[2])",
                    Quoted(source) + " " + Quoted(path));
    ASSERT_TRUE(made) << "the tool did not write the file";
    const std::vector<std::uint8_t> file = ReadFileBytes(path);
    // Checked before the pixels: if a tool chose another layout, the case would no longer exercise
    // the reader path it is named for, even with matching pictures.
    const Layout got = LayoutOf(file);
    EXPECT_EQ(got.headerSize, c.layout.headerSize);
    EXPECT_EQ(got.bits, c.layout.bits);
    EXPECT_EQ(got.compression, c.layout.compression);

    ReadResult r = ReadBmpBytes(file.data(), file.size());
    ASSERT_TRUE(r.ok());
    const RgbPicture ours = PictureOf(r.image);
    RgbPicture peer;
    // Each file is compared with every decoder available, not just with the tool that wrote it.
    if (HaveImageMagick()) {
      ASSERT_TRUE(DecodeWithImageMagick(path, &peer));
      EXPECT_EQ(FirstDifference(ours, peer), "") << "ImageMagick";
    }
    // Only the 5-6-5 case turns this comparison off; ImageMagick still checks it when installed.
    if (HavePillow() && c.pillowAgrees) {
      ASSERT_TRUE(DecodeWithPillow(path, &peer));
      EXPECT_EQ(FirstDifference(ours, peer), "") << "Pillow";
    }
    // All cases share this path. Removing the file keeps a later case from reading the previous
    // result if its tool writes nothing.
    std::remove(path.c_str());
  }
  std::remove(source.c_str());
}

}  // namespace
}  // namespace quill::test
