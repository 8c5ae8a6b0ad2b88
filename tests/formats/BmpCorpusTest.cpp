// The BMP suite made by other programs (../shared/corpus/bmp): good files read as
// ImageMagick decodes them, bad ones give a result the reader may give and never more,
// questionable ones as decided below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "TestSupport.h"
#include "formats/Bmp.h"
#include "formats/PeerTools.h"
#include "shell/ProcessState.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSuite = fs::path(QUILLORA_CORPUS_DIR) / "bmp";

std::vector<fs::path> FilesIn(const char* folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kSuite / folder, ec))
    if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Reads through CurrentFileName as the program does.
ReadResult ReadPath(const fs::path& path) {
  const std::string s = path.string();
  if (s.size() >= kPathCapacity) {
    ADD_FAILURE() << "path too long for CurrentFileName: " << s;
    return ReadResult();
  }
  std::strcpy(CurrentFileName, s.c_str());
  return ReadBmp(nullptr);
}

// An Image the rest of the program can rely on: one of its depths, the header's sizes
// inside the block, every index inside the table.
void ExpectSoundImage(const ReadResult& r) {
  ImageLock lock(r.image);
  const int bits = lock.bitsPerPixel();
  ASSERT_TRUE(bits == 1 || bits == 4 || bits == 8 || bits == 24) << bits;
  EXPECT_EQ(lock.width(), r.width);
  EXPECT_EQ(lock.height(), r.height);
  EXPECT_GT(r.width, 0);
  EXPECT_GT(r.height, 0);
  EXPECT_EQ(lock.headerBytes(), r.headerBytes);
  EXPECT_EQ(Get32(lock.header() + bih::kCompression), 0u);
  EXPECT_EQ(Get32(lock.header() + bih::kImageBytes), lock.stride() * std::uint32_t(lock.height()));
  ASSERT_GE(lock.blockSize(), std::size_t(r.headerBytes) + lock.stride() * std::size_t(lock.height()));
  if (bits == 24) return;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const std::uint8_t* row = lock.rowFromTop(y);
      const int v = bits == 8 ? row[x] : bits == 4 ? ((x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4)
                                                   : (row[x / 8] >> (7 - (x & 7))) & 1;
      ASSERT_LT(std::uint32_t(v), lock.coloursUsed()) << "pixel " << x << "," << y;
    }
}

class BmpCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(kSuite)) GTEST_SKIP() << "no corpus at " << kSuite;
  }
  PlatformFixture platform;
};

TEST_F(BmpCorpus, GoodFilesReadAsImageMagickDecodesThem) {
  const auto files = FilesIn("g");
  ASSERT_FALSE(files.empty());
  const bool peer = HaveImageMagick();
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    ReadResult r = ReadPath(f);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    ExpectSoundImage(r);
    RgbPicture reference;
    if (!peer) continue;
    ASSERT_TRUE(DecodeWithImageMagick(f.string(), &reference));
    EXPECT_EQ(FirstDifference(PictureOf(r.image), reference), "");
  }
  if (!peer) GTEST_SKIP() << "ImageMagick not installed: read, not compared";
}

// What each damaged file gives. Any file of the folder not listed must still give one of
// the reader's results with a sound Image.
const std::map<std::string, ReadStatus> kBadFiles = {
    {"badbitcount.bmp", ReadStatus::Unreadable},    // 30000 bits per pixel
    {"badbitssize.bmp", ReadStatus::Ok},            // image-bytes field wrong: not used
    {"baddens1.bmp", ReadStatus::Ok},               // absurd resolution: kept as stated
    {"baddens2.bmp", ReadStatus::Ok},
    {"badfilesize.bmp", ReadStatus::Ok},            // file-size field ignored
    {"badheadersize.bmp", ReadStatus::Unreadable},  // 66-byte header
    {"badpalettesize.bmp", ReadStatus::Ok},         // colours used beyond 256: full table
    {"badplanes.bmp", ReadStatus::Ok},              // planes field ignored
    {"badrle.bmp", ReadStatus::Ok},                 // codes past the rows dropped
    {"badwidth.bmp", ReadStatus::Unreadable},       // negative width
    {"pal8badindex.bmp", ReadStatus::Ok},           // indices past the table show entry 0
    {"reallybig.bmp", ReadStatus::Unreadable},      // beyond the image size limit
    {"rletopdown.bmp", ReadStatus::Unreadable},     // run-length codes are bottom-up only
    {"shortfile.bmp", ReadStatus::ReadFailed},      // pixel data cut short
};

TEST_F(BmpCorpus, BadFilesGiveAReaderResultOnly) {
  const auto files = FilesIn("b");
  ASSERT_FALSE(files.empty());
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    ReadResult r = ReadPath(f);
    if (r.ok()) ExpectSoundImage(r);
    auto it = kBadFiles.find(f.filename().string());
    if (it != kBadFiles.end()) {
      EXPECT_EQ(r.status, it->second);
    }
    r = ReadResult();
    EXPECT_EQ(platform.blocks.live, 0);
  }
  EXPECT_TRUE(platform.messages.shown.empty());
}

// The questionable files, decided: whether the reader takes them and, for those it takes,
// whether the picture is ImageMagick's.
struct Questionable {
  ReadStatus status;
  bool sameAsImageMagick;
};

const std::map<std::string, Questionable> kQuestionableFiles = {
    // One-entry table on a 1-bit file: the pixels of index 1 show entry 0.
    {"pal1p1.bmp", {ReadStatus::Ok, true}},
    // 2 bits per pixel is not a depth of the program's Images.
    {"pal2.bmp", {ReadStatus::Unreadable, false}},
    // Run-length deltas leave pixels undefined; they keep index 0.
    {"pal4rletrns.bmp", {ReadStatus::Ok, true}},
    {"pal8rletrns.bmp", {ReadStatus::Ok, true}},
    // Junk between the table and the pixels: the pixel offset is followed.
    {"pal8offs.bmp", {ReadStatus::Ok, true}},
    // OS/2 table shorter than 256 entries: the entries behind the pixel offset stay 0.
    {"pal8os2sp.bmp", {ReadStatus::Ok, true}},
    // OS/2 2.x headers (16 and 64 bytes) are not among the header sizes taken.
    {"pal8os2v2.bmp", {ReadStatus::Unreadable, false}},
    {"pal8os2v2-16.bmp", {ReadStatus::Unreadable, false}},
    // 300 colours used on an 8-bit file: the first 256 (ImageMagick refuses the file).
    {"pal8oversizepal.bmp", {ReadStatus::Ok, false}},
    // Narrow masks are widened by repeating their bits; ImageMagick shifts them only.
    {"rgb16-231.bmp", {ReadStatus::Ok, false}},
    {"rgba16-4444.bmp", {ReadStatus::Ok, false}},
    // 11- and 10-bit masks keep their top 8 bits; ImageMagick rounds (1 apart at most).
    {"rgb32-111110.bmp", {ReadStatus::Ok, false}},
    // Embedded JPEG and PNG pictures: not BMP pixels.
    {"rgb24jpeg.bmp", {ReadStatus::Unreadable, false}},
    {"rgb24png.bmp", {ReadStatus::Unreadable, false}},
    // A table on a 24-bit file: skipped by the pixel offset.
    {"rgb24largepal.bmp", {ReadStatus::Ok, true}},
    // Colour profiles are ignored.
    {"rgb24lprof.bmp", {ReadStatus::Ok, true}},
    {"rgb24prof.bmp", {ReadStatus::Ok, true}},
    {"rgb32bf-xbgr.bmp", {ReadStatus::Ok, true}},
    // Alpha is dropped: the Images have none.
    {"rgb32fakealpha.bmp", {ReadStatus::Ok, true}},
    {"rgba32.bmp", {ReadStatus::Ok, true}},
    {"rgb32h52.bmp", {ReadStatus::Ok, true}},
    {"rgba32h56.bmp", {ReadStatus::Ok, true}},
    // Compression 6 (bit fields with alpha) is not among the compressions taken.
    {"rgba32abf.bmp", {ReadStatus::Unreadable, false}},
};

TEST_F(BmpCorpus, QuestionableFilesAsDecided) {
  const auto files = FilesIn("q");
  ASSERT_FALSE(files.empty());
  const bool peer = HaveImageMagick();
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    ReadResult r = ReadPath(f);
    if (r.ok()) ExpectSoundImage(r);
    auto it = kQuestionableFiles.find(f.filename().string());
    if (it == kQuestionableFiles.end()) {
      ADD_FAILURE() << "not decided yet";
      continue;
    }
    EXPECT_EQ(r.status, it->second.status);
    if (r.ok() && it->second.sameAsImageMagick && peer) {
      RgbPicture reference;
      ASSERT_TRUE(DecodeWithImageMagick(f.string(), &reference));
      EXPECT_EQ(FirstDifference(PictureOf(r.image), reference), "");
    }
  }
}

}  // namespace
}  // namespace quill::test
