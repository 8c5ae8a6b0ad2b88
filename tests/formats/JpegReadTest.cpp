/*
 * Tests ReadJpeg by encoding pictures in memory, writing them to a temporary file that becomes the
 * current file, and comparing what comes back with an independent answer. Gray and colour pictures
 * are held against the library's own decode, four-component ones against a second version of the
 * conversion rule. Refusals, Esc and memory shortage are judged by the status, the messages shown
 * and the counters in the platform fixture. The JPEG settings and the current file name outlast a
 * call, so settings must be in place before the read and are reset after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

class JpegRead : public ::testing::Test {
 protected:
  void TearDown() override {
    // The settings outlast the test that made them, so the defaults come back here; otherwise a
    // later CMYK test could inherit them.
    SetJpegSettings(JpegSettings{});
    // Results are locals of the test body and are gone by now. An Image kept as a fixture member
    // would still be alive here and trip this check.
    EXPECT_EQ(platform.blocks.live, 0) << "Image blocks left behind";
  }

  // ReadJpeg takes no path: it finds the file through the current file name, so that must be set
  // first. EXPECT is used because ASSERT cannot return from a function that has a result.
  ReadResult Read(const std::vector<std::uint8_t>& bytes) {
    file.write(bytes);
    EXPECT_TRUE(SetCurrentFileName(file.path()));
    return ReadJpeg(nullptr);
  }

  test::PlatformFixture platform;
  TempFile file;
};

// Every pixel of an Image against the library's own decode of the same bytes: rows flipped
// to bottom-up, RGB triples reversed.
void ExpectSameAsLibrary(const ReadResult& r, const JpegPicture& ref) {
  // A failed ASSERT leaves only this function; the calling test carries on with its next
  // statement.
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(ref.ok);
  ImageLock lock(r.image);
  ASSERT_EQ(lock.width(), ref.width);
  ASSERT_EQ(lock.height(), ref.height);
  int wrong = 0;
  for (int y = 0; y < ref.height; ++y) {
    for (int x = 0; x < ref.width; ++x) {
      const std::uint8_t* p = PixelFromTop(lock, x, y);
      const bool same = ref.components == 1
                            ? p[0] == ref.at(x, y, 0)
                            : p[0] == ref.at(x, y, 2) && p[1] == ref.at(x, y, 1) && p[2] == ref.at(x, y, 0);
      // The counter moves only for a differing pixel, so all of them are counted but just the
      // first five are printed.
      if (!same && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << " differs";
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(JpegRead, GrayFileOpensAsGray8WithItsTable) {
  JpegSpec shape;
  shape.space = JpegSpace::Gray;
  shape.width = 21;
  shape.height = 11;
  const auto bytes = EncodeJpeg(shape);
  ReadResult r = Read(bytes);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.width, 21);
  EXPECT_EQ(r.height, 11);
  // 40 bytes of header plus 256 table entries of 4 bytes: 40 + 1024 = 1064.
  EXPECT_EQ(r.headerBytes, 1064u);
  EXPECT_EQ(ImageKindOf(r.image), ImageKind::Gray8);
  {
    // The inner block ends this lock before ExpectSameAsLibrary takes its own.
    ImageLock lock(r.image);
    EXPECT_EQ(lock.bitsPerPixel(), 8);
    EXPECT_EQ(lock.coloursUsed(), 256u);
    // Rows are padded to a multiple of 4 bytes: 21 pixels of 1 byte become 24.
    EXPECT_EQ(lock.stride(), 24u);
    EXPECT_EQ(Get16(lock.header() + bih::kPlanes), 1);
    EXPECT_EQ(Get32(lock.header() + bih::kCompression), 0u);
    EXPECT_EQ(Get32(lock.header() + bih::kImageBytes), 24u * 11);
  }
  ExpectSameAsLibrary(r, DecodeJpegReference(bytes));
  EXPECT_TRUE(platform.messages.shown.empty());
}

// The colour layouts the reader takes, each decoded exactly as the library does.
TEST_F(JpegRead, ColourFilesMatchTheLibraryPixelForPixel) {
  struct Case {
    const char* what;
    JpegSpec shape;
  };
  // Quality and density keep the defaults of JpegSpec, so the cases differ only in layout, size
  // and progression.
  auto make = [](JpegSpace space, int w, int h, bool progressive) {
    JpegSpec s;
    s.space = space;
    s.width = w;
    s.height = h;
    s.progressive = progressive;
    return s;
  };
  const Case cases[] = {
      {"baseline YCbCr, odd size (partial MCUs, row padding)", make(JpegSpace::YCbCr, 37, 19, false)},
      {"progressive YCbCr", make(JpegSpace::YCbCr, 40, 33, true)},
      {"RGB stored without colour transform", make(JpegSpace::Rgb, 9, 9, false)},
      {"progressive gray", make(JpegSpace::Gray, 30, 17, true)},
      {"one pixel", make(JpegSpace::YCbCr, 1, 1, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bytes = EncodeJpeg(c.shape);
    ReadResult r = Read(bytes);
    ASSERT_TRUE(r.ok());
    // Only gray carries the 1024-byte table; 24-bit pictures have the 40-byte header alone.
    EXPECT_EQ(r.headerBytes, c.shape.space == JpegSpace::Gray ? 1064u : 40u);
    ExpectSameAsLibrary(r, DecodeJpegReference(bytes));
  }
}

TEST_F(JpegRead, ResolutionFromTheJfifDensity) {
  struct Case {
    const char* what;
    bool jfif;
    int unit, x, y;
    std::int32_t ppmX, ppmY;
  };
  // Expected values are pixels per metre: dots per inch x 3937 / 100, or dots per centimetre x
  // 100. The fraction is dropped, so 150 gives 5905 from 5905.5, and 65535 gives 2580112 from
  // 2580112.95.
  const Case cases[] = {
      // 72 x 3937 / 100 = 2834.64, truncated.
      {"dots per inch", true, 1, 72, 72, 2834, 2834},
      {"dots per centimetre", true, 2, 28, 28, 2800, 2800},
      {"horizontal and vertical apart", true, 1, 300, 150, 11811, 5905},
      {"units 0 is an aspect ratio only", true, 0, 72, 72, 0, 0},
      {"no JFIF marker", false, 1, 72, 72, 0, 0},
      {"largest density", true, 1, 65535, 65535, 2580112, 2580112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JpegSpec shape;
    // Without the marker the encoder writes no density at all, so the 72 of that case never
    // reaches the file and the reader must report 0.
    shape.jfif = c.jfif;
    shape.densityUnit = c.unit;
    shape.xDensity = c.x;
    shape.yDensity = c.y;
    ReadResult r = Read(EncodeJpeg(shape));
    ASSERT_TRUE(r.ok());
    ImageLock lock(r.image);
    EXPECT_EQ(lock.xResolution(), c.ppmX);
    EXPECT_EQ(lock.yResolution(), c.ppmY);
  }
}

TEST_F(JpegRead, AdobeCmykOfWidthFiveHasPaddedRows) {
  JpegSpec shape;
  shape.space = JpegSpace::AdobeCmyk;
  shape.width = 5;
  shape.height = 3;
  ReadResult r = Read(EncodeJpeg(shape));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.headerBytes, 40u);
  EXPECT_EQ(ImageKindOf(r.image), ImageKind::Rgb24);
  ImageLock lock(r.image);
  EXPECT_EQ(lock.bitsPerPixel(), 24);
  // 5 pixels x 3 bytes = 15, padded to 16; three such rows make the 48 image bytes checked below.
  EXPECT_EQ(lock.stride(), 16u);
  // Rows lie bottom-up in memory, so the next row up starts exactly one stride further on.
  EXPECT_EQ(lock.rowFromBottom(1) - lock.rowFromBottom(0), 16);
  EXPECT_EQ(Get32(lock.header() + bih::kImageBytes), 48u);
}

// Two flat 8 x 8 blocks survive quality 100 exactly, so the library hands back the very
// samples written.
TEST_F(JpegRead, CmykWhiteAndBlackWithBothSettingsAtZero) {
  SetJpegSettings({0, 0});
  JpegSpec shape;
  shape.space = JpegSpace::AdobeCmyk;
  shape.width = 16;
  shape.height = 8;
  shape.quality = 100;
  // Samples are stored inverted: 255 is no ink and 0 is full ink. The left block is therefore bare
  // paper, and the right one has full K and no C, M or Y.
  const auto bytes = EncodeJpeg(shape, [](int x, int, int c) -> std::uint8_t {
    return c == 3 && x >= 8 ? 0 : 255;
  });
  ReadResult r = Read(bytes);
  ASSERT_TRUE(r.ok());
  ImageLock lock(r.image);
  // One pixel well inside each block: x = 3 in the left, x = 12 in the right.
  const std::uint8_t* white = PixelFromTop(lock, 3, 4);
  const std::uint8_t* black = PixelFromTop(lock, 12, 4);
  EXPECT_EQ(std::vector<int>(white, white + 3), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(std::vector<int>(black, black + 3), (std::vector<int>{0, 0, 0}));
}

// The conversion written out a second time, from the rule itself, for the library's
// CMYK samples.
void ExpectedBgrFromCmyk(const std::uint8_t* s, int b, int u, std::uint8_t* bgr) {
  // K is stored inverted, so k is the amount of black ink: 0 for none, 255 for full.
  const int k = 255 - s[3];
  int bg = 0;
  // No ink must give no black whatever b is; pow(0, 0) is 1 and would turn it into 255. For k
  // above 0, b = 0 gives full black and b = 100 gives k itself.
  if (k > 0) bg = b == 0 ? 255 : static_cast<int>(std::floor(255.0 * std::pow(k / 255.0, b / 100.0) + 0.5));
  // k x u percent, rounded to nearest by the added 50: k = 255 and u = 20 give 5150 / 100 = 51.
  const int ucr = (50 + k * u) / 100;
  const int m = std::max(std::max(s[0], s[1]), s[2]);
  // The same amount j comes off all three channels, and never less than ucr. Samples 200, 150, 100
  // with k = 100, b = 100, u = 20: bg = 100, ucr = 20, m = 200, j = max(45, 20) = 45, so blue,
  // green, red are 55, 105, 155.
  const int j = std::max(bg + m - 255, ucr);
  // Since ucr is at least 0, j is too, and no result can exceed its sample; only the lower end
  // needs holding.
  bgr[0] = static_cast<std::uint8_t>(std::max(s[2] - j, 0));
  bgr[1] = static_cast<std::uint8_t>(std::max(s[1] - j, 0));
  bgr[2] = static_cast<std::uint8_t>(std::max(s[0] - j, 0));
}

void ExpectCmykRule(const ReadResult& r, const JpegPicture& ref, int b, int u) {
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(ref.ok);
  // The library leaves both CMYK and YCCK files as four samples per pixel, and the indexing by 4
  // below relies on that.
  ASSERT_EQ(ref.components, 4);
  ImageLock lock(r.image);
  ASSERT_EQ(lock.width(), ref.width);
  ASSERT_EQ(lock.height(), ref.height);
  int wrong = 0;
  for (int y = 0; y < ref.height; ++y) {
    for (int x = 0; x < ref.width; ++x) {
      std::uint8_t want[3];
      ExpectedBgrFromCmyk(&ref.samples[(std::size_t(y) * ref.width + x) * 4], b, u, want);
      const std::uint8_t* got = PixelFromTop(lock, x, y);
      if (std::memcmp(want, got, 3) != 0 && wrong++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": got " << int(got[0]) << " " << int(got[1])
                      << " " << int(got[2]) << ", want " << int(want[0]) << " " << int(want[1])
                      << " " << int(want[2]);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Every K level and several settings, through both 4-component encodings.
TEST_F(JpegRead, CmykAndYcckFollowTheSettings) {
  // Both ends of the range, a mixed pair, and pairs where just one setting is 0, so that swapping
  // the two settings would show.
  const JpegSettings settings[] = {{33, 20}, {0, 0}, {100, 100}, {0, 57}, {71, 0}};
  for (JpegSpace space : {JpegSpace::AdobeCmyk, JpegSpace::AdobeYcck}) {
    JpegSpec shape;
    shape.space = space;
    // With 256 columns and K equal to x, each K value is put in once.
    shape.width = 256;
    shape.height = 8;
    const auto bytes = EncodeJpeg(shape, [](int x, int y, int c) -> std::uint8_t {
      return static_cast<std::uint8_t>(c == 3 ? x : (x * (c + 3) + y * 31) & 0xFF);
    });
    // JPEG is lossy, so the expected colours start from the decoded samples, not from the ones put
    // in. One decode serves all settings because it does not use them.
    const JpegPicture ref = DecodeJpegReference(bytes);
    for (const JpegSettings& s : settings) {
      SCOPED_TRACE(testing::Message() << (space == JpegSpace::AdobeCmyk ? "CMYK" : "YCCK")
                                      << " b=" << s.blackGeneration << " u=" << s.underColourRemoval);
      SetJpegSettings(s);
      // The temporary result lives until the whole call ends, so its Image is still there while
      // the pixels are compared.
      ExpectCmykRule(Read(bytes), ref, s.blackGeneration, s.underColourRemoval);
    }
  }
}

TEST_F(JpegRead, SettingsAreClamped) {
  // One value below and one above, to show both ends of the range 0 to 100.
  SetJpegSettings({-5, 250});
  EXPECT_EQ(CurrentJpegSettings().blackGeneration, 0);
  EXPECT_EQ(CurrentJpegSettings().underColourRemoval, 100);
}

TEST_F(JpegRead, EscHalfwayOpensNothingAndSaysNothing) {
  JpegSpec shape;
  shape.width = 64;
  shape.height = 512;
  const auto bytes = EncodeJpeg(shape);
  // Poll 1 is the discarded sample; polls 2 onwards come before rows 0, 16, 32, ...; poll
  // 18 comes before row 256.
  platform.keys.escapeAfter = 18;
  ReadResult r = Read(bytes);
  EXPECT_EQ(r.status, ReadStatus::ReadFailed);
  EXPECT_FALSE(r.image);
  // Had the reader gone on to the end, 512 rows would have taken 1 + 32 = 33 polls; 18 shows that
  // it stopped where Esc was seen.
  EXPECT_EQ(platform.keys.polls, 18);
  EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(JpegRead, EscIsPolledEverySixteenRows) {
  JpegSpec shape;
  shape.width = 8;
  // 33 is the smallest height that reaches row 32; 32 rows would give one poll fewer.
  shape.height = 33;
  ReadResult r = Read(EncodeJpeg(shape));
  ASSERT_TRUE(r.ok());
  // The discarded sample, then rows 0, 16 and 32.
  EXPECT_EQ(platform.keys.polls, 4);
}

TEST_F(JpegRead, FilesThatAreNotJpegAreUnreadableSilently) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const std::string text = "This is a text file, not a picture.\r\n";
  JpegSpec two;
  two.space = JpegSpace::TwoChannel;
  const Case cases[] = {
      {"a text file", std::vector<std::uint8_t>(text.begin(), text.end())},
      {"an empty file", {}},
      {"a BMP signature", {'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}},
      {"start of image only", {0xFF, 0xD8}},
      {"tables only, no frame", {0xFF, 0xD8, 0xFF, 0xD9}},
      // Neither gray, colour nor CMYK: the Image has no kind for it.
      {"two components", EncodeJpeg(two)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadResult r = Read(c.bytes);
    EXPECT_EQ(r.status, ReadStatus::Unreadable);
    EXPECT_FALSE(r.image);
  }
  // The list is not cleared between cases, so this one check covers the whole table.
  EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(JpegRead, MissingFileShowsFileNotFound) {
  ASSERT_TRUE(SetCurrentFileName(file.path()));  // never written
  // Calls ReadJpeg directly, because the fixture's Read would create the file first.
  ReadResult r = ReadJpeg(nullptr);
  EXPECT_EQ(r.status, ReadStatus::ReadFailed);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_NE(platform.messages.shown[0].text.find("is not found."), std::string::npos);
}

TEST_F(JpegRead, OutOfMemoryIsUnreadableAfterTheWarning) {
  platform.blocks.failAll = true;
  // The default picture is only 16 x 16, so the warning must come from the forced failure and not
  // from its size.
  ReadResult r = Read(EncodeJpeg(JpegSpec{}));
  EXPECT_EQ(r.status, ReadStatus::Unreadable);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, "There is not enough memory.");
}

// A frame header's size is all it takes to ask for gigabytes: such files are refused
// before anything is allocated or decoded.
TEST_F(JpegRead, AbsurdDimensionsAreRefusedBeforeDecoding) {
  struct Case {
    const char* what;
    std::uint16_t width, height;
    bool memoryWarning;
  };
  const Case cases[] = {
      // 65500 x 65500 x 3 bytes does not fit in one block.
      {"largest size the library takes", 65500, 65500, true},
      {"beyond the library's limit", 65535, 65535, false},
      {"zero height", 16, 0, false},
      {"zero width", 0, 16, false},
  };
  const auto good = EncodeJpeg(JpegSpec{});
  // The default shape is not progressive, so its frame header is SOF0 (FF C0); at() throws if none
  // is found.
  const std::size_t sof = test::FindMarkers(good, 0xC0).at(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case counts its own messages, so those of the case before must go.
    platform.messages.shown.clear();
    auto bytes = good;
    // SOF0: marker, length (2), precision (1), height (2), width (2).
    bytes[sof + 5] = static_cast<std::uint8_t>(c.height >> 8);
    // JPEG sizes are stored high byte first: 65500 is FF DC, and the cast keeps the low byte.
    bytes[sof + 6] = static_cast<std::uint8_t>(c.height);
    bytes[sof + 7] = static_cast<std::uint8_t>(c.width >> 8);
    bytes[sof + 8] = static_cast<std::uint8_t>(c.width);
    const int allocationsBefore = platform.blocks.allocations;
    ReadResult r = Read(bytes);
    EXPECT_EQ(r.status, ReadStatus::Unreadable);
    // Holds for the case that warns too: the size alone brings the memory warning, with no
    // allocation counted.
    EXPECT_EQ(platform.blocks.allocations, allocationsBefore);
    EXPECT_EQ(platform.messages.shown.size(), c.memoryWarning ? 1u : 0u);
  }
}

}  // namespace
}  // namespace quill
