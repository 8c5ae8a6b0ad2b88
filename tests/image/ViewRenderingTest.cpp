// The painter's decisions: placement of the zoomed picture, the output format and palette
// for each display depth, zoom sampling, gamma and the ordered dither.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "TestSupport.h"
#include "image/Image.h"
#include "image/ViewRendering.h"
#include "shell/DisplayTables.h"

namespace quill {
namespace {

GammaTables Identity() { return BuildGammaTables(1.0, 1.0, 1.0); }

// A 24-bit Image whose pixel (x, y from the top) is blue x, green y, red 7.
Image CoordinateImage(int w, int h) {
  Image image = Image::Create(w, h, 24, 0);
  ImageLock lock(image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = lock.rowFromTop(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 7;
    }
  return image;
}

Image FlatImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Image image = Image::Create(w, h, 24, 0);
  ImageLock lock(image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = lock.rowFromTop(y) + 3 * x;
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  return image;
}

// The output rows of the drawn area, as the painter computes them row by row.
struct Painted {
  ViewRect drawn;
  std::vector<std::vector<std::uint8_t>> rows;
};

Painted Paint(const Image& image, ViewMode mode, int zoom, int cw, int ch, int sx, int sy,
              int depth, const GammaTables& gamma, const std::uint8_t* dither) {
  ImageLock lock(image);
  const ViewPlacement p = PlaceView(mode, zoom, lock.width(), lock.height(), cw, ch, sx, sy);
  Painted out;
  out.drawn = Intersect({0, 0, cw, ch}, p.covered);
  ViewOutput o;
  EXPECT_TRUE(ChooseViewOutput(depth, lock.bitsPerPixel(), ImageColourCount(lock.header()), &o));
  const int count = out.drawn.right - out.drawn.left;
  for (int y = out.drawn.top; y < out.drawn.bottom; ++y) {
    const ViewRowPosition r = RowPosition(p, out.drawn, y);
    ViewRowSource src;
    src.pixels = lock.rowFromTop(r.sourceRowFromTop);
    src.bitsPerPixel = lock.bitsPerPixel();
    src.width = lock.width();
    src.colourTable = lock.colour(0);
    src.colourCount = ImageColourCount(lock.header());
    std::vector<std::uint8_t> row(ViewRowBytes(o, count));
    RenderViewRow(src, o, p.zoom, r.zoomedX0, r.zoomedY, count, gamma, dither, row.data());
    out.rows.push_back(row);
  }
  return out;
}

TEST(ViewPlacement, CentredAndScrolled) {
  // A 10 x 10 Image at zoom 3 in a 100 x 100 pane: 40 x 40 pixels from (30, 30).
  ViewPlacement p = PlaceView(ViewMode::Centred, 3, 10, 10, 100, 100, 0, 0);
  EXPECT_EQ(p.zoom, 3);
  EXPECT_EQ(p.covered.left, 30);
  EXPECT_EQ(p.covered.top, 30);
  EXPECT_EQ(p.covered.right, 70);
  EXPECT_EQ(p.covered.bottom, 70);

  // 2000 x 1000 at zoom 15 is drawn at 16384 / 2000 - 1 = 7, in both centred modes.
  EXPECT_EQ(PlaceView(ViewMode::Centred, 15, 2000, 1000, 640, 480, 0, 0).zoom, 7);
  EXPECT_EQ(PlaceView(ViewMode::FullScreen, 20, 2000, 1000, 640, 480, 0, 0).zoom, 7);
  EXPECT_EQ(PlaceView(ViewMode::Centred, 40, 10, 10, 640, 480, 0, 0).zoom, 15);
  // The scrolled mode draws the record's zoom: the zoom commands keep it in range.
  EXPECT_EQ(PlaceView(ViewMode::Scrolled, 15, 100, 100, 640, 480, 0, 0).zoom, 15);

  // A picture larger than the client shows its middle; odd halves go towards zero.
  p = PlaceView(ViewMode::Centred, 0, 401, 50, 100, 100, 0, 0);
  EXPECT_EQ(p.offsetX, 150);
  EXPECT_EQ(p.offsetY, -25);
  EXPECT_EQ(p.covered.left, -150);
  EXPECT_EQ(p.covered.top, 25);

  // Scrolled: the scroll positions are the offsets.
  p = PlaceView(ViewMode::Scrolled, 1, 100, 100, 50, 50, 30, 40);
  EXPECT_EQ(p.covered.left, -30);
  EXPECT_EQ(p.covered.top, -40);
  EXPECT_EQ(p.covered.right, 170);
}

TEST(ViewOutput, FormatAndPaletteByDisplayDepth) {
  struct Case {
    int depth, bits;
    int outBits;
    bool dither;
    ViewPaletteKind palette;
    int entries;
  } const cases[] = {
      {24, 24, 24, false, ViewPaletteKind::None, 0},
      {32, 8, 8, false, ViewPaletteKind::ImageTable, 256},
      {16, 1, 1, false, ViewPaletteKind::ImageTable, 2},
      {8, 24, 8, true, ViewPaletteKind::ColourCube, 216},
      {8, 8, 8, false, ViewPaletteKind::ImageTable, 256},
      {8, 4, 4, false, ViewPaletteKind::ImageTable, 16},
      {4, 24, 4, true, ViewPaletteKind::EightColours, 8},
      {4, 8, 4, true, ViewPaletteKind::EightColours, 8},
      {4, 4, 4, false, ViewPaletteKind::ImageTable, 16},
      {1, 1, 1, false, ViewPaletteKind::ImageTable, 2},
  };
  for (const Case& c : cases) {
    ViewOutput o;
    const int colours = c.bits == 24 ? 0 : 1 << c.bits;
    ASSERT_TRUE(ChooseViewOutput(c.depth, c.bits, colours, &o));
    EXPECT_EQ(o.bitsPerPixel, c.outBits) << c.depth << "/" << c.bits;
    EXPECT_EQ(o.dither, c.dither) << c.depth << "/" << c.bits;
    EXPECT_EQ(o.palette, c.palette) << c.depth << "/" << c.bits;
    EXPECT_EQ(o.paletteEntries, c.entries) << c.depth << "/" << c.bits;
  }
  ViewOutput o;
  EXPECT_FALSE(ChooseViewOutput(24, 16, 0, &o));
}

TEST(ViewOutput, PaletteEntries) {
  const GammaTables gamma = BuildGammaTables(2.0, 1.0, 0.5);
  const std::uint8_t table[] = {10, 20, 30, 0, 200, 100, 50, 0};  // blue, green, red
  ViewOutput own;
  ASSERT_TRUE(ChooseViewOutput(24, 8, 2, &own));
  std::vector<PaletteEntry> e = ViewPaletteEntries(own, table, 2, gamma);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].red, gamma.channel[0][30]);
  EXPECT_EQ(e[0].green, 20);
  EXPECT_EQ(e[0].blue, gamma.channel[2][10]);
  EXPECT_EQ(e[1].red, gamma.channel[0][50]);

  ViewOutput cube;
  ASSERT_TRUE(ChooseViewOutput(8, 24, 0, &cube));
  e = ViewPaletteEntries(cube, nullptr, 0, gamma);
  ASSERT_EQ(e.size(), 216u);
  EXPECT_EQ(e[1 + 6 * 2 + 36 * 5].red, 51);  // the cube levels, without gamma
  EXPECT_EQ(e[1 + 6 * 2 + 36 * 5].green, 102);
  EXPECT_EQ(e[1 + 6 * 2 + 36 * 5].blue, 255);

  ViewOutput eight;
  ASSERT_TRUE(ChooseViewOutput(4, 24, 0, &eight));
  e = ViewPaletteEntries(eight, nullptr, 0, gamma);
  ASSERT_EQ(e.size(), 8u);
  EXPECT_EQ(e[5].red, 255);
  EXPECT_EQ(e[5].green, 0);
  EXPECT_EQ(e[5].blue, 255);
}

TEST(ViewSampling, ReductionShowsEveryThirdPixel) {
  // Zoom -2 (1:3) at offset 0: column k shows source column 3k, row y source row 3y.
  Image image = CoordinateImage(30, 30);
  Painted p = Paint(image, ViewMode::Scrolled, -2, 100, 100, 0, 0, 24, Identity(), nullptr);
  EXPECT_EQ(p.drawn.right, 10);
  EXPECT_EQ(p.drawn.bottom, 10);
  for (int y = 0; y < 10; ++y)
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(p.rows[y][3 * k], 3 * k) << "column " << k;
      EXPECT_EQ(p.rows[y][3 * k + 1], 3 * y) << "row " << y;
    }
}

TEST(ViewSampling, MagnificationStartsWithinAPixelAtTheOffset) {
  // Zoom 1 with a horizontal offset of 3: the first column is the second half of source
  // column 1, then each source column twice.
  Image image = CoordinateImage(20, 4);
  Painted p = Paint(image, ViewMode::Scrolled, 1, 9, 8, 3, 0, 24, Identity(), nullptr);
  const int expected[] = {1, 2, 2, 3, 3, 4, 4, 5, 5};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(p.rows[0][3 * k], expected[k]) << "column " << k;
  EXPECT_EQ(p.rows[0][1], 0);
  EXPECT_EQ(p.rows[1][1], 0);
  EXPECT_EQ(p.rows[2][1], 1);
}

TEST(ViewSampling, CentredPaneDrawsOnlyTheCoveredArea) {
  Image image = CoordinateImage(10, 10);
  Painted p = Paint(image, ViewMode::Centred, 3, 100, 100, 0, 0, 24, Identity(), nullptr);
  EXPECT_EQ(p.drawn.left, 30);
  EXPECT_EQ(p.drawn.top, 30);
  ASSERT_EQ(p.rows.size(), 40u);
  ASSERT_GE(p.rows[0].size(), 120u);
  EXPECT_EQ(p.rows[0][0], 0);
  EXPECT_EQ(p.rows[39][3 * 39], 9);
  EXPECT_EQ(p.rows[39][3 * 39 + 1], 9);
}

TEST(ViewSampling, TrueColourRowsGoThroughTheGammaTables) {
  const GammaTables gamma = BuildGammaTables(2.0, 0.5, 1.0);
  Image image = FlatImage(3, 1, 100, 150, 200);
  Painted p = Paint(image, ViewMode::Scrolled, 0, 3, 1, 0, 0, 24, gamma, nullptr);
  EXPECT_EQ(p.rows[0][0], gamma.channel[2][200]);
  EXPECT_EQ(p.rows[0][1], gamma.channel[1][150]);
  EXPECT_EQ(p.rows[0][2], gamma.channel[0][100]);
  EXPECT_NE(p.rows[0][2], 100);
}

TEST(ViewSampling, IndexedRowsAtTheirOwnDepth) {
  // A 4-bit Image with indices 1 2 3 4 at zoom 1 packs two pixels a byte, left one high.
  Image four = Image::Create(4, 1, 4, 16);
  {
    ImageLock lock(four);
    lock.rowFromTop(0)[0] = 0x12;
    lock.rowFromTop(0)[1] = 0x34;
  }
  Painted p = Paint(four, ViewMode::Scrolled, 1, 8, 2, 0, 0, 24, Identity(), nullptr);
  const std::vector<std::uint8_t> expected = {0x11, 0x22, 0x33, 0x44};
  EXPECT_EQ(p.rows[0], expected);
  // A 1-bit Image starting at an odd column.
  Image one = Image::Create(8, 1, 1, 2);
  {
    ImageLock lock(one);
    lock.rowFromTop(0)[0] = 0xA5;  // 1010 0101
  }
  p = Paint(one, ViewMode::Scrolled, 0, 7, 1, 1, 0, 8, Identity(), nullptr);
  EXPECT_EQ(p.rows[0][0], 0x4A);  // 0100 101, from column 1
}

class DitherTablesFixture : public ::testing::Test {
 protected:
  void Build(int depth) {
    gamma = Identity();
    block = BuildDitherTables(gamma, depth);
    ASSERT_NE(block, nullptr);
    tables = static_cast<const std::uint8_t*>(CurrentPlatform().blocks->lock(block));
  }
  void TearDown() override {
    if (block) {
      CurrentPlatform().blocks->unlock(block);
      CurrentPlatform().blocks->release(block);
    }
  }
  test::PlatformFixture platform;
  GammaTables gamma;
  BlockHandle block = nullptr;
  const std::uint8_t* tables = nullptr;
};

TEST_F(DitherTablesFixture, MidGrayIsAnEightByEightPatternFixedToTheImage) {
  Build(8);
  Image gray = FlatImage(64, 64, 128, 128, 128);
  Painted p = Paint(gray, ViewMode::Scrolled, 0, 32, 32, 0, 0, 8, gamma, tables);
  // Two neighbouring cube colours: levels 2 and 3 of every channel.
  const int low = 2 + 6 * 2 + 36 * 2, high = 3 + 6 * 3 + 36 * 3;
  std::set<int> seen;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      seen.insert(p.rows[y][x]);
      EXPECT_EQ(p.rows[y][x], p.rows[y % 8][x % 8]) << x << "," << y;
    }
  EXPECT_EQ(seen, (std::set<int>{low, high}));
  // Scrolled by (3, 5), the same picture pixel keeps its colour: the pattern does not
  // crawl.
  Painted scrolled = Paint(gray, ViewMode::Scrolled, 0, 24, 24, 3, 5, 8, gamma, tables);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(scrolled.rows[y][x], p.rows[y + 5][x + 3]) << x << "," << y;
}

TEST_F(DitherTablesFixture, SixteenColourDisplaysGetTheEightColoursTwoAPixelByte) {
  Build(4);
  Image red = FlatImage(4, 2, 255, 0, 0);
  {
    ImageLock lock(red);
    lock.rowFromTop(0)[3 * 1 + 2] = 0;  // column 1 black
  }
  Painted p = Paint(red, ViewMode::Scrolled, 0, 4, 2, 0, 0, 4, gamma, tables);
  const std::vector<std::uint8_t> row0 = {0x10, 0x11, 0, 0}, row1 = {0x11, 0x11, 0, 0};
  EXPECT_EQ(p.rows[0], row0);
  EXPECT_EQ(p.rows[1], row1);

  // An 8-bit Image is looked up in its table first: index 0 is white there.
  Image indexed = Image::Create(2, 1, 8, 256);
  {
    ImageLock lock(indexed);
    std::uint8_t* c = lock.colour(0);
    c[0] = c[1] = c[2] = 255;
  }
  p = Paint(indexed, ViewMode::Scrolled, 0, 2, 1, 0, 0, 4, gamma, tables);
  EXPECT_EQ(p.rows[0][0], 0x77);
}

}  // namespace
}  // namespace quill
