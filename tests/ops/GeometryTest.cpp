// Geometric operations: quarter turns and flips on every depth, the general rotation
// against its fixed-point formula, resampling weights and edges, the display fit, and
// the failures every operation shares (empty or odd sources, Esc, memory).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ConversionFixtures.h"
#include "TestSupport.h"
#include "ops/FitForDisplay.h"
#include "ops/Flip.h"
#include "ops/Resample.h"
#include "ops/Rotate.h"
#include "shell/ProcessState.h"

namespace quill {
namespace {

using test::Rgb;

// Pattern yields 0 to 15 and is used directly as an index here, so the table needs its sixteen
// entries. They differ from one another, so a pixel taken from the wrong place shows up as another
// colour. The fill test also relies on entry 2 being (255, 0, 0).
const std::vector<Rgb> kTable = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                 {0, 0, 255},   {255, 255, 0},   {0, 255, 255}, {255, 0, 255},
                                 {128, 128, 128}, {40, 80, 120}, {200, 100, 50}, {10, 20, 30},
                                 {90, 0, 45},   {0, 90, 180},    {250, 250, 5}, {60, 60, 60}};

// A pixel value that differs between neighbours in both directions.
int Pattern(int x, int y) { return (x * 7 + y * 13 + x * y) % 16; }

// One row per pixel format. The tests compare through value, so a single loop can check 24-bit
// colours and palette indices alike.
struct Kind {
  const char* name;
  int bits;
  std::function<Image(int w, int h)> make;
  // The comparable value of a pixel: the colour for 24 bits, else the index.
  std::function<int(const Image&, int x, int y)> value;
};

// Packs the three channels into one int so that a pixel compares with a single ASSERT_EQ: (200,
// 100, 50) becomes 200 x 65536 + 100 x 256 + 50 = 13132850.
int ColourValue(const Image& image, int x, int y) {
  const Rgb c = test::PixelColour(image, x, y);
  return (c.red << 16) | (c.green << 8) | c.blue;
}

// The sources share Pattern, so a failure in a single row points at that format's code. Gray8
// multiplies by 16 to spread the values over the byte: the highest, 15, becomes 240.
const Kind kKinds[] = {
    {"Rgb24", 24,
     [](int w, int h) { return test::MakeRgb(w, h, [](int x, int y) { return kTable[Pattern(x, y)]; }); },
     ColourValue},
    {"Gray8", 8, [](int w, int h) { return test::MakeGray(w, h, [](int x, int y) { return Pattern(x, y) * 16; }); },
     test::PixelIndex},
    {"Indexed256", 8,
     [](int w, int h) { return test::MakeIndexed(8, w, h, kTable, Pattern); }, test::PixelIndex},
    {"Indexed16", 4,
     [](int w, int h) { return test::MakeIndexed(4, w, h, kTable, Pattern); }, test::PixelIndex},
    {"BlackWhite1", 1,
     [](int w, int h) {
       // Only the lowest bit of Pattern is kept, because a 1-bit pixel has no room for indices
       // above 1.
       return test::MakeIndexed(1, w, h, {{0, 0, 0}, {255, 255, 255}},
                                [](int x, int y) { return Pattern(x, y) & 1; });
     },
     test::PixelIndex},
};

// Where output pixel (x, y) of an exact operation comes from in a w by h source.
struct ExactCase {
  const char* name;
  std::function<Image(const Image&)> run;
  // True when the result is h by w instead of w by h, as after an odd number of quarter turns.
  bool swapsSize;
  // Takes the size of the source, not of the result, and works backwards from an output pixel.
  // Rows count from the bottom: for 90 degrees and w = 11 the top output row is y = 10, which
  // gives sx = 0 and sy = x, the left column read upward.
  std::function<void(int w, int h, int x, int y, int* sx, int* sy)> from;
};

const ExactCase kExact[] = {
    {"FlipHorizontal", FlipHorizontal, false,
     [](int w, int, int x, int y, int* sx, int* sy) { *sx = w - 1 - x, *sy = y; }},
    {"FlipVertical", FlipVertical, false,
     [](int, int h, int x, int y, int* sx, int* sy) { *sx = x, *sy = h - 1 - y; }},
    // Clockwise on the screen: the source's left column, read upward, becomes the top row.
    {"RotateQuarter 90", [](const Image& s) { return RotateQuarter(s, 90); }, true,
     [](int w, int, int x, int y, int* sx, int* sy) { *sx = w - 1 - y, *sy = x; }},
    {"RotateQuarter 180", [](const Image& s) { return RotateQuarter(s, 180); }, false,
     [](int w, int h, int x, int y, int* sx, int* sy) { *sx = w - 1 - x, *sy = h - 1 - y; }},
    {"RotateQuarter 270", [](const Image& s) { return RotateQuarter(s, 270); }, true,
     [](int, int h, int x, int y, int* sx, int* sy) { *sx = y, *sy = h - 1 - x; }},
    // The angle is reduced modulo 360 before the quarter turns are picked.
    {"RotateImage 450", [](const Image& s) { return RotateImage(s, 450, {1, 2, 3}); }, true,
     [](int w, int, int x, int y, int* sx, int* sy) { *sx = w - 1 - y, *sy = x; }},
    {"RotateImage 540", [](const Image& s) { return RotateImage(s, 540, {1, 2, 3}); }, false,
     [](int w, int h, int x, int y, int* sx, int* sy) { *sx = w - 1 - x, *sy = h - 1 - y; }},
    {"RotateImage 0 (a copy)", [](const Image& s) { return RotateImage(s, 720, {1, 2, 3}); }, false,
     [](int, int, int x, int y, int* sx, int* sy) { *sx = x, *sy = y; }},
};

// Bits of a row beyond its last pixel, which every result must leave 0.
bool PaddingIsZero(const Image& image) {
  // Looks at the raw row bytes, since the pixel helpers only reach the bits that belong to a
  // pixel.
  ImageLock lock(image);
  const int bits = lock.bitsPerPixel();
  // Bytes holding at least one pixel, rounded up. Eleven 1-bit pixels need (11 + 7) / 8 = 2 bytes,
  // which leaves 16 - 11 = 5 spare bits.
  const std::size_t used = (std::size_t(bits) * lock.width() + 7) / 8;
  const int spareBits = static_cast<int>(used * 8 - std::size_t(bits) * lock.width());
  for (int y = 0; y < lock.height(); ++y) {
    const std::uint8_t* row = lock.rowFromBottom(y);
    // The leftmost pixel sits in the highest bits, so the spare bits are the low ones: 5 of them
    // give the mask 0x1F. When the pixels end on a byte boundary there is nothing to mask and the
    // test is skipped.
    if (spareBits && (row[used - 1] & ((1u << spareBits) - 1))) return false;
    // The whole bytes between the last pixel and the end of the stride.
    for (std::size_t i = used; i < lock.stride(); ++i)
      if (row[i]) return false;
  }
  return true;
}

std::vector<std::uint8_t> Header(const Image& image) {
  std::vector<std::uint8_t> bytes = test::BlockBytes(image);
  bytes.resize(HeaderBytesOf(image));
  return bytes;
}

class GeometryTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so poll counts, failure settings and
  // recorded messages start afresh.
  test::PlatformFixture platform;
};

// Computes nothing with the operations themselves: each output pixel is looked up in the source
// through ExactCase::from, so a wrong direction, a swapped size or an error of one pixel fails at
// a named position.
TEST_F(GeometryTest, ExactOperationsMoveEveryPixelOnEveryDepth) {
  // 11 pixels: odd for 4 bits and more than a byte of 1-bit pixels; also a 3-pixel row.
  const int sizes[][2] = {{11, 5}, {3, 2}, {1, 1}};
  for (const Kind& kind : kKinds) {
    for (const auto& size : sizes) {
      const int w = size[0], h = size[1];
      const Image source = kind.make(w, h);
      // Taken once per source and compared after the operations have run on it, to show that they
      // only read it.
      const std::vector<std::uint8_t> before = test::BlockBytes(source);
      for (const ExactCase& op : kExact) {
        SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(w) + "x" + std::to_string(h) + " " + op.name);
        const Image result = op.run(source);
        // An ASSERT, because locking and reading an empty result below would make no sense.
        ASSERT_TRUE(result);
        ImageLock lock(result);
        EXPECT_EQ(lock.width(), op.swapsSize ? h : w);
        EXPECT_EQ(lock.height(), op.swapsSize ? w : h);
        EXPECT_EQ(lock.bitsPerPixel(), kind.bits);
        // Exact operations move indices and leave their meaning alone, so the table must come
        // through in the same order.
        EXPECT_EQ(test::ColourTable(result), test::ColourTable(source));
        EXPECT_EQ(lock.xResolution(), test::kFixtureXResolution);
        for (int y = 0; y < lock.height(); ++y)
          for (int x = 0; x < lock.width(); ++x) {
            int sx, sy;
            // For RotateQuarter 90 on the 11 by 5 source, output pixel (0, 0) comes from (10, 0),
            // the right end of the bottom row.
            op.from(w, h, x, y, &sx, &sy);
            ASSERT_EQ(kind.value(result, x, y), kind.value(source, sx, sy)) << "at " << x << ", " << y;
          }
        EXPECT_TRUE(PaddingIsZero(result));
      }
      EXPECT_EQ(test::BlockBytes(source), before) << "the source is never changed";
    }
  }
}

// Compares whole blocks, so header, colour table and padding have to come back as well as the
// pixels. The 11 by 5 source makes a size that was swapped only once visible.
TEST_F(GeometryTest, ExactOperationsUndoThemselves) {
  struct Pair {
    const char* name;
    std::function<Image(const Image&)> first, second;
  } const pairs[] = {
      {"flip h twice", FlipHorizontal, FlipHorizontal},
      {"flip v twice", FlipVertical, FlipVertical},
      {"90 then 270", [](const Image& s) { return RotateQuarter(s, 90); },
       [](const Image& s) { return RotateQuarter(s, 270); }},
      {"180 twice", [](const Image& s) { return RotateQuarter(s, 180); },
       [](const Image& s) { return RotateQuarter(s, 180); }},
      {"right then left through RotateImage", [](const Image& s) { return RotateImage(s, 90, {}); },
       [](const Image& s) { return RotateImage(s, 270, {}); }},
  };
  for (const Kind& kind : kKinds) {
    const Image source = kind.make(11, 5);
    for (const Pair& p : pairs) {
      SCOPED_TRACE(std::string(kind.name) + " " + p.name);
      // A failed first step hands an empty Image to the second, which gives nothing for it, so the
      // one check below covers both steps.
      const Image back = p.second(p.first(source));
      ASSERT_TRUE(back);
      EXPECT_EQ(test::BlockBytes(back), test::BlockBytes(source));
    }
  }
}

// Reversing bytes alone is not enough here: it would move the unused nibble to the front. The
// pixels have to shift by one nibble as well.
TEST_F(GeometryTest, FlippingAThreePixelFourBitRow) {
  // Pixels a, b, c in the bytes (a b) (c 0): the flip gives (c b) (a 0).
  const Image source = test::MakeIndexed(4, 3, 1, kTable, [](int x, int) { return 0xA + x; });
  // The indices are 0xA, 0xB and 0xC, so the row starts as the bytes AB C0 and should end as CB
  // A0. Twelve bits take two bytes, and the other two bytes of the four-byte row are padding.
  const Image flipped = FlipHorizontal(source);
  ASSERT_TRUE(flipped);
  ImageLock lock(flipped);
  const std::uint8_t* row = lock.rowFromBottom(0);
  EXPECT_EQ(row[0], 0xCB);
  EXPECT_EQ(row[1], 0xA0);
  EXPECT_EQ(row[2], 0);
  EXPECT_EQ(row[3], 0);
}

// The general turn, pixel by pixel from the fixed-point formula.
struct TurnReference {
  // Cosine and sine as fixed-point numbers with 65536 for 1.
  int c, s;
  int width, height, outWidth, outHeight;
  explicit TurnReference(int angle, int w, int h) : width(w), height(h) {
    // The cast truncates towards zero after 0.5 is added, so negative values are not rounded to
    // the nearest: 135 degrees gives -46340.45 and then -46340, while 45 degrees gives 46341. The
    // expected pixels depend on these exact integers, so a proper rounding here would shift some
    // of them.
    c = static_cast<int>(0.5 + 65536 * std::cos(angle * 0.0174532925));
    s = static_cast<int>(0.5 + 65536 * std::sin(angle * 0.0174532925));
    // The box around the turned picture, rounded to whole pixels. For 100 by 100 at 45 degrees it
    // is (2 x 100 x 46341 + 32768) >> 16 = 141. The products use 64 bits so that large sizes do
    // not overflow.
    outWidth = static_cast<int>((std::int64_t(w) * std::abs(c) + std::int64_t(h) * std::abs(s) + 32768) >> 16);
    outHeight = static_cast<int>((std::int64_t(w) * std::abs(s) + std::int64_t(h) * std::abs(c) + 32768) >> 16);
  }
  // false: the fill; else the source pixel and the eighths.
  bool at(int k, int j, int* x0, int* y0, int* fx, int* fy) const {
    // X and Y count 131072 to a source pixel. Working with 2k - outWidth keeps the centre an
    // integer even for odd sizes. With no turn (c = 65536, s = 0, equal widths) X is 131072 k +
    // 65536, the middle of pixel k.
    const std::int64_t X = 65536ll * (width + 1) + std::int64_t(c) * (2 * k - outWidth) -
                           std::int64_t(s) * (2 * j - outHeight);
    const std::int64_t Y = 65536ll * (height + 1) + std::int64_t(c) * (2 * j - outHeight) +
                           std::int64_t(s) * (2 * k - outWidth);
    // Checked before the shifts, so that they work on values of 0 or more. The upper limits keep
    // x0 at most width - 1 and y0 at most height - 1.
    if (X < 0 || Y < 0 || X > 131072ll * width - 1 || Y > 131072ll * height - 1) return false;
    *x0 = static_cast<int>(X >> 17);
    *y0 = static_cast<int>(Y >> 17);
    *fx = static_cast<int>((X >> 14) & 7);
    *fy = static_cast<int>((Y >> 14) & 7);
    // The low 17 bits of X are the part within a pixel. The shift by 14 keeps the top three of
    // them, so fx and fy run from 0 to 7; the middle of a pixel gives 4.
    return true;
  }
};

// Recomputes each result pixel with TurnReference and compares exactly. The angles cover the signs
// of sine and cosine as well as negative input.
TEST_F(GeometryTest, GeneralTurnFollowsTheFixedPointFormula) {
  const PaletteColour fill{250, 128, 4};
  const int angles[] = {-90, 30, 45, 135, 200, 300, 359, -1};
  for (const Kind& kind : kKinds) {
    const Image source = kind.make(11, 7);
    // Gray values and colour channels can be averaged. Palette indices cannot: a value between
    // indices 2 and 4 may name an unrelated colour, so those kinds take the source pixel as it is.
    const bool interpolated = std::string(kind.name) == "Rgb24" || std::string(kind.name) == "Gray8";
    for (int angle : angles) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(angle));
      ImageRect rect;
      const Image result = RotateImage(source, angle, fill, &rect);
      ASSERT_TRUE(result);
      // The remainder keeps its sign in C++, so -90 stays -90 and is not turned into 270.
      const TurnReference ref(angle % 360, 11, 7);
      ImageLock lock(result);
      ASSERT_EQ(lock.width(), ref.outWidth);
      ASSERT_EQ(lock.height(), ref.outHeight);
      EXPECT_EQ(rect, (ImageRect{0, 0, ref.outWidth, ref.outHeight}));
      EXPECT_EQ(test::ColourTable(result), test::ColourTable(source));
      ImageLock in(source);
      for (int j = 0; j < ref.outHeight; ++j)
        for (int k = 0; k < ref.outWidth; ++k) {
          int x0, y0, fx, fy;
          if (!ref.at(k, j, &x0, &y0, &fx, &fy)) {
            // A 24-bit result takes the fill colour exactly. The other kinds can only hold an
            // index, which RotationFillIndex picks from the source's bit depth and table.
            if (kind.bits == 24)
              ASSERT_EQ(test::PixelColour(result, k, j), (Rgb{250, 128, 4})) << k << ", " << j;
            else
              ASSERT_EQ(test::PixelIndex(result, k, j), RotationFillIndex(in, fill)) << k << ", " << j;
            continue;
          }
          // The source is 11 by 7, so column 10 and row 6 are the last ones. They lack a neighbour
          // to blend with, and the plain pixel is expected there.
          if (!interpolated || x0 == 10 || y0 == 6) {
            ASSERT_EQ(kind.value(result, k, j), kind.value(source, x0, y0)) << k << ", " << j;
            continue;
          }
          // Blends four neighbours with weights in eighths that add up to 64. For fx = 2 and fy =
          // 4 they are 24, 8, 24 and 8. Adding 32 before the shift by 6 rounds to the nearest
          // value.
          auto channel = [&](int shift) {
            auto v = [&](int x, int y) {
              return kind.bits == 24 ? (ColourValue(source, x, y) >> shift) & 255 : test::PixelIndex(source, x, y);
            };
            return ((8 - fx) * (8 - fy) * v(x0, y0) + fx * (8 - fy) * v(x0 + 1, y0) + (8 - fx) * fy * v(x0, y0 + 1) +
                    fx * fy * v(x0 + 1, y0 + 1) + 32) >> 6;
          };
          const int expected = kind.bits == 24 ? (channel(16) << 16) | (channel(8) << 8) | channel(0) : channel(0);
          ASSERT_EQ(kind.value(result, k, j), expected) << k << ", " << j;
        }
      EXPECT_TRUE(PaddingIsZero(result));
    }
  }
}

TEST_F(GeometryTest, MinusNinetyGoesTheGeneralWay) {
  // Not reduced to 270: the general path samples between pixels, so a gradient differs.
  const Image source = test::MakeRgbGray(8, 8, [](int x, int y) { return x * 30 + y; });
  // The largest gradient value is 7 x 30 + 7 = 217, so no channel overflows its byte.
  const Image general = RotateImage(source, -90, {});
  const Image quarter = RotateQuarter(source, 270);
  ASSERT_TRUE(general && quarter);
  ImageLock lock(general);
  // By the formula in TurnReference the sine of -90 degrees becomes -65535, not -65536, as 0.5 is
  // added before truncation. The size still comes out right: (8 x 65535 + 32768) >> 16 = 8.
  EXPECT_EQ(lock.width(), 8);
  EXPECT_EQ(lock.height(), 8);
  EXPECT_NE(test::BlockBytes(general), test::BlockBytes(quarter));
}

TEST_F(GeometryTest, NearlyAQuarterTurnLooksLikeOne) {
  // The general path turns the same way as RotateQuarter: 89 degrees is close to 90.
  const Image source = test::MakeRgbGray(40, 30, [](int x, int y) { return 3 * x + 2 * y; });
  const Image general = RotateImage(source, 89, {0, 0, 0});
  const Image quarter = RotateQuarter(source, 90);
  ASSERT_TRUE(general && quarter);
  ImageLock g(general), q(quarter);
  // Lines up the centres of the two results. By the fixed-point formula the general one is 31 by
  // 41 against 30 by 40, so both offsets come to 0 after integer division.
  const int dx = (g.width() - q.width()) / 2, dy = (g.height() - q.height()) / 2;
  // Stays 10 pixels away from the edges, where the fill could enter. The tolerance of 8 absorbs
  // the one-degree difference but not a wrong direction: at (10, 10) the quarter turn reads 3 x 29
  // + 2 x 10 = 107, while a turn the other way would read 68.
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 20; ++x)
      ASSERT_NEAR(test::PixelColour(general, x + dx, y + dy).red, test::PixelColour(quarter, x, y).red, 8)
          << x << ", " << y;
}

TEST_F(GeometryTest, FortyFiveDegreesOnAHundredSquare) {
  // With a single source colour, blending cannot create a new one: (64 v + 32) >> 6 is v again. A
  // third colour in the result could therefore only come from mixing with the fill.
  const Image source = test::MakeRgb(100, 100, [](int, int) { return Rgb{10, 200, 30}; });
  ImageRect rect;
  const Image result = RotateImage(source, 45, {255, 255, 255}, &rect);
  ASSERT_TRUE(result);
  EXPECT_EQ(rect, (ImageRect{0, 0, 141, 141}));
  const Rgb white{255, 255, 255}, green{10, 200, 30};
  EXPECT_EQ(test::PixelColour(result, 0, 0), white);
  EXPECT_EQ(test::PixelColour(result, 140, 0), white);
  EXPECT_EQ(test::PixelColour(result, 0, 140), white);
  EXPECT_EQ(test::PixelColour(result, 140, 140), white);
  EXPECT_EQ(test::PixelColour(result, 70, 70), green);
  // Inside pixels never mix with the fill: every pixel is one colour or the other, and
  // the corners cover about 141^2 - 100^2 pixels.
  int filled = 0;
  for (int y = 0; y < 141; ++y)
    for (int x = 0; x < 141; ++x) {
      const Rgb c = test::PixelColour(result, x, y);
      ASSERT_TRUE(c == white || c == green) << x << ", " << y;
      filled += c == white;
    }
  // That is 19881 - 10000 = 9881 pixels. The tolerance allows for the slanted edges, which are
  // about 400 pixels long in total.
  EXPECT_NEAR(filled, 141 * 141 - 100 * 100, 300);
}

TEST_F(GeometryTest, RotationFillOfPaletteImages) {
  const PaletteColour red{250, 5, 5};
  const Image indexed = test::MakeIndexed(8, 4, 4, kTable, Pattern);
  const Image gray = test::MakeGray(4, 4, [](int, int) { return 0; });
  const Image mask = test::MakeIndexed(1, 4, 4, {{0, 0, 0}, {255, 255, 255}}, [](int, int) { return 1; });
  ImageLock i(indexed), g(gray), m(mask);
  EXPECT_EQ(NearestColourIndex(i, red), 2);                        // the closest entry, (255, 0, 0)
  EXPECT_EQ(NearestColourIndex(i, {0, 0, 0}), 0);                  // the first of equal sums
  // The weighted sum is 152.9 and is truncated to 152.
  EXPECT_EQ(NearestColourIndex(g, {100, 200, 40}), 152);           // 30 + 118 + 4.4 + 0.5
  EXPECT_EQ(RotationFillIndex(m, {255, 255, 255}), 1);
  QuietMode = true;  // masks turn with unselected corners
  EXPECT_EQ(RotationFillIndex(m, {255, 255, 255}), 0);
  const Image turned = RotateImage(mask, 45, {255, 255, 255});
  // QuietMode is global, so it is put back before the ASSERT below, which would leave the test at
  // once if it failed.
  QuietMode = false;
  ASSERT_TRUE(turned);
  // The mask holds only ones, so the 0 in the corner can only be the fill, although white was
  // asked for.
  EXPECT_EQ(test::PixelIndex(turned, 0, 0), 0);
}

TEST_F(GeometryTest, ResamplingFourByFourToEightByEight) {
  // Column 0 bright and column 3 dark: a read beyond the last column (the next row's first
  // pixel) or beyond the last row would show up in the last column and row.
  auto value = [](int x, int y) { return x == 0 ? 255 : 10 * x + 40 * y; };
  const Image source = test::MakeRgbGray(4, 4, value);
  {
    ImageLock lock(source);
    // Just past the top row, the last one in memory. Whatever the block holds beyond the pixels is
    // set to 0xFF, so that reading a fifth row gives white instead of a harmless 0.
    std::uint8_t* end = lock.rowFromBottom(3) + lock.stride();
    std::memset(end, 0xFF, lock.blockSize() - (end - lock.header()));
  }
  const Image result = ResampleImage(source, 8, 8, 96);
  ASSERT_TRUE(result);
  // Position i / 2: whole positions weigh 8, halves 4; from position 3 on the last pixel.
  auto tap = [](int i, int* p0, int* w) {
    *p0 = i / 2;
    *w = (i % 2 == 0 || *p0 >= 3) ? 8 : 4;
  };
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      // ax and ay are the weights of x0 and y0 in eighths. What is left of 8 goes to the next
      // column or row.
      int x0, ax, y0, ay;
      tap(i, &x0, &ax);
      tap(j, &y0, &ay);
      // At full weight the neighbour is the pixel itself, which keeps the expected value from
      // asking for column or row 4.
      const int x1 = ax == 8 ? x0 : x0 + 1, y1 = ay == 8 ? y0 : y0 + 1;
      // The four weights come from this one product and add up to 64. For i = 1, j = 0 they are
      // 32, 32, 0 and 0, so the result is (32 x 255 + 32 x 10 + 32) >> 6 = 133.
      const int a = ax * ay;
      const int expected = (a * value(x0, y0) + (8 * ay - a) * value(x1, y0) + (8 * ax - a) * value(x0, y1) +
                            (64 - 8 * ax - 8 * ay + a) * value(x1, y1) + 32) >> 6;
      ASSERT_EQ(test::PixelColour(result, i, j).green, expected) << i << ", " << j;
    }
  // Outputs 6 and 7 both land on source position 3, as 7 / 2 = 3.5 has nothing beyond it to blend
  // with. The last two columns, and the last two rows, must therefore be equal.
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(test::PixelColour(result, 7, k), test::PixelColour(result, 6, k)) << "last column, row " << k;
    EXPECT_EQ(test::PixelColour(result, k, 7), test::PixelColour(result, k, 6)) << "last row, column " << k;
  }
  EXPECT_EQ(test::PixelColour(result, 7, 7).green, value(3, 3));
  ImageLock lock(result);
  EXPECT_EQ(lock.xResolution(), 3780);  // 96 dpi
  EXPECT_EQ(lock.yResolution(), 3780);
}

TEST_F(GeometryTest, ResamplingPaletteImagesTakesTheNearestIndex) {
  struct Case {
    const char* name;
    int bits, w, h, w2, h2;
  } const cases[] = {
      {"Indexed256 down", 8, 9, 7, 4, 3},   {"Indexed256 up", 8, 3, 2, 10, 5},
      {"Indexed16 odd", 4, 5, 3, 11, 7},    {"BlackWhite1 over a byte", 1, 13, 4, 9, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Rgb> table = c.bits == 1 ? std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}} : kTable;
    // This gives the expected index straight from the coordinates, so the check below does not
    // read the source Image back.
    auto index = [&](int x, int y) { return c.bits == 1 ? Pattern(x, y) & 1 : Pattern(x, y); };
    const Image source = test::MakeIndexed(c.bits, c.w, c.h, table, index);
    const Image result = ResampleImage(source, c.w2, c.h2, 300);
    ASSERT_TRUE(result);
    EXPECT_EQ(test::ColourTable(result), table);
    for (int j = 0; j < c.h2; ++j)
      for (int i = 0; i < c.w2; ++i) {
        // Rounds the source position to the nearest pixel and then limits it. Going from 3 to 10
        // columns, i = 9 gives 2.7 + 0.5, truncated to 3, which is past the end and becomes 2.
        const int sx = std::min(static_cast<int>(double(i) * c.w / c.w2 + 0.5), c.w - 1);
        const int sy = std::min(static_cast<int>(double(j) * c.h / c.h2 + 0.5), c.h - 1);
        ASSERT_EQ(test::PixelIndex(result, i, j), index(sx, sy)) << i << ", " << j;
      }
    EXPECT_TRUE(PaddingIsZero(result));
    ImageLock lock(result);
    EXPECT_EQ(lock.xResolution(), 11811);
  }
}

TEST_F(GeometryTest, ResampleRefusesEmptySizes) {
  const Image source = test::MakeRgbGray(4, 4, [](int x, int) { return x; });
  EXPECT_FALSE(ResampleImage(source, 0, 4, 96));
  EXPECT_FALSE(ResampleImage(source, 4, -1, 96));
  EXPECT_FALSE(ResampleImage(Image(), 4, 4, 96));
  // A refused size is not a lack of memory, so the user is told nothing.
  EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(GeometryTest, ResolutionConversions) {
  // A metre has 1 / 0.0254 inches, and the results are rounded: 72 dpi is 2834.6 and becomes 2835.
  // The way back needs rounding too, since 11811 x 0.0254 is just under 300.
  EXPECT_EQ(DpiToPixelsPerMetre(300), 11811);
  EXPECT_EQ(DpiToPixelsPerMetre(72), 2835);
  EXPECT_EQ(DpiToPixelsPerMetre(0), 0);
  EXPECT_EQ(DpiToPixelsPerMetre(-5), 0);
  EXPECT_EQ(PixelsPerMetreToDpi(11811), 300);
  EXPECT_EQ(PixelsPerMetreToDpi(2835), 72);
  EXPECT_EQ(PixelsPerMetreToDpi(0), 0);
}

TEST_F(GeometryTest, FittingForDisplay) {
  struct Case {
    int w, h, boxW, boxH, fitW, fitH;
  } const cases[] = {
      {200, 100, 50, 50, 50, 25},   // wide: the width fills the box
      {100, 200, 50, 50, 25, 50},   // tall
      {10, 8, 50, 50, 10, 8},       // never enlarged
      {1, 1000, 10, 10, 1, 10},     // a thin strip keeps one column
      {1000, 1, 10, 10, 10, 1},
  };
  // For 1 by 1000 in a 10 by 10 box the scaled width would be 0.01, so it is raised to 1. An Image
  // without columns could not be made.
  for (const Case& c : cases) {
    std::int32_t w = 0, h = 0;
    ASSERT_TRUE(FitSize(c.w, c.h, c.boxW, c.boxH, &w, &h));
    EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h;
  }
  std::int32_t w, h;
  // A box without width leaves no size to fit, which is reported by the return value.
  EXPECT_FALSE(FitSize(10, 10, 0, 10, &w, &h));
}

TEST_F(GeometryTest, DisplayCopiesPassThroughTheGammaTables) {
  GammaTables gamma;
  for (int i = 0; i < 256; ++i) {
    // Each channel gets a different table, so a result that mixes up red, green and blue cannot
    // pass by chance.
    gamma.channel[0][i] = static_cast<std::uint8_t>(255 - i);  // red inverted
    gamma.channel[1][i] = static_cast<std::uint8_t>(i / 2);    // green halved
    gamma.channel[2][i] = static_cast<std::uint8_t>(i);        // blue kept
  }
  auto expect = [](const Rgb& c) { return Rgb{255 - c.red, c.green / 2, c.blue}; };
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const Image source = kind.make(9, 6);
    // The box is 3 wide and 100 high, so the width decides: 9 by 6 shrinks to 3 by 2.
    const Image result = FitImageForDisplay(source, 3, 100, gamma);
    ASSERT_TRUE(result);
    ImageLock lock(result);
    ASSERT_EQ(lock.width(), 3);
    ASSERT_EQ(lock.height(), 2);
    EXPECT_EQ(lock.bitsPerPixel(), 24);
    // The copy is 24-bit even for palette sources, whose colours are looked up on the way, so no
    // table remains.
    EXPECT_EQ(lock.coloursUsed(), 0u);
    EXPECT_EQ(lock.xResolution(), test::kFixtureXResolution);
    // Plain sampling without averaging: output (1, 1) is source pixel (3, 3) sent through the
    // gamma tables.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        ASSERT_EQ(test::PixelColour(result, x, y), expect(test::PixelColour(source, x * 9 / 3, y * 6 / 2)))
            << x << ", " << y;
    EXPECT_TRUE(PaddingIsZero(result));
  }
}

// Every operation on one source, for the failure sweeps.
struct Operation {
  const char* name;
  std::function<Image(const Image&)> run;
};

// The arguments make each operation do real work. RotateImage gets 30 degrees because a multiple
// of 90 would only repeat the quarter-turn path.
const Operation kOperations[] = {
    {"FlipHorizontal", FlipHorizontal},
    {"FlipVertical", FlipVertical},
    {"RotateQuarter", [](const Image& s) { return RotateQuarter(s, 90); }},
    {"RotateImage", [](const Image& s) { return RotateImage(s, 30, {}); }},
    {"ResampleImage", [](const Image& s) { return ResampleImage(s, 7, 9, 96); }},
    {"FitImageForDisplay", [](const Image& s) { return FitImageForDisplay(s, 5, 5, BuildGammaTables(1, 1, 1)); }},
};

TEST_F(GeometryTest, UnsupportedSourcesGiveNothing) {
  Image sixteen = Image::Create(6, 6, 16, 0);
  Image shortBlock = test::MakeRgbGray(6, 6, [](int, int) { return 1; });
  {
    // The lock lives in its own block, so it is released before the operations use the Image.
    ImageLock lock(shortBlock);
    Put32(lock.header() + bih::kHeight, 600);  // claims rows the block does not hold
  }
  Image compressed = test::MakeIndexed(8, 6, 6, kTable, Pattern);
  {
    ImageLock lock(compressed);
    Put32(lock.header() + bih::kCompression, 1);
  }
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    EXPECT_FALSE(op.run(Image()));
    EXPECT_FALSE(op.run(sixteen));
    EXPECT_FALSE(op.run(shortBlock));
    EXPECT_FALSE(op.run(compressed));
  }
  // Only multiples of 90 have an exact pixel mapping, so 45 is refused even for a sound source.
  EXPECT_FALSE(RotateQuarter(test::MakeRgbGray(3, 3, [](int, int) { return 0; }), 45));
}

// Runs each operation twice per kind: once with Esc arriving in the middle of the work, and once
// with QuietMode set, where the same key must have no effect.
TEST_F(GeometryTest, EscapeStopsEveryOperationAndFreesItsWork) {
  for (const Kind& kind : kKinds) {
    const Image source = kind.make(20, 40);
    const int liveBefore = platform.blocks.live;
    for (const Operation& op : kOperations) {
      SCOPED_TRACE(std::string(kind.name) + " " + op.name);
      platform.keys.polls = 0;
      platform.keys.escapeAfter = 3;
      EXPECT_FALSE(op.run(source));
      // The temporary result is already gone by now, so a higher count would mean a block left
      // behind by the cancelled operation.
      EXPECT_EQ(platform.blocks.live, liveBefore);
      platform.keys.escapeAfter = 0;
      // Esc is ignored while QuietMode is set (the previews).
      QuietMode = true;
      platform.keys.polls = 0;
      platform.keys.escapeAfter = 1;
      // An EXPECT, so that a failure still reaches the line that clears QuietMode. Otherwise the
      // flag would stay set for the tests that follow.
      EXPECT_TRUE(op.run(source));
      QuietMode = false;
      platform.keys.escapeAfter = 0;
    }
  }
}

TEST_F(GeometryTest, RunningOutOfMemoryWarnsOnceAndGivesNothing) {
  const Image source = test::MakeRgbGray(20, 20, [](int x, int y) { return x + y; });
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    // The first allocation after the source (the result), then each later one.
    for (int extra = 1; extra <= 2; ++extra) {
      platform.messages.shown.clear();
      const int liveBefore = platform.blocks.live;
      // failAt is compared with the running allocation count, so it is set relative to the
      // allocations made so far, the source included.
      platform.blocks.failAt = platform.blocks.allocations + extra;
      const Image result = op.run(source);
      // Cleared straight after the run, so that a later allocation does not meet the same failure.
      platform.blocks.failAt = 0;
      if (result) continue;  // an operation that makes fewer blocks
      EXPECT_EQ(platform.blocks.live, liveBefore);
      // An ASSERT, since the next line reads the first message.
      ASSERT_EQ(platform.messages.shown.size(), 1u);
      EXPECT_EQ(platform.messages.shown[0].text, "There is not enough memory.");
    }
  }
}

// Heap blocks that note every allocation's size.
class MeasuringBlocks final : public MemoryBlocks {
 public:
  BlockHandle allocate(std::size_t bytes) override {
    // The size is noted before the request is passed on. Only memory requested through this
    // interface is seen; a std::vector inside an operation would not show up here.
    sizes.push_back(bytes);
    return HeapBlocks().allocate(bytes);
  }
  void* lock(BlockHandle b) override { return HeapBlocks().lock(b); }
  void unlock(BlockHandle b) override { HeapBlocks().unlock(b); }
  void release(BlockHandle b) override { HeapBlocks().release(b); }
  std::size_t size(BlockHandle b) override { return HeapBlocks().size(b); }
  std::vector<std::size_t> sizes;
};

TEST_F(GeometryTest, LargeImagesNeedOnlyTheirResultBeside) {
  // A huge photo must fit a 32-bit address space: apart from the result, an operation's
  // working memory stays a few bytes per row and column, never a copy of the picture.
  const Image source = test::MakeRgbGray(1200, 900, [](int x, int y) { return (x ^ y) & 255; });
  // 3240000 bytes, so the limit of a fiftieth below is 64800: about 30 bytes for each of the 2100
  // rows and columns.
  const std::size_t picture = 1200 * 900 * 3;
  MeasuringBlocks measuring;
  InstallPlatform({&measuring, &platform.keys, &platform.messages});
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    // Starts a new count for each operation; the sizes would otherwise add up across them.
    measuring.sizes.clear();
    const Image result = op.run(source);
    ASSERT_TRUE(result);
    // The largest block counts as the result and is left out. What remains is the working memory,
    // and a second block the size of the picture would exceed the limit at once.
    std::size_t largest = 0, rest = 0;
    for (std::size_t s : measuring.sizes) {
      rest += s;
      largest = std::max(largest, s);
    }
    rest -= largest;
    EXPECT_LT(rest, picture / 50) << "working memory beside the result";
  }
  // measuring is a local variable, so the fixture's own blocks are installed again before it goes
  // out of scope.
  InstallPlatform({&platform.blocks, &platform.keys, &platform.messages});
}

}  // namespace
}  // namespace quill
