// GIF against other programs: what the writer makes decodes the same in giflib, Pillow and
// ImageMagick; what they write reads as they decode it; the sample files of other programs
// (../shared/corpus/gif) read as Pillow shows their first picture. Skipped without the tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "TestSupport.h"
#include "formats/BmpTestSupport.h"
#include "formats/Gif.h"
#include "formats/GifTiffPcxTgaSupport.h"
#include "ops/ColourReduction.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

// Compares pixels, not file bytes, between this GIF code and giflib, Pillow and ImageMagick.
// Pictures made here are written to a temporary file and decoded by each installed tool; files
// made by the tools or found in the corpus are read here and compared with a tool's own decoding.
// SetUp skips a test only when none of the three tools is present, so a test that depends on a
// particular one checks for it again. The tests remove the temporary files they make as their last
// step.
class GifPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveImageMagick() && !HavePillow() && !HaveGiflib()) GTEST_SKIP() << "no peer installed";
  }
  PlatformFixture platform;
};

// Every installed peer decodes path as want.
void ExpectPeersDecode(const std::string& path, const RgbPicture& want) {
  // One picture is reused for each tool in turn. A failed ASSERT leaves only this function, so the
  // caller still goes on to remove its file.
  RgbPicture got;
  if (HaveGiflib()) {
    ASSERT_TRUE(DecodeWithGiflib(path, &got)) << "giflib refused " << path;
    EXPECT_EQ(FirstDifference(want, got), "") << "giflib";
  }
  if (HavePillow()) {
    ASSERT_TRUE(DecodeWithPillow(path, &got)) << "Pillow refused " << path;
    EXPECT_EQ(FirstDifference(want, got), "") << "Pillow";
  }
  if (HaveImageMagick()) {
    ASSERT_TRUE(DecodeWithImageMagick(path, &got)) << "ImageMagick refused " << path;
    EXPECT_EQ(FirstDifference(want, got), "") << "ImageMagick";
  }
}

TEST_F(GifPeers, PeersDecodeWhatTheWriterMakes) {
  // These are the kinds with a colour table; GIF has no room for 24-bit pixels.
  const ImageKind kinds[] = {ImageKind::Gray8, ImageKind::Indexed256, ImageKind::Indexed16,
                             ImageKind::BlackWhite1};
  for (ImageKind kind : kinds)
    for (int size : {1, 37, 300}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " size " + std::to_string(size));
      // The height is derived from the width and the added 1 keeps it from being zero: 1 gives 1,
      // 37 gives 25 and 300 gives 201.
      Image image = KindPicture(kind, size, size * 2 / 3 + 1, 21);
      const std::string path = TempPath("peer.gif");
      ASSERT_EQ(WriteGif(image, path.c_str()), kWriteOk);
      ExpectPeersDecode(path, PictureOf(image));
      RemoveFile(path.c_str());
    }
}

TEST_F(GifPeers, PeersDecodeAReducedPhotoWithManyTableResets) {
  Image photo = KindPicture(ImageKind::Rgb24, 640, 480, 8);
  // The writer refuses 24-bit pictures, so the photo is first brought down to a table of at most
  // 256 colours.
  Image reduced = ReduceTo256Colours(photo, DitherMode::Diffusion);
  ASSERT_TRUE(reduced);
  const std::string path = TempPath("photo.gif");
  ASSERT_EQ(WriteGif(reduced, path.c_str()), kWriteOk);
  ExpectPeersDecode(path, PictureOf(reduced));
  RemoveFile(path.c_str());
}

TEST_F(GifPeers, FilesThePeersWriteReadAsTheyDecodeThem) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick makes these files";
  // A picture with 2 (black and white), 4, 8, 16, 32 and 256 colours, plain and
  // interlaced, with a comment full of commas.
  RgbPicture source;
  source.width = 97;
  source.height = 61;
  std::mt19937 rng(4);
  // Keeps the low eight bits of each random number. The fixed seed gives the same noise on each
  // run, so a failure can be repeated.
  for (int i = 0; i < source.width * source.height * 3; ++i) source.rgb.push_back(static_cast<std::uint8_t>(rng()));
  const std::string ppm = TempPath("source.ppm");
  ASSERT_TRUE(WritePpm(ppm, source));
  struct Case {
    const char* what;
    std::string args;
  };
  const Case cases[] = {
      {"black and white", "-monochrome"},
      {"4 colours", "-colors 4"},
      {"8 colours", "-colors 8"},
      {"16 colours", "-colors 16"},
      {"32 colours", "-colors 32"},
      {"256 colours", "-colors 256"},
      {"interlaced", "-colors 200 -interlace GIF"},
      {"comment", "-colors 100 -comment 'a, b, c, ,,,,'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string gif = TempPath("im.gif");
    ASSERT_TRUE(RunImageMagick(Quoted(ppm) + " " + c.args + " " + Quoted(gif)));
    ReadResult r = ReadThroughPath(gif, &ReadGif);
    ASSERT_TRUE(r.ok());
    ExpectSoundImage(r);
    RgbPicture peer;
    ASSERT_TRUE(DecodeWithImageMagick(gif, &peer));
    // The reference is the tool's decoding and not source, whose colours were already reduced when
    // the GIF was made.
    EXPECT_EQ(FirstDifference(PictureOf(r.image), peer), "") << "ImageMagick";
    if (HavePillow() && DecodeWithPillow(gif, &peer)) {
      EXPECT_EQ(FirstDifference(PictureOf(r.image), peer), "") << "Pillow";
    }
    RemoveFile(gif.c_str());
  }
  if (HavePillow()) {
    const std::string gif = TempPath("pil.gif");
    // Pillow reduces the same source picture to 64 colours, which gives a file from a second
    // encoder.
    ASSERT_TRUE(RunPillow("Image.open(sys.argv[1]).quantize(64).save(sys.argv[2], optimize=False)",
                          Quoted(ppm) + " " + Quoted(gif)));
    ReadResult r = ReadThroughPath(gif, &ReadGif);
    ASSERT_TRUE(r.ok());
    RgbPicture peer;
    ASSERT_TRUE(DecodeWithPillow(gif, &peer));
    EXPECT_EQ(FirstDifference(PictureOf(r.image), peer), "") << "Pillow's own file";
    RemoveFile(gif.c_str());
  }
  // Each conversion above starts from this file, so it goes last.
  RemoveFile(ppm.c_str());
}

TEST_F(GifPeers, CorpusFilesReadAsPillowShowsTheirFirstPicture) {
  const fs::path dir = fs::path(QUILLORA_CORPUS_DIR) / "gif";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  if (!HavePillow()) GTEST_SKIP() << "Pillow is the reference here";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Other files in the folder are passed over. The comparison is exact, so an extension in
    // capitals is not taken.
    if (entry.path().extension() != ".gif") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    ReadResult r = ReadThroughPath(entry.path().string(), &ReadGif);
    // A refused file ends the whole test here, with its name in the trace; a pixel difference
    // below only marks a failure and the loop goes on.
    ASSERT_TRUE(r.ok());
    ExpectSoundImage(r);
    RgbPicture peer;
    ASSERT_TRUE(DecodeWithPillow(entry.path().string(), &peer));
    EXPECT_EQ(FirstDifference(PictureOf(r.image), peer), "");
  }
  // Without this count a folder holding no GIF would pass with nothing checked.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace quill::test
