// TIFF against other programs: libtiff (through tifftopnm), Pillow and ImageMagick decode
// what the writer makes, every kind with and without LZW; files written by tiffcp,
// ImageMagick and Pillow in every depth and compression they offer read as those programs
// decode them; the corpus (../shared/corpus/tiff) reads as Pillow shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "TestSupport.h"
#include "formats/BmpTestSupport.h"
#include "formats/GifTiffPcxTgaSupport.h"
#include "formats/Tiff.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

class TiffPeers : public ::testing::Test {
 protected:
  // One tool is enough to run; the helpers and tests check for each tool before they use it.
  void SetUp() override {
    if (!HaveImageMagick() && !HavePillow() && !HaveLibtiffTools()) GTEST_SKIP() << "no peer installed";
  }
  PlatformFixture platform;
};

// ImageMagick takes ColorMap values as fractions of 65535, so the written component x 256
// shows as component x 256 / 257, rounded down; libtiff and Pillow take the high byte.
RgbPicture AsImageMagickShowsAColorMap(RgbPicture p) {
  // The product is computed as int, so it does not overflow the byte. 255 becomes 65280 / 257 =
  // 254 and 1 becomes 0: each component except 0 drops by one.
  for (auto& v : p.rgb) v = static_cast<std::uint8_t>(v * 256 / 257);
  return p;
}

// A peer that refuses the file ends this helper through the fatal assertion, so the peers after it
// are not asked, but the caller goes on and still removes its file.
void ExpectPeersDecode(const std::string& path, const RgbPicture& want, bool colorMap) {
  RgbPicture got;
  if (HaveLibtiffTools()) {
    ASSERT_TRUE(DecodeWithLibtiff(path, &got)) << "libtiff refused " << path;
    EXPECT_EQ(FirstDifference(want, got), "") << "libtiff";
  }
  if (HavePillow()) {
    ASSERT_TRUE(DecodeWithPillow(path, &got)) << "Pillow refused " << path;
    EXPECT_EQ(FirstDifference(want, got), "") << "Pillow";
  }
  if (HaveImageMagick()) {
    ASSERT_TRUE(DecodeWithImageMagick(path, &got)) << "ImageMagick refused " << path;
    EXPECT_EQ(FirstDifference(colorMap ? AsImageMagickShowsAColorMap(want) : want, got), "") << "ImageMagick";
  }
}

TEST_F(TiffPeers, PeersDecodeEveryKindTheWriterMakes) {
  for (const KindCase& k : kAllKinds)
    for (bool lzw : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (lzw ? " LZW" : " uncompressed"));
      Image image = KindPicture(k.kind, 203, 77, 12);
      const std::string path = TempPath("peer.tif");
      ASSERT_EQ(WriteTiff(image, path.c_str(), lzw), kWriteOk);
      // Only these two kinds get the adjusted comparison for ImageMagick; the others must match it
      // exactly.
      const bool colorMap = k.kind == ImageKind::Indexed256 || k.kind == ImageKind::Indexed16;
      ExpectPeersDecode(path, PictureOf(image), colorMap);
      RemoveFile(path.c_str());
    }
}

// A noisy colour source for the peers to write from.
std::string SourcePpm() {
  RgbPicture p;
  p.width = 83;
  p.height = 47;
  std::mt19937 rng(8);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Blocks of 10 x 7 pixels alternate between noise and smooth ramps, which gives the
      // compressors both hard and easy data. The ramps stay within a byte: x * 3 reaches 246, y *
      // 5 reaches 230 and 200 - x falls no lower than 118.
      const bool noisy = (x / 10 + y / 7) % 2;
      p.rgb.push_back(static_cast<std::uint8_t>(noisy ? rng() : x * 3));
      p.rgb.push_back(static_cast<std::uint8_t>(noisy ? rng() : y * 5));
      p.rgb.push_back(static_cast<std::uint8_t>(noisy ? rng() : 200 - x));
    }
  const std::string path = TempPath("source.ppm");
  EXPECT_TRUE(WritePpm(path, p));
  return path;
}

// The reader has to accept the file in any case, but a peer that cannot decode it is passed over.
// If neither can, only the soundness of the image is checked.
void ExpectReadAsPeersDecode(const std::string& path) {
  ReadResult r = ReadThroughPath(path, &ReadTiff);
  ASSERT_TRUE(r.ok()) << "status " << static_cast<int>(r.status);
  ExpectSoundImage(r);
  const RgbPicture ours = PictureOf(r.image);
  RgbPicture peer;
  if (HavePillow() && DecodeWithPillow(path, &peer)) {
    EXPECT_EQ(FirstDifference(ours, peer), "") << "Pillow";
  }
  if (HaveLibtiffTools() && DecodeWithLibtiff(path, &peer)) {
    EXPECT_EQ(FirstDifference(ours, peer), "") << "libtiff";
  }
}

TEST_F(TiffPeers, FilesImageMagickWritesReadAsThePeersDecodeThem) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick makes these files";
  const std::string src = SourcePpm();
  const char* kinds[] = {"-type Bilevel", "-type Grayscale", "-colors 16 -type Palette",
                         "-colors 200 -type Palette", "-type TrueColor"};
  // Covers both byte orders and short strips: 47 rows at 5 to a strip make ten strips, the last
  // with only 2 rows, so the reader must not expect a full one there.
  const char* storage[] = {"-compress None", "-compress LZW", "-compress LZW -endian MSB",
                           "-compress None -endian MSB -define tiff:rows-per-strip=5"};
  for (const char* kind : kinds)
    for (const char* how : storage) {
      SCOPED_TRACE(std::string(kind) + " " + how);
      const std::string tif = TempPath("im.tif");
      ASSERT_TRUE(RunImageMagick(Quoted(src) + " -depth 8 " + kind + " " + how + " " + Quoted(tif)));
      ExpectReadAsPeersDecode(tif);
      RemoveFile(tif.c_str());
    }
  RemoveFile(src.c_str());
}

TEST_F(TiffPeers, FilesTiffcpAndPillowWriteReadAsThePeersDecodeThem) {
  if (!HaveLibtiffTools() || !HaveImageMagick()) GTEST_SKIP() << "tiffcp and ImageMagick make these files";
  const std::string src = SourcePpm();
  const char* kinds[] = {"-type Grayscale", "-type TrueColor", "-colors 256 -type Palette"};
  // lzw:2 adds the horizontal predictor, -r sets the rows per strip and -B writes big-endian. With
  // -r 3 the 47 rows end in a strip of 2, and with -r 1 each row is a strip of its own.
  const char* copies[] = {"-c none", "-c lzw", "-c lzw:2", "-c lzw -r 3", "-c none -r 1", "-c lzw:2 -B"};
  for (const char* kind : kinds) {
    // ImageMagick makes one uncompressed file for each kind, and tiffcp restores it in each
    // layout, so the pixels stay the same and only the storage changes.
    const std::string plain = TempPath("plain.tif");
    ASSERT_TRUE(RunImageMagick(Quoted(src) + " -depth 8 " + kind + " -compress None " + Quoted(plain)));
    for (const char* copy : copies) {
      SCOPED_TRACE(std::string(kind) + " tiffcp " + copy);
      const std::string tif = TempPath("cp.tif");
      ASSERT_TRUE(RunTool("tiffcp " + std::string(copy) + " " + Quoted(plain) + " " + Quoted(tif)));
      ExpectReadAsPeersDecode(tif);
      RemoveFile(tif.c_str());
    }
    RemoveFile(plain.c_str());
  }
  if (HavePillow()) {
    // The modes are bilevel, 8-bit gray, palette and true colour, each stored raw and with LZW.
    for (const char* mode : {"1", "L", "P", "RGB"})
      for (const char* compression : {"raw", "tiff_lzw"}) {
        SCOPED_TRACE(std::string("Pillow ") + mode + " " + compression);
        const std::string tif = TempPath("pil.tif");
        ASSERT_TRUE(RunPillow(std::string("Image.open(sys.argv[1]).convert('") + mode +
                                  "').save(sys.argv[2], compression='" + compression + "')",
                              Quoted(src) + " " + Quoted(tif)));
        ExpectReadAsPeersDecode(tif);
        RemoveFile(tif.c_str());
      }
  }
  RemoveFile(src.c_str());
}

// The twin holds the differences between neighbouring samples, which the reader has to add up
// again along each row.
TEST_F(TiffPeers, PredictorTwinFromTiffcpReadsAsTheOriginal) {
  if (!HaveLibtiffTools()) GTEST_SKIP() << "tiffcp makes the twin";
  for (ImageKind kind : {ImageKind::Rgb24, ImageKind::Gray8}) {
    Image image = KindPicture(kind, 120, 50, 3);
    const std::string plain = TempPath("plain.tif"), twin = TempPath("twin.tif");
    ASSERT_EQ(WriteTiff(image, plain.c_str(), false), kWriteOk);
    ASSERT_TRUE(RunTool("tiffcp -c lzw:2 " + Quoted(plain) + " " + Quoted(twin)));
    ReadResult a = ReadThroughPath(plain, &ReadTiff), b = ReadThroughPath(twin, &ReadTiff);
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(ColourDifference(a.image, b.image), "");
    // Comparing with the image in memory as well catches an error that would change both files in
    // the same way.
    EXPECT_EQ(ColourDifference(b.image, image), "");
    RemoveFile(plain.c_str());
    RemoveFile(twin.c_str());
  }
}

TEST_F(TiffPeers, CorpusFilesReadAsPillowShowsThem) {
  const fs::path dir = fs::path(QUILLORA_CORPUS_DIR) / "tiff";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  if (!HavePillow()) GTEST_SKIP() << "Pillow is the reference here";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Entries are not filtered by extension, so whatever lies in this folder has to read as a
    // TIFF.
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    ExpectReadAsPeersDecode(entry.path().string());
  }
  // Without this, an empty folder would let the test pass with nothing compared.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace quill::test
