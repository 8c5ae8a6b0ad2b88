// PCX against other programs: Pillow and ImageMagick decode what the writer makes; files
// ImageMagick, Pillow and netpbm write read as they decode them; the corpus
// (../shared/corpus/pcx) reads as the peer that is right for each layout shows it, and the
// layouts out of the reader's scope are refused cleanly. Skipped without the tools.
//
// Where the peers go wrong: ImageMagick takes the header palette of 1-bit files (often
// unset) instead of black and white, and shows gray files without an end palette as
// black; Pillow run-length decodes stored (encoding 0) files and misreads some 4-plane
// files. Pillow is the reference for 1-bit files, ImageMagick for stored and 4-plane ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "TestSupport.h"
#include "formats/BmpTestSupport.h"
#include "formats/ByteReader.h"
#include "formats/GifTiffPcxTgaSupport.h"
#include "formats/Pcx.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

class PcxPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveImageMagick() && !HavePillow()) GTEST_SKIP() << "no peer installed";
  }
  PlatformFixture platform;
};

TEST_F(PcxPeers, PeersDecodeEveryKindTheWriterMakes) {
  for (const KindCase& k : kAllKinds) {
    SCOPED_TRACE(k.name);
    Image image = KindPicture(k.kind, 203, 77, 14);
    const std::string path = TempPath("peer.pcx");
    ASSERT_EQ(WritePcx(image, path.c_str()), kWriteOk);
    const RgbPicture want = PictureOf(image);
    RgbPicture got;
    if (HavePillow()) {
      ASSERT_TRUE(DecodeWithPillow(path, &got));
      EXPECT_EQ(FirstDifference(want, got), "") << "Pillow";
    }
    const bool imageMagickRight = k.kind != ImageKind::BlackWhite1 && k.kind != ImageKind::Gray8;
    if (HaveImageMagick() && imageMagickRight) {
      ASSERT_TRUE(DecodeWithImageMagick(path, &got));
      EXPECT_EQ(FirstDifference(want, got), "") << "ImageMagick";
    }
    RemoveFile(path.c_str());
  }
}

std::string SourcePpm(int colours) {
  RgbPicture p;
  p.width = 91;
  p.height = 37;
  std::mt19937 rng(colours);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int v = (x / 6 + y / 4) % 2 ? static_cast<int>(rng() % colours) : (x + y) % colours;
      p.rgb.push_back(static_cast<std::uint8_t>(v * 255 / (colours - 1)));
      p.rgb.push_back(static_cast<std::uint8_t>(colours == 2 ? v * 255 : (v * 37) % 256));
      p.rgb.push_back(static_cast<std::uint8_t>(colours == 2 ? v * 255 : 255 - v * 255 / (colours - 1)));
    }
  const std::string path = TempPath("source.ppm");
  EXPECT_TRUE(WritePpm(path, p));
  return path;
}

// Reads path and compares it with the peer that is right for its layout.
void ExpectReadAsTheRightPeerDecodes(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  ASSERT_GE(bytes.size(), 128u);
  ByteReader h(bytes);
  const int bitsPerPlane = h.u8At(3), planes = h.u8At(65), encoding = h.u8At(2);
  ReadResult r = ReadThroughPath(path, &ReadPcx);
  const bool inScope = (bitsPerPlane == 1 && (planes == 1 || planes == 4)) ||
                       (bitsPerPlane == 8 && (planes == 1 || planes == 3));
  if (!inScope) {
    EXPECT_EQ(r.status, ReadStatus::Unreadable) << bitsPerPlane << " bits in " << planes << " planes";
    EXPECT_FALSE(r.image);
    return;
  }
  ASSERT_TRUE(r.ok()) << "status " << static_cast<int>(r.status);
  ExpectSoundImage(r);
  const bool pillowRight = bitsPerPlane == 1 ? planes == 1 : encoding != 0;
  RgbPicture peer;
  if (pillowRight && HavePillow()) {
    ASSERT_TRUE(DecodeWithPillow(path, &peer));
    EXPECT_EQ(FirstDifference(PictureOf(r.image), peer), "") << "Pillow";
  } else if (!pillowRight && HaveImageMagick()) {
    ASSERT_TRUE(DecodeWithImageMagick(path, &peer));
    EXPECT_EQ(FirstDifference(PictureOf(r.image), peer), "") << "ImageMagick";
  }
}

TEST_F(PcxPeers, FilesThePeersWriteReadAsTheyDecodeThem) {
  struct Case {
    const char* what;
    int colours;
    std::string tool;  // IN and OUT are replaced by the paths
  };
  const std::vector<Case> cases = {
      {"ImageMagick true colour", 256, "convert IN -depth 8 -type TrueColor OUT"},
      {"ImageMagick stored true colour", 256, "convert IN -depth 8 -type TrueColor -compress None OUT"},
      {"ImageMagick 16-colour palette", 16, "convert IN -depth 8 -colors 16 -type Palette OUT"},
      {"ImageMagick 200-colour palette", 256, "convert IN -depth 8 -colors 200 -type Palette OUT"},
      {"ImageMagick gray", 256, "convert IN -depth 8 -type Grayscale OUT"},
      {"netpbm true colour", 256, "ppmtopcx -24bit IN > OUT"},
      {"netpbm 256 colours", 200, "ppmtopcx -8bit IN > OUT"},
      {"netpbm 16 colours in planes", 16, "ppmtopcx IN > OUT"},
      {"netpbm 2 colours", 2, "ppmtopcx IN > OUT"},
      {"netpbm 16 colours packed (out of scope)", 16, "ppmtopcx -packed IN > OUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string src = SourcePpm(c.colours), out = TempPath("peer.pcx");
    std::string command = c.tool;
    command.replace(command.find("IN"), 2, Quoted(src));
    command.replace(command.find("OUT"), 3, Quoted(out));
    if (!RunTool(command)) {
      RemoveFile(src.c_str());
      continue;  // the tool is not installed
    }
    ExpectReadAsTheRightPeerDecodes(out);
    RemoveFile(out.c_str());
    RemoveFile(src.c_str());
  }
  if (HavePillow()) {
    const std::string src = SourcePpm(256);
    for (const char* mode : {"1", "L", "P", "RGB"}) {
      SCOPED_TRACE(std::string("Pillow ") + mode);
      const std::string out = TempPath("pil.pcx");
      ASSERT_TRUE(RunPillow(std::string("Image.open(sys.argv[1]).convert('") + mode + "').save(sys.argv[2])",
                            Quoted(src) + " " + Quoted(out)));
      ExpectReadAsTheRightPeerDecodes(out);
      RemoveFile(out.c_str());
    }
    RemoveFile(src.c_str());
  }
}

TEST_F(PcxPeers, CorpusFilesReadAsTheRightPeerShowsThemOrAreRefused) {
  const fs::path dir = fs::path(QUILLORA_CORPUS_DIR) / "pcx";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".pcx") continue;
    SCOPED_TRACE(entry.path().lexically_relative(dir).string());
    ++files;
    ExpectReadAsTheRightPeerDecodes(entry.path().string());
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace quill::test
