#include <gtest/gtest.h>

#include <climits>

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
using test::TempFile;

std::uint8_t Smooth(int x, int y, int c) {
  return static_cast<std::uint8_t>((x * 5 + y * 3 + c * 60) & 0xFF);
}

// An Image whose top-down pixel (x, y) has the samples Smooth gives for red, green, blue
// (or gray), with the given resolution.
Image MakeImage(ImageKind kind, int w, int h, std::int32_t ppmX = 0, std::int32_t ppmY = 0) {
  const int bits = kind == ImageKind::Rgb24 ? 24 : kind == ImageKind::Indexed16 ? 4
                   : kind == ImageKind::BlackWhite1 ? 1 : 8;
  const int colours = bits == 24 ? 0 : 1 << bits;
  Image image = Image::Create(w, h, bits, colours);
  ImageLock lock(image);
  if (kind == ImageKind::Gray8) {
    for (int i = 0; i < 256; ++i) {
      std::uint8_t* e = lock.colour(i);
      e[0] = e[1] = e[2] = static_cast<std::uint8_t>(i);
    }
  }
  if (kind == ImageKind::Gray8 || kind == ImageKind::Rgb24) {
    for (int y = 0; y < h; ++y) {
      std::uint8_t* row = lock.rowFromTop(y);
      for (int x = 0; x < w; ++x) {
        if (bits == 8) {
          row[x] = Smooth(x, y, 0);
        } else {
          row[3 * x] = Smooth(x, y, 2);
          row[3 * x + 1] = Smooth(x, y, 1);
          row[3 * x + 2] = Smooth(x, y, 0);
        }
      }
    }
  }
  lock.setResolution(ppmX, ppmY);
  return image;
}

class JpegWrite : public ::testing::Test {
 protected:
  test::PlatformFixture platform;
  TempFile file;
};

// What we write is what the library itself writes for the same samples with quality
// scaling on baseline tables and the density in dots per inch: same bytes, so the same
// orientation, channel order, tables and header.
TEST_F(JpegWrite, WritesWhatTheLibraryWritesForTheSamePicture) {
  struct Case {
    const char* what;
    ImageKind kind;
    int w, h, quality;
    std::int32_t ppm;
    int dpi;
  };
  const Case cases[] = {
      {"colour at the dialog's default quality", ImageKind::Rgb24, 37, 19, 90, 2834, 72},
      {"gray", ImageKind::Gray8, 21, 40, 75, 11811, 300},
      {"colour without resolution, low quality", ImageKind::Rgb24, 16, 16, 5, 0, 0},
      {"one pixel, best quality", ImageKind::Rgb24, 1, 1, 100, 3937, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = MakeImage(c.kind, c.w, c.h, c.ppm, c.ppm);
    ASSERT_EQ(WriteJpeg(image, file.path(), c.quality), kWriteOk);
    JpegSpec shape;
    shape.space = c.kind == ImageKind::Gray8 ? JpegSpace::Gray : JpegSpace::YCbCr;
    shape.width = c.w;
    shape.height = c.h;
    shape.quality = c.quality;
    shape.densityUnit = 1;
    shape.xDensity = shape.yDensity = c.dpi;
    EXPECT_TRUE(file.read() == EncodeJpeg(shape, Smooth)) << "file differs from the library's";
  }
  EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(JpegWrite, DensityInDotsPerInchFromPixelsPerMetre) {
  struct Case {
    std::int32_t ppmX, ppmY;
    int dpiX, dpiY;
  };
  const Case cases[] = {
      {2834, 2834, 72, 72},      // 2834 x 100 + 1968 over 3937 = 72.48, truncated
      {2835, 5906, 72, 150},     // horizontal and vertical apart
      {0, 0, 0, 0},              // no resolution
      {-100, 39, 0, 1},          // a negative field counts as none; rounding up from 0.99
      {INT_MAX, INT_MAX, 65535, 65535},  // held to what the JFIF field can say
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ppmX << " x " << c.ppmY);
    ASSERT_EQ(WriteJpeg(MakeImage(ImageKind::Rgb24, 8, 8, c.ppmX, c.ppmY), file.path(), 90), kWriteOk);
    JpegPicture p = DecodeJpegReference(file.read());
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.jfif);
    EXPECT_EQ(p.densityUnit, 1);
    EXPECT_EQ(p.xDensity, c.dpiX);
    EXPECT_EQ(p.yDensity, c.dpiY);
  }
}

TEST_F(JpegWrite, SeventyTwoDpiSurvivesReadingAndWritingBack) {
  JpegSpec shape;
  shape.densityUnit = 1;
  shape.xDensity = shape.yDensity = 72;
  file.write(EncodeJpeg(shape));
  ASSERT_TRUE(SetCurrentFileName(file.path()));
  ReadResult r = ReadJpeg(nullptr);
  ASSERT_TRUE(r.ok());
  TempFile out;
  ASSERT_EQ(WriteJpeg(r.image, out.path(), 90), kWriteOk);
  JpegPicture p = DecodeJpegReference(out.read());
  EXPECT_EQ(p.xDensity, 72);
  EXPECT_EQ(p.yDensity, 72);
}

// At low quality the scaled tables would need 16-bit entries and an extended frame, which
// many decoders refuse; the writer keeps them baseline.
TEST_F(JpegWrite, LowQualityKeepsBaselineTables) {
  for (int quality : {1, 10, 24}) {
    SCOPED_TRACE(quality);
    ASSERT_EQ(WriteJpeg(MakeImage(ImageKind::Rgb24, 16, 16), file.path(), quality), kWriteOk);
    const auto bytes = file.read();
    EXPECT_FALSE(test::FindMarkers(bytes, 0xC0).empty()) << "no baseline frame";
    EXPECT_TRUE(test::FindMarkers(bytes, 0xC1).empty()) << "extended frame";
    JpegPicture p = DecodeJpegReference(bytes);
    ASSERT_TRUE(p.ok);
    for (const auto& table : p.quantTables)
      for (std::uint16_t q : table) EXPECT_LE(q, 255);
  }
}

TEST_F(JpegWrite, KindsJpegCannotHoldAreRefusedWithTheWarning) {
  const std::string before = "the old file";
  for (ImageKind kind : {ImageKind::Indexed256, ImageKind::Indexed16, ImageKind::BlackWhite1}) {
    SCOPED_TRACE(static_cast<int>(kind));
    platform.messages.shown.clear();
    file.write(before);
    Image image = MakeImage(kind, 8, 8);
    ASSERT_EQ(ImageKindOf(image), kind);
    EXPECT_EQ(WriteJpeg(image, file.path(), 90), kWriteAborted);
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].text,
              "JPEG format is not available for indexed image. Please convert to 24-bit true "
              "color or 8-bit Grayscale.");
    EXPECT_EQ(platform.messages.shown[0].title, "Warning");
    const auto after = file.read();
    EXPECT_EQ(std::string(after.begin(), after.end()), before);
  }
}

TEST_F(JpegWrite, NoImageWritesNothing) {
  EXPECT_EQ(WriteJpeg(Image(), file.path(), 90), kWriteAborted);
  EXPECT_TRUE(platform.messages.shown.empty());
  EXPECT_TRUE(file.read().empty());
}

TEST_F(JpegWrite, EscHalfwayAborts) {
  // Poll 1 is the discarded sample; poll 18 comes before line 256 of 512.
  platform.keys.escapeAfter = 18;
  EXPECT_EQ(WriteJpeg(MakeImage(ImageKind::Rgb24, 64, 512), file.path(), 90), kWriteAborted);
  EXPECT_EQ(platform.keys.polls, 18);
  EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(JpegWrite, FileThatCannotBeCreatedIsReported) {
  const std::string path = std::string(file.path()) + ".missing/x.jpg";
  EXPECT_EQ(WriteJpeg(MakeImage(ImageKind::Rgb24, 8, 8), path.c_str(), 90), kWriteNotCreated);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, "Insufficient disk space or disk error.");
}

#ifdef __linux__
// A full disk: small pictures fail when the last buffer is flushed, large ones on the way.
TEST_F(JpegWrite, FullDiskFails) {
  for (int h : {8, 2000}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(WriteJpeg(MakeImage(ImageKind::Rgb24, 300, h), "/dev/full", 90), kWriteFailed);
  }
  EXPECT_TRUE(platform.messages.shown.empty());
}
#endif

}  // namespace
}  // namespace quill
