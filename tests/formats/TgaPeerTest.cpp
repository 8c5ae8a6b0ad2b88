// TGA against other programs: Pillow and ImageMagick decode the true-colour, gray and
// 256-colour files the writer makes, raw and run-length; files they write read as they
// decode them; the conformance suite (../shared/corpus/tga) reads as Pillow shows it, or
// ImageMagick (upright) where Pillow fails. Skipped without the tools.
//
// Two rules of the reader differ from the peers on purpose: 5-bit channels widen as x 8
// plus the top 3 bits (the peers scale by 255 / 31, which differs by 1 at some values), and
// a colour map in a true-colour file is skipped, which both peers get wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "TestSupport.h"
#include "formats/BmpTestSupport.h"
#include "formats/ByteReader.h"
#include "formats/GifTiffPcxTgaSupport.h"
#include "formats/Tga.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

class TgaPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveImageMagick() && !HavePillow()) GTEST_SKIP() << "no peer installed";
  }
  PlatformFixture platform;
};

TEST_F(TgaPeers, PeersDecodeTheTrueColourGrayAnd256ColourFilesTheWriterMakes) {
  for (ImageKind kind : {ImageKind::Rgb24, ImageKind::Gray8, ImageKind::Indexed256})
    for (bool rle : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + (rle ? " run-length" : " raw"));
      Image image = KindPicture(kind, 203, 77, 15);
      const std::string path = TempPath("peer.tga");
      ASSERT_EQ(WriteTga(image, path.c_str(), rle), kWriteOk);
      const RgbPicture want = PictureOf(image);
      RgbPicture got;
      if (HavePillow()) {
        ASSERT_TRUE(DecodeWithPillow(path, &got));
        EXPECT_EQ(FirstDifference(want, got), "") << "Pillow";
      }
      if (HaveImageMagick()) {
        ASSERT_TRUE(DecodeWithImageMagickOriented(path, &got));
        EXPECT_EQ(FirstDifference(want, got), "") << "ImageMagick";
      }
      RemoveFile(path.c_str());
    }
}

// The peer's 8-bit values of 5-bit channels, turned back into 5 bits and widened as the
// reader widens them.
RgbPicture WidenedAsTheReaderDoes(RgbPicture p) {
  for (auto& v : p.rgb) {
    const int five = (v * 31 + 127) / 255;
    v = static_cast<std::uint8_t>((five << 3) | (five >> 2));
  }
  return p;
}

// Reads path and compares it with Pillow, or ImageMagick where Pillow cannot read it.
void ExpectReadAsThePeersDecode(const std::string& path, bool fiveBitChannels) {
  ReadResult r = ReadThroughPath(path, &ReadTga);
  ASSERT_TRUE(r.ok()) << "status " << static_cast<int>(r.status);
  ExpectSoundImage(r);
  const RgbPicture ours = PictureOf(r.image);
  RgbPicture peer;
  const char* who = "Pillow";
  if (!HavePillow() || !DecodeWithPillow(path, &peer)) {
    who = "ImageMagick";
    if (!DecodeWithImageMagickOriented(path, &peer)) return;
  }
  EXPECT_EQ(FirstDifference(ours, fiveBitChannels ? WidenedAsTheReaderDoes(peer) : peer), "") << who;
}

TEST_F(TgaPeers, FilesThePeersWriteReadAsTheyDecodeThem) {
  RgbPicture p;
  p.width = 77;
  p.height = 41;
  std::mt19937 rng(3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      for (int c = 0; c < 3; ++c)
        p.rgb.push_back(static_cast<std::uint8_t>((x / 5 + y / 3) % 2 ? rng() : x * 3 + c * 50));
  const std::string src = TempPath("source.ppm");
  ASSERT_TRUE(WritePpm(src, p));
  if (HaveImageMagick()) {
    for (const char* args : {"-type TrueColor -compress None", "-type TrueColor -compress RLE",
                             "-type Grayscale -compress None", "-type Grayscale -compress RLE",
                             "-colors 200 -type Palette -compress None", "-colors 200 -type Palette -compress RLE",
                             "-type TrueColorAlpha -compress RLE"}) {
      SCOPED_TRACE(std::string("ImageMagick ") + args);
      const std::string out = TempPath("im.tga");
      ASSERT_TRUE(RunImageMagick(Quoted(src) + " -depth 8 " + args + " " + Quoted(out)));
      ExpectReadAsThePeersDecode(out, false);
      RemoveFile(out.c_str());
    }
  }
  if (HavePillow()) {
    for (const char* mode : {"L", "P", "RGB", "RGBA"})
      for (const char* rle : {"False", "True"}) {
        SCOPED_TRACE(std::string("Pillow ") + mode + " rle " + rle);
        const std::string out = TempPath("pil.tga");
        ASSERT_TRUE(RunPillow(std::string("Image.open(sys.argv[1]).convert('") + mode +
                                  "').save(sys.argv[2], rle=" + rle + ")",
                              Quoted(src) + " " + Quoted(out)));
        ExpectReadAsThePeersDecode(out, false);
        RemoveFile(out.c_str());
      }
  }
  RemoveFile(src.c_str());
}

TEST_F(TgaPeers, ConformanceSuiteReadsAsThePeersShowIt) {
  const fs::path dir = fs::path(QUILLORA_CORPUS_DIR) / "tga";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".tga") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++files;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(entry.path().string());
    ASSERT_GE(bytes.size(), 18u);
    ByteReader h(bytes);
    const int type = h.u8At(2), depth = h.u8At(16), mapBits = h.u8At(7), mapType = h.u8At(1);
    const bool mappedFiveBit = (type & 7) == 1 && mapBits == 15;
    const bool fiveBit = ((type & 7) == 2 && (depth == 15 || depth == 16)) ||
                         ((type & 7) == 1 && (mapBits == 15 || mapBits == 16));
    if ((type & 7) != 1 && mapType == 1) {
      // Both peers misplace the pixels of a true-colour file with a map; the file must
      // show what the same picture without the map shows.
      const fs::path twin = dir / "b5-noattrib.tga";
      if (name != "b5-unused-cmap.tga" || !fs::exists(twin)) continue;
      ReadResult a = ReadThroughPath(entry.path().string(), &ReadTga), b = ReadThroughPath(twin.string(), &ReadTga);
      ASSERT_TRUE(a.ok());
      ASSERT_TRUE(b.ok());
      EXPECT_EQ(ColourDifference(a.image, b.image), "");
      continue;
    }
    if (mappedFiveBit && HaveImageMagick()) {
      // Pillow shows 15-bit colour maps as gray.
      ReadResult r = ReadThroughPath(entry.path().string(), &ReadTga);
      ASSERT_TRUE(r.ok());
      RgbPicture peer;
      ASSERT_TRUE(DecodeWithImageMagickOriented(entry.path().string(), &peer));
      EXPECT_EQ(FirstDifference(PictureOf(r.image), WidenedAsTheReaderDoes(peer)), "") << "ImageMagick";
      continue;
    }
    ExpectReadAsThePeersDecode(entry.path().string(), fiveBit);
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace quill::test
