// Damaged files: the reader must give Unreadable or a picture, never crash, hang, leak an
// Image block or leave the file open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#if defined(__linux__)
#include <dirent.h>
#endif

#include "TestSupport.h"
#include "formats/Jpeg.h"
#include "formats/JpegTestFiles.h"
#include "shell/ProcessState.h"

namespace quill {
namespace {

using test::DecodeJpegReference;
using test::EncodeJpeg;
using test::JpegPicture;
using test::JpegSpace;
using test::JpegSpec;
using test::PixelFromTop;
using test::TempFile;

// Open descriptors of the process, where the system can tell; -1 elsewhere.
int OpenFileCount() {
#if defined(__linux__)
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
    return n;
  }
#endif
  return -1;
}

class JpegDamage : public ::testing::Test {
 protected:
  void SetUp() override { openBefore = OpenFileCount(); }
  void TearDown() override {
    EXPECT_EQ(platform.blocks.live, 0) << "Image blocks left behind";
    EXPECT_EQ(OpenFileCount(), openBefore) << "files left open";
    EXPECT_TRUE(platform.messages.shown.empty());
  }

  ReadResult Read(const std::vector<std::uint8_t>& bytes) {
    file.write(bytes);
    EXPECT_TRUE(SetCurrentFileName(file.path()));
    return ReadJpeg(nullptr);
  }

  // A damaged file may give no picture, or a picture of the size its header states
  // (w and h; 0 when the header itself may be damaged).
  void ExpectUnreadableOrWhole(const std::vector<std::uint8_t>& bytes, int w, int h) {
    ReadResult r = Read(bytes);
    if (r.ok()) {
      ImageLock lock(r.image);
      EXPECT_EQ(lock.width(), r.width);
      EXPECT_EQ(lock.height(), r.height);
      if (w) {
        EXPECT_EQ(r.width, w);
      }
      if (h) {
        EXPECT_EQ(r.height, h);
      }
    } else {
      EXPECT_EQ(r.status, ReadStatus::Unreadable);
    }
  }

  test::PlatformFixture platform;
  TempFile file;
  int openBefore = 0;
};

JpegSpec Shape(JpegSpace space, int w, int h, bool progressive) {
  JpegSpec s;
  s.space = space;
  s.width = w;
  s.height = h;
  s.progressive = progressive;
  return s;
}

const JpegSpec kDamageSubjects[] = {
    Shape(JpegSpace::YCbCr, 35, 27, false),
    Shape(JpegSpace::YCbCr, 35, 27, true),
    Shape(JpegSpace::Gray, 20, 20, true),
    Shape(JpegSpace::AdobeYcck, 17, 9, false),
};

TEST_F(JpegDamage, FilesCutAtEveryLength) {
  for (const JpegSpec& shape : kDamageSubjects) {
    const auto whole = EncodeJpeg(shape);
    for (std::size_t n = 0; n < whole.size(); ++n) {
      SCOPED_TRACE(testing::Message() << "cut at " << n << " of " << whole.size());
      ExpectUnreadableOrWhole(std::vector<std::uint8_t>(whole.begin(), whole.begin() + n),
                              shape.width, shape.height);
      if (HasFailure()) return;
    }
  }
}

// Bytes of the coded data overwritten with other values (including marker prefixes),
// deterministically spread over the file.
TEST_F(JpegDamage, CorruptCodedData) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const JpegSpec& shape : kDamageSubjects) {
    const auto whole = EncodeJpeg(shape);
    const std::size_t scan = test::FindMarkers(whole, 0xDA).at(0);
    for (int round = 0; round < 300; ++round) {
      auto bytes = whole;
      const int hits = 1 + static_cast<int>(next() % 4);
      bool headerHit = false;
      for (int i = 0; i < hits; ++i) {
        // Mostly in the coded data, sometimes in the tables and headers before it.
        const std::size_t from = next() % 5 == 0 ? 2 : scan;
        const std::size_t at = from + next() % (bytes.size() - from);
        headerHit |= at < scan;
        bytes[at] = static_cast<std::uint8_t>(next() % 3 == 0 ? 0xFF : next());
      }
      SCOPED_TRACE(testing::Message() << "round " << round);
      ExpectUnreadableOrWhole(bytes, headerHit ? 0 : shape.width, headerHit ? 0 : shape.height);
      // A damaged frame header may ask for more than memory holds, which is said.
      if (headerHit) platform.messages.shown.clear();
      if (HasFailure()) return;
    }
  }
}

// A file cut inside its coded data opens with the rows before the cut as they should be.
TEST_F(JpegDamage, CutInsideTheDataGivesThePartialPicture) {
  const JpegSpec shape = Shape(JpegSpace::YCbCr, 64, 64, false);
  const auto whole = EncodeJpeg(shape);
  const JpegPicture ref = DecodeJpegReference(whole);
  const std::size_t scan = test::FindMarkers(whole, 0xDA).at(0);
  // Two variants: the data simply ends, and the data ends in a second frame header, which
  // the library rejects as a fatal error after the rows have been delivered.
  const std::vector<std::uint8_t> tails[] = {{}, {0xFF, 0xC0, 0x00, 0x0B, 8, 0, 8, 0, 8, 1, 1, 0x11, 0}};
  for (const auto& tail : tails) {
    SCOPED_TRACE(tail.empty() ? "plain cut" : "cut, then a second frame");
    auto bytes = std::vector<std::uint8_t>(whole.begin(), whole.begin() + scan + (whole.size() - scan) / 2);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    EXPECT_EQ(DecodeJpegReference(bytes).ok, tail.empty()) << "the library's verdict on the fixture";
    ReadResult r = Read(bytes);
    ASSERT_TRUE(r.ok());
    ImageLock lock(r.image);
    // The first MCU row (16 lines at 2 x 2 subsampling) lies well before the cut.
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 64; ++x) {
        const std::uint8_t* p = PixelFromTop(lock, x, y);
        ASSERT_EQ(p[2], ref.at(x, y, 0)) << x << "," << y;
        ASSERT_EQ(p[0], ref.at(x, y, 2)) << x << "," << y;
      }
    }
  }
}

// Junk where markers are expected: the library's resynchronisation copes and the file
// opens; the library warns, which must stay silent.
TEST_F(JpegDamage, JunkBetweenMarkersIsSkippedSilently) {
  const JpegSpec shape = Shape(JpegSpace::YCbCr, 16, 16, false);
  auto bytes = EncodeJpeg(shape);
  const std::size_t sof = test::FindMarkers(bytes, 0xC0).at(0);
  bytes.insert(bytes.begin() + sof, {0x00, 0x11, 0x22, 0xFF, 0x00});
  ReadResult r = Read(bytes);
  EXPECT_TRUE(r.ok());
}

// Scans repeated: each one costs a pass over the picture, so a file may hold only so many.
TEST_F(JpegDamage, TooManyScansAreRefused) {
  const JpegSpec shape = Shape(JpegSpace::Gray, 64, 64, true);
  const auto whole = EncodeJpeg(shape);
  const std::size_t lastScan = test::FindMarkers(whole, 0xDA).back();
  const std::size_t end = whole.size() - 2;  // before the end-of-image marker
  auto withScans = [&](int extra) {
    std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + end);
    for (int i = 0; i < extra; ++i) bytes.insert(bytes.end(), whole.begin() + lastScan, whole.begin() + end);
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
  };
  const int scans = static_cast<int>(test::FindMarkers(whole, 0xDA).size());
  EXPECT_TRUE(Read(withScans(500 - scans)).ok()) << "500 scans";
  EXPECT_EQ(Read(withScans(501 - scans)).status, ReadStatus::Unreadable) << "501 scans";
}

}  // namespace
}  // namespace quill
