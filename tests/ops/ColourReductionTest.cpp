#include "ops/ColourReduction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <tuple>

#include "ConversionFixtures.h"
#include "ReferenceQuantiser.h"
#include "TestSupport.h"

namespace quill {
namespace {

using test::Rgb;

const DitherMode kModes[] = {DitherMode::None, DitherMode::Ordered, DitherMode::Diffusion};

int LevelValue(int k) { return 8 * k + k / 4; }

// A photo-like picture: smooth ramps in all three channels, a disc of another hue and
// grain, so that far more than 256 level cells are occupied.
Image SyntheticPhoto(int width, int height, unsigned seed) {
  std::mt19937 rng(seed);
  return test::MakeRgb(width, height, [&](int x, int y) {
    const int grain = static_cast<int>(rng() % 25) - 12;
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    const int dx = x - width / 3, dy = y - height / 2;
    if (dx * dx + dy * dy < (height / 4) * (height / 4))
      return Rgb{clamp(220 + grain), clamp(120 + x % 40 + grain), clamp(40 + grain)};
    return Rgb{clamp(x * 255 / width + grain), clamp(y * 255 / height + grain),
               clamp((x + y) * 127 / (width + height) + 60 + grain)};
  });
}

std::vector<Rgb> PixelsOf(const Image& image) {
  ImageLock lock(image);
  std::vector<Rgb> pixels;
  for (int y = 0; y < lock.height(); ++y)
    for (int x = 0; x < lock.width(); ++x) pixels.push_back(test::PixelColour(image, x, y));
  return pixels;
}

// The red channel of every output pixel's table colour, rows from the bottom; enough for
// gray fixtures.
std::vector<std::vector<int>> GrayRows(const Image& image) {
  ImageLock lock(image);
  std::vector<std::vector<int>> rows(lock.height());
  for (int y = 0; y < lock.height(); ++y)
    for (int x = 0; x < lock.width(); ++x) rows[y].push_back(test::PixelColour(image, x, y).red);
  return rows;
}

TEST(ReduceTo256Colours, TableHoldsExactColoursInFallingPopulation) {
  test::PlatformFixture platform;
  struct Case {
    const char* what;
    std::vector<Rgb> pixels;  // one row
    std::vector<Rgb> table;
  } const cases[] = {
      // Level 31 expands to 255 and level 0 to 0; the most frequent colour comes first.
      {"red x3, green x2, blue", {{255, 0, 0}, {0, 255, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}},
       {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}},
      // Equal populations keep the order of the initial boxes: red outer, blue inner.
      {"one each", {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}}},
      // Levels 12, 18 and 25 expand to 8k + k/4.
      {"single colour", {{100, 150, 200}, {100, 150, 200}}, {{99, 148, 206}}},
      // Two values of one level cell are one entry.
      {"one cell", {{96, 96, 96}, {103, 103, 103}}, {{99, 99, 99}}},
  };
  for (const Case& c : cases) {
    Image source = test::MakeRgb(static_cast<int>(c.pixels.size()), 1,
                                 [&](int x, int) { return c.pixels[x]; });
    for (DitherMode mode : kModes) {
      Image result = ReduceTo256Colours(source, mode);
      ASSERT_TRUE(result) << c.what;
      EXPECT_EQ(test::ColourTable(result), c.table) << c.what;
      // Colours found map back to themselves whatever the mapping.
      for (std::size_t x = 0; x < c.pixels.size(); ++x) {
        const Rgb& p = c.pixels[x];
        const Rgb expected{LevelValue(p.red >> 3), LevelValue(p.green >> 3), LevelValue(p.blue >> 3)};
        EXPECT_EQ(test::PixelColour(result, static_cast<int>(x), 0), expected) << c.what << " x " << x;
      }
    }
  }
}

TEST(ReduceTo256Colours, HeaderTableAndRowsFollowTheColourCount) {
  test::PlatformFixture platform;
  // 5 occupied cells in a 7 x 3 picture.
  const Rgb colours[] = {{0, 0, 0}, {250, 10, 10}, {10, 250, 10}, {128, 128, 128}, {40, 80, 160}};
  Image source = test::MakeRgb(7, 3, [&](int x, int y) { return colours[(x + y) % 5]; });
  Image result = ReduceTo256Colours(source, DitherMode::None);
  ASSERT_TRUE(result);
  ImageLock out(result);
  const std::uint8_t* h = out.header();
  EXPECT_EQ(ImageKindOf(result), ImageKind::Indexed256);
  EXPECT_EQ(Get32(h + bih::kSize), 40u);
  EXPECT_EQ(out.width(), 7);
  EXPECT_EQ(out.height(), 3);
  EXPECT_EQ(Get16(h + bih::kPlanes), 1);
  EXPECT_EQ(out.bitsPerPixel(), 8);
  EXPECT_EQ(Get32(h + bih::kCompression), 0u);
  EXPECT_EQ(Get32(h + bih::kImageBytes), 3u * 8u);
  EXPECT_EQ(out.coloursUsed(), 5u);
  EXPECT_EQ(Get32(h + bih::kColoursImportant), 0u);
  EXPECT_EQ(out.xResolution(), test::kFixtureXResolution);
  EXPECT_EQ(out.yResolution(), test::kFixtureYResolution);
  // The rows follow the five entries directly, and the block holds them.
  EXPECT_EQ(HeaderBytesOf(result), 40u + 4u * 5u);
  EXPECT_GE(out.blockSize(), HeaderBytesOf(result) + 3u * 8u);
  // Pixel (x, y) is read through the table the writer of the block meant.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) {
      const Rgb c = colours[(x + y) % 5];
      EXPECT_EQ(test::PixelColour(result, x, y),
                (Rgb{LevelValue(c.red >> 3), LevelValue(c.green >> 3), LevelValue(c.blue >> 3)}));
    }
}

TEST(ReduceTo256Colours, PhotoGetsAtMost256DistinctMedianColours) {
  test::PlatformFixture platform;
  Image photo = SyntheticPhoto(160, 120, 7);
  const std::vector<std::uint8_t> before = test::BlockBytes(photo);
  for (DitherMode mode : kModes) {
    Image result = ReduceTo256Colours(photo, mode);
    ASSERT_TRUE(result);
    const std::vector<Rgb> table = test::ColourTable(result);
    // The picture occupies far more than 256 cells, so the box list fills up.
    EXPECT_EQ(table.size(), 256u);
    std::set<std::tuple<int, int, int>> distinct;
    for (const Rgb& c : table) {
      distinct.insert({c.red, c.green, c.blue});
      // Every entry is the expansion of a median level.
      for (int v : {c.red, c.green, c.blue}) EXPECT_EQ(LevelValue(v >> 3), v) << c;
    }
    EXPECT_EQ(distinct.size(), table.size());
    std::set<std::tuple<int, int, int>> used;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) {
        ASSERT_LT(test::PixelIndex(result, x, y), static_cast<int>(table.size()));
        const Rgb c = test::PixelColour(result, x, y);
        used.insert({c.red, c.green, c.blue});
      }
    EXPECT_LE(used.size(), 256u);
  }
  EXPECT_EQ(test::BlockBytes(photo), before);
}

TEST(ReduceTo256Colours, TableIsOrderedByFallingPopulation) {
  test::PlatformFixture platform;
  // Without dithering every pixel takes the entry of its own box, so the pixel count of
  // each entry is its box's population, which must not rise along the table.
  for (unsigned seed : {1u, 2u, 3u}) {
    Image photo = SyntheticPhoto(120, 90, seed);
    Image result = ReduceTo256Colours(photo, DitherMode::None);
    ASSERT_TRUE(result);
    std::vector<int> population(256, 0);
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x) ++population[test::PixelIndex(result, x, y)];
    const std::size_t colours = test::ColourTable(result).size();
    for (std::size_t i = 1; i < colours; ++i)
      EXPECT_GE(population[i - 1], population[i]) << "seed " << seed << " entry " << i;
    for (std::size_t i = 0; i < colours; ++i) EXPECT_GT(population[i], 0) << i;
  }
}

TEST(ReduceTo256Colours, NoDitheringMapsAGradientToFlatBands) {
  test::PlatformFixture platform;
  // A gray ramp 0..255 across 256 columns: 32 level cells of 8 columns each.
  Image ramp = test::MakeRgbGray(256, 4, [](int x, int) { return x; });
  Image result = ReduceTo256Colours(ramp, DitherMode::None);
  ASSERT_TRUE(result);
  EXPECT_EQ(test::ColourTable(result).size(), 32u);
  const auto rows = GrayRows(result);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 256; ++x) ASSERT_EQ(rows[y][x], LevelValue(x / 8)) << x << "," << y;
}

// Gray fixtures for the dithered mappings: the rows under test, then (processed last, so
// it cannot disturb them) a top row holding every level, so that every gray level cell
// has its own entry and the inverse map of a gray value is simply its level's entry.
Image WithEveryLevelOnTop(int width, int testRows, const std::function<int(int x, int y)>& value) {
  return test::MakeRgbGray(width, testRows + 1, [&](int x, int y) {
    return y == testRows ? LevelValue(x % 32) : value(x, y);
  });
}

TEST(ReduceTo256Colours, OrderedDitheringFollowsTheBayerMatrixFromTheBottomRow) {
  test::PlatformFixture platform;
  const int kBayer[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
      {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
      {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
  };
  // Flat 72: level 9, nearest entry 74 (error 2). Offsets -15..16 reach levels 7 to 11;
  // 90 (level 11, offset 16 only) is 18 away, not below 2 + 16, so it falls back to 74.
  // 12 test rows, so counting matrix rows from the top would start on another row.
  const int kFlat = 72, kRows = 12, kWidth = 32;
  Image source = WithEveryLevelOnTop(kWidth, kRows, [&](int, int) { return kFlat; });
  Image result = ReduceTo256Colours(source, DitherMode::Ordered);
  ASSERT_TRUE(result);
  const auto rows = GrayRows(result);
  // The bottom-left pixel takes matrix value 0, offset -15: 57 (level 7).
  EXPECT_EQ(rows[0][0], 57);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int d = (kBayer[y % 8][x % 8] - 31) / 2;
      const int candidate = LevelValue((kFlat + d) >> 3);
      const int expected = std::abs(kFlat - candidate) < 2 + 16 ? candidate : 74;
      ASSERT_EQ(rows[y][x], expected) << "x " << x << " y " << y << " matrix " << kBayer[y % 8][x % 8];
    }
  // The pattern repeats every 8 pixels and rows, and uses the four reachable entries.
  for (int x = 0; x + 8 < kWidth; ++x) EXPECT_EQ(rows[1][x], rows[1][x + 8]);
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(rows[2][x], rows[10][x]);
  std::set<int> values;
  for (int y = 0; y < kRows; ++y) values.insert(rows[y].begin(), rows[y].end());
  EXPECT_EQ(values, (std::set<int>{57, 66, 74, 82}));
}

TEST(ReduceTo256Colours, ErrorDiffusionSpreadsToTheFourNeighbours) {
  test::PlatformFixture platform;
  // Each fixture is gray; rows from the bottom, the first row processed first. A value of
  // 7 (level 0, entry 0) leaves an error of 7; the probed pixel flips to entry 8 (level 1)
  // only when its share of that error is large enough. Level 1 comes from the top row.
  struct Case {
    const char* what;
    std::vector<std::vector<int>> rows;
    int probeX, probeY, expected;
  } const cases[] = {
      // 5 + 7 x 7 / 16 (3) = 8; a weight of 5 would give 7.
      {"left 7/16", {{7, 5}, {8, 8}}, 1, 0, 8},
      {"left 7/16, one short", {{7, 4}, {8, 8}}, 1, 0, 0},
      // Width 1: only the pixel above counts. 6 + 5 x 7 / 16 (2) = 8, 5 + 2 = 7.
      {"above 5/16", {{7}, {6}, {8}}, 0, 1, 8},
      {"above 5/16, one short", {{7}, {5}, {8}}, 0, 1, 0},
      // 7 + 3 x 7 / 16 (1) = 8, 6 + 1 = 7.
      {"above-right 3/16", {{0, 7}, {7, 0}, {8, 8}}, 0, 1, 8},
      {"above-right 3/16, one short", {{0, 7}, {6, 0}, {8, 8}}, 0, 1, 0},
      // Bottom errors 7 and 3; (6 + (5 x 7 + 3 x 3) / 16) = 8, error 0. Then the probe:
      // 7 + (1 x 7 + 5 x 3) / 16 = 7 + 22 / 16 = 8; without the above-left share 15 / 16 = 0.
      {"above-left 1/16", {{7, 0}, {6, 7}, {8, 8}}, 1, 1, 8},
  };
  for (const Case& c : cases) {
    const int width = static_cast<int>(c.rows[0].size());
    Image source = test::MakeRgbGray(width, static_cast<int>(c.rows.size()),
                                     [&](int x, int y) { return c.rows[y][x]; });
    Image result = ReduceTo256Colours(source, DitherMode::Diffusion);
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(GrayRows(result)[c.probeY][c.probeX], c.expected) << c.what;
    // Without diffusion the probe keeps its own level.
    Image plain = ReduceTo256Colours(source, DitherMode::None);
    EXPECT_EQ(GrayRows(plain)[c.probeY][c.probeX], LevelValue(c.rows[c.probeY][c.probeX] >> 3)) << c.what;
  }
}

TEST(ReduceTo256Colours, RejectedDiffusionCandidateResetsTheError) {
  test::PlatformFixture platform;
  // Bottom row 15, 167, 158 over two rows of black (black is entry 0, the most common).
  // 15 leaves error 7; 167 + 3 = 170 lands on the empty level 21, which maps to black,
  // far from 167: rejected, 165 is used and the error is 167 - 165 = 2, not 170 - 165.
  // Then 158 + 7 x 2 / 16 (0) stays on level 19 (156); with the unreset error 5 it would
  // gain 2 and reach level 20 (165).
  Image source = test::MakeRgbGray(3, 3, [](int x, int y) {
    const int bottom[3] = {15, 167, 158};
    return y == 0 ? bottom[x] : 0;
  });
  Image result = ReduceTo256Colours(source, DitherMode::Diffusion);
  ASSERT_TRUE(result);
  EXPECT_EQ(test::ColourTable(result)[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(GrayRows(result)[0], (std::vector<int>{8, 165, 156}));
}

TEST(ReduceTo256Colours, DiffusionLeavesPaletteColoursFlatAndDithersOthers) {
  test::PlatformFixture platform;
  // 66 is entry value of level 8 exactly: no error, no pattern. 79 (level 9, entry 74)
  // carries 5, whose 7/16 lifts the next pixel to level 10 (82): the row alternates.
  for (const auto& [flat, patterned] : {std::pair<int, bool>{66, false}, {79, true}}) {
    Image source = WithEveryLevelOnTop(32, 4, [&](int, int) { return flat; });
    Image diffused = ReduceTo256Colours(source, DitherMode::Diffusion);
    Image plain = ReduceTo256Colours(source, DitherMode::None);
    ASSERT_TRUE(diffused && plain);
    const auto rows = GrayRows(diffused);
    const auto flatRows = GrayRows(plain);
    std::set<int> values(rows[0].begin(), rows[0].end());
    EXPECT_EQ(values.size(), patterned ? 2u : 1u) << flat;
    if (patterned) {
      for (int x = 0; x < 8; ++x) EXPECT_EQ(rows[0][x], x % 2 ? 82 : 74) << x;
    }
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 32; ++x) EXPECT_EQ(flatRows[y][x], LevelValue(flat >> 3));
  }
}

TEST(ReduceTo256Colours, AgreesWithAPlainModelOfTheRules) {
  test::PlatformFixture platform;
  std::mt19937 rng(20240517);
  struct Fixture {
    const char* what;
    Image image;
  };
  std::vector<Fixture> fixtures;
  fixtures.push_back({"photo", SyntheticPhoto(64, 48, 11)});
  fixtures.push_back({"noise", test::MakeRgb(37, 29, [&](int, int) {
                        return Rgb{int(rng() % 256), int(rng() % 256), int(rng() % 256)};
                      })});
  fixtures.push_back({"few colours", test::MakeRgb(23, 17, [&](int, int) {
                        const Rgb c[] = {{10, 20, 30}, {200, 40, 90}, {90, 90, 250}, {255, 255, 255}};
                        return c[rng() % 4];
                      })});
  fixtures.push_back({"narrow noise", test::MakeRgb(1, 40, [&](int, int) {
                        return Rgb{int(rng() % 256), int(rng() % 64), int(rng() % 256)};
                      })});
  fixtures.push_back({"skewed", test::MakeRgb(50, 9, [&](int x, int y) {
                        return Rgb{x * 5, 200 - y * 3, int(rng() % 32) * (x % 3)};
                      })});
  const std::pair<DitherMode, test::ReferenceMode> modes[] = {
      {DitherMode::None, test::ReferenceMode::Nearest},
      {DitherMode::Ordered, test::ReferenceMode::Ordered},
      {DitherMode::Diffusion, test::ReferenceMode::Diffusion},
  };
  for (const Fixture& f : fixtures) {
    ImageLock lock(f.image);
    const int width = lock.width(), height = lock.height();
    const std::vector<Rgb> pixels = PixelsOf(f.image);
    for (const auto& [mode, referenceMode] : modes) {
      const test::ReferenceReduction expected = test::ReferenceReduce(pixels, width, height, referenceMode);
      Image result = ReduceTo256Colours(f.image, mode);
      ASSERT_TRUE(result) << f.what;
      ASSERT_EQ(test::ColourTable(result), expected.table) << f.what;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          ASSERT_EQ(test::PixelIndex(result, x, y), expected.indices[std::size_t(y) * width + x])
              << f.what << " mode " << int(mode) << " at " << x << "," << y;
    }
  }
}

TEST(ReduceTo256Colours, RefusesOtherKindsAndUnknownModes) {
  test::PlatformFixture platform;
  Image gray = test::MakeGray(4, 4, [](int x, int y) { return x * 16 + y; });
  Image indexed = test::MakeIndexed(8, 4, 4, {{1, 2, 3}, {200, 100, 0}}, [](int x, int) { return x % 2; });
  Image nibbles = test::MakeIndexed(4, 4, 4, {{1, 2, 3}, {200, 100, 0}}, [](int x, int) { return x % 2; });
  Image bits = test::MakeIndexed(1, 4, 4, {{0, 0, 0}, {255, 255, 255}}, [](int x, int) { return x % 2; });
  Image deep = Image::Create(4, 4, 16, 0);
  for (const Image* image : {&gray, &indexed, &nibbles, &bits, &deep})
    for (DitherMode mode : kModes) EXPECT_FALSE(ReduceTo256Colours(*image, mode));
  EXPECT_FALSE(ReduceTo256Colours(Image(), DitherMode::None));
  Image rgb = test::MakeRgbGray(4, 4, [](int x, int) { return x * 60; });
  EXPECT_FALSE(ReduceTo256Colours(rgb, static_cast<DitherMode>(0)));
  EXPECT_FALSE(ReduceTo256Colours(rgb, static_cast<DitherMode>(4)));
  EXPECT_TRUE(platform.messages.shown.empty());
}

TEST(ReduceTo256Colours, OutOfMemoryAtEachAllocationLeavesNothingBehind) {
  test::PlatformFixture platform;
  Image photo = SyntheticPhoto(40, 30, 5);
  const std::vector<std::uint8_t> before = test::BlockBytes(photo);
  for (DitherMode mode : kModes) {
    for (int failAt = 1;; ++failAt) {
      platform.messages.shown.clear();
      platform.blocks.failAt = platform.blocks.allocations + failAt;
      const int live = platform.blocks.live;
      Image result = ReduceTo256Colours(photo, mode);
      platform.blocks.failAt = 0;
      if (result) {
        // Result, histogram and, for diffusion, the error row.
        EXPECT_EQ(failAt, mode == DitherMode::Diffusion ? 4 : 3) << int(mode);
        EXPECT_TRUE(platform.messages.shown.empty());
        break;
      }
      EXPECT_EQ(platform.blocks.live, live) << "leak at allocation " << failAt;
      ASSERT_EQ(platform.messages.shown.size(), 1u);
      EXPECT_EQ(platform.messages.shown[0].text, "There is not enough memory.");
      ASSERT_LT(failAt, 10);
    }
  }
  EXPECT_EQ(test::BlockBytes(photo), before);
}

TEST(ReduceTo256Colours, EscDuringCountingOrMappingStopsAtOnce) {
  test::PlatformFixture platform;
  const int kHeight = 12;
  Image photo = SyntheticPhoto(20, kHeight, 9);
  const std::vector<std::uint8_t> before = test::BlockBytes(photo);
  // One poll per counted row, then one per mapped row.
  platform.keys.polls = 0;
  ASSERT_TRUE(ReduceTo256Colours(photo, DitherMode::Diffusion));
  EXPECT_EQ(platform.keys.polls, 2 * kHeight);
  for (DitherMode mode : kModes) {
    for (int escapeAt : {1, kHeight / 2, kHeight, kHeight + 1, 2 * kHeight}) {
      platform.keys.polls = 0;
      platform.keys.escapeAfter = escapeAt;
      const int live = platform.blocks.live;
      Image result = ReduceTo256Colours(photo, mode);
      EXPECT_FALSE(result) << escapeAt;
      EXPECT_EQ(platform.keys.polls, escapeAt) << "kept polling after Esc";
      EXPECT_EQ(platform.blocks.live, live);
    }
  }
  platform.keys.escapeAfter = 0;
  EXPECT_TRUE(platform.messages.shown.empty());
  EXPECT_EQ(test::BlockBytes(photo), before);
}

}  // namespace
}  // namespace quill
