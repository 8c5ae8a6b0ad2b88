// The printer page rules: odd reports made safe, and the bands of a large picture.
#include <gtest/gtest.h>

#include "layout/PageGeometry.h"
#include "layout/PrintBands.h"

namespace quill {
namespace {

TEST(PageGeometryRules, OddReportsBecomeSafe) {
  struct Case {
    const char* name;
    PageGeometry reported, expected;
  } const cases[] = {
      {"a sound A4 page at 300 dpi", {2479, 3508, 300, 300, 0, 0, 2479, 3508}, {2479, 3508, 300, 300, 0, 0, 2479, 3508}},
      {"resolution 0 and 1", {2479, 3508, 0, 1, 0, 0, 2479, 3508}, {2479, 3508, 1, 1, 0, 0, 2479, 3508}},
      {"negative resolution", {100, 100, -300, -1, 0, 0, 100, 100}, {100, 100, 1, 1, 0, 0, 100, 100}},
      {"an area of 0", {0, -5, 300, 300, 0, 0, 0, 0}, {1, 1, 300, 300, 0, 0, 1, 1}},
      {"paper smaller than the printable area", {4800, 6120, 600, 600, 30, 40, 10, 6000},
       {4800, 6120, 600, 600, 30, 40, 4800, 6120}},
  };
  // The order of the corrections matters: the printable area is raised to at least 1 first, then
  // the paper to at least that area. An area of 0 by -5 on paper of 0 by 0 therefore ends as 1 by
  // 1 on 1 by 1. Offsets pass through and are not added to the paper size.
  for (const Case& c : cases) EXPECT_EQ(NormalisePageGeometry(c.reported), c.expected) << c.name;
  const PageGeometry d = DefaultPageGeometry();
  EXPECT_EQ(d, (PageGeometry{4800, 6120, 600, 600, 0, 0, 5100, 6600}));
}

TEST(PrintBandRules, LargePicturesAreCutIntoBands) {
  struct Case {
    const char* name;
    std::int32_t width, height, y, destHeight;
    std::vector<PrintBand> bands;
  } const cases[] = {
      {"1000 x 1000 is one stretch", 1000, 1000, 50, 700, {{0, 1000, 50, 700}}},
      {"1024 x 1024 is two", 1024, 1024, 0, 2048, {{0, 512, 1024, 1024}, {512, 512, 0, 1024}}},
      // n = 3: rows 0, 333, 666, 1000; destination shares 333, 333, 334 from the bottom.
      {"three uneven bands", 2100, 1000, 10, 1000,
       {{0, 333, 677, 333}, {333, 333, 344, 333}, {666, 334, 10, 334}}},
      {"a wide strip gets one band per row at most", 3000000, 2, 0, 10, {{0, 1, 5, 5}, {1, 1, 0, 5}}},
      {"an empty destination draws nothing", 2000, 2000, 0, 0, {}},
      {"an empty picture draws nothing", 0, 2000, 0, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The band count is width * height / 2^20 + 1, at most one per row: 1024 x 1024 is exactly
    // 2^20 and gives 2, while 3000000 x 2 would give 6 and is held to 2. Rows count from the
    // bottom of the picture, so the first band has the largest top.
    const std::vector<PrintBand> bands = PlanPrintBands(c.width, c.height, c.y, c.destHeight);
    ASSERT_EQ(bands.size(), c.bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
      EXPECT_EQ(bands[i].firstRow, c.bands[i].firstRow) << i;
      EXPECT_EQ(bands[i].rows, c.bands[i].rows) << i;
      EXPECT_EQ(bands[i].top, c.bands[i].top) << i;
      EXPECT_EQ(bands[i].height, c.bands[i].height) << i;
    }
  }
}

TEST(PrintBandRules, BandsCoverThePictureAndTheDestinationExactly) {
  // A 24-megapixel photo onto a page: every row once, the destination without gaps.
  const std::vector<PrintBand> bands = PlanPrintBands(6000, 4000, 123, 3001);
  // 24,000,000 / 1,048,576 rounds down to 22, so 23 bands.
  ASSERT_EQ(bands.size(), 6000u * 4000 / (1 << 20) + 1);
  // Bands are walked upwards from the destination's lower edge, 3124; each must start where the
  // one before ended, which rules out gaps and overlaps.
  std::int32_t row = 0, bottom = 123 + 3001;
  for (const PrintBand& b : bands) {
    EXPECT_EQ(b.firstRow, row);
    EXPECT_EQ(b.top + b.height, bottom);
    // Rows do not divide evenly, so the limit leaves slack above kBandPixels. The product is taken
    // in 64 bits to keep it from overflowing.
    EXPECT_LT(std::int64_t(b.rows) * 6000, 2 * kBandPixels);
    row += b.rows;
    bottom = b.top;
  }
  // The chain above would also hold for a plan that stopped early; these two ends prove that it
  // reaches the last row and the destination's top.
  EXPECT_EQ(row, 4000);
  EXPECT_EQ(bottom, 123);
}

}  // namespace
}  // namespace quill
