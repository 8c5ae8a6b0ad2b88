/*
 * Checks the conversions between pixel kinds against expectations worked out here, independently
 * of the tested code. One table builds a source of each kind; another gives each conversion its
 * accepted kinds, result format and pixel check. The KindSweep tests combine the two for results,
 * failing allocations and Esc. The tests after them pin down exact numbers for luminance, palettes
 * and error diffusion, then the command lookup and headers that claim too much. Tests that make
 * Images first create a PlatformFixture, which counts blocks and key polls and records messages.
 */
#include "ops/KindConversion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ConversionFixtures.h"
#include "TestSupport.h"
#include "ops/ColourReduction.h"
#include "ops/Luminance.h"
#include "shell/CommandIds.h"

namespace quill {
namespace {

using test::Rgb;

// Each channel is weighted and rounded separately before adding, which can differ from rounding
// the sum. (200, 30, 90) gives 60 + 18 + 10 = 88. The weights add up to 255, so white stays 255.
int Gray(const Rgb& c) {
  return (76 * c.red + 127) / 255 + (150 * c.green + 127) / 255 + (29 * c.blue + 127) / 255;
}

// Three ramps one after the other: red rises up to k = 85, green up to 170, blue up to 255. For k
// = 100 the values 300, 45 and -210 are clamped to (255, 45, 0).
Rgb Heat(int k) {
  auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return {clamp(3 * k), clamp(3 * k - 255), clamp(3 * k - 510)};
}

// The order matters because pixels store positions in this table. Entries 9 to 15 are 8 plus 1 for
// red, 2 for green and 4 for blue at full intensity, so yellow is 11; black is entry 0.
const std::vector<Rgb> kFixed16 = {
    {0, 0, 0},       {128, 0, 0}, {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Colours around the black-and-white threshold and the channel weights.
const std::vector<Rgb> kColours = {
    {0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {127, 127, 127}, {255, 0, 0},
    {0, 255, 0},     {0, 0, 255},     {1, 1, 1},       {200, 30, 90},   {12, 250, 130},
    {90, 90, 255},   {255, 255, 0},   {0, 128, 255},   {70, 60, 50},    {130, 140, 150},
    {250, 128, 4}};

// In 4 bits a row of 11 pixels ends in half a byte, and in 1 bit it leaves 5 spare bits, so both
// packings have something to clear.
constexpr int kWidth = 11, kHeight = 3;  // odd, and over one byte of 1-bit pixels
// Stays within 0 to 15, the range of kColours. The first two rows already use each of the sixteen
// colours.
int ColourNumber(int x, int y) { return (x * 3 + y * 5) % 16; }

// Holds a function instead of a finished Image because the table is built at program start, before
// a test has created its PlatformFixture.
struct SourceKind {
  const char* name;
  ImageKind kind;
  std::function<Image()> make;
};

// The last row is 16-bit, which ImageKindOf reports as None. No conversion accepts it, so it tests
// the refusals.
const SourceKind kSourceKinds[] = {
    {"Gray8", ImageKind::Gray8,
     [] { return test::MakeGray(kWidth, kHeight, [](int x, int y) { return (x * 37 + y * 91) % 256; }); }},
    {"Rgb24", ImageKind::Rgb24,
     [] { return test::MakeRgb(kWidth, kHeight, [](int x, int y) { return kColours[ColourNumber(x, y)]; }); }},
    {"Indexed256", ImageKind::Indexed256,
     [] { return test::MakeIndexed(8, kWidth, kHeight, kColours, ColourNumber); }},
    {"Indexed16", ImageKind::Indexed16,
     [] { return test::MakeIndexed(4, kWidth, kHeight, kColours, ColourNumber); }},
    // Any two-colour table is black and white.
    {"BlackWhite1", ImageKind::BlackWhite1,
     [] { return test::MakeIndexed(1, kWidth, kHeight, {{250, 0, 10}, {10, 0, 250}},
                                   [](int x, int y) { return (x + y) % 3 == 0; }); }},
    {"None (16-bit)", ImageKind::None, [] { return Image::Create(kWidth, kHeight, 16, 0); }},
};

// One row per conversion. The sweep reads its expectations from here, so a newly accepted kind has
// to be added to accepts, or its result is taken for an error.
struct Conversion {
  const char* name;
  Image (*run)(const Image&);
  std::vector<ImageKind> accepts;
  ImageKind result;
  // colours is the table size the header must state, 0 for 24 bits.
  int bits, colours;
  // Checks the pixel (x, y) of a result against its source.
  std::function<void(const Image& source, const Image& result, int x, int y)> pixel;
};

// The list is a static inside the function, so it is built on first use and then shared by the
// tests.
const std::vector<Conversion>& Conversions() {
  static const std::vector<Conversion> conversions = {
      {"ConvertToRgb24", ConvertToRgb24,
       {ImageKind::Gray8, ImageKind::Indexed256, ImageKind::Indexed16, ImageKind::BlackWhite1},
       ImageKind::Rgb24, 24, 0,
       [](const Image& s, const Image& r, int x, int y) {
         // PixelColour looks indices up in the table, so the same comparison serves gray and
         // palette sources.
         EXPECT_EQ(test::PixelColour(r, x, y), test::PixelColour(s, x, y));
       }},
      {"ConvertToGray", ConvertToGray,
       {ImageKind::Rgb24, ImageKind::Gray8, ImageKind::Indexed256, ImageKind::Indexed16, ImageKind::BlackWhite1},
       ImageKind::Gray8, 8, 256,
       [](const Image& s, const Image& r, int x, int y) {
         EXPECT_EQ(test::PixelIndex(r, x, y), Gray(test::PixelColour(s, x, y)));
       }},
      {"ConvertToBlackWhite", ConvertToBlackWhite,
       {ImageKind::Rgb24, ImageKind::Gray8, ImageKind::Indexed256, ImageKind::Indexed16},
       ImageKind::BlackWhite1, 1, 2,
       [](const Image& s, const Image& r, int x, int y) {
         // 128 is the first value that turns white. The threshold applies to the weighted gray, so
         // pure green (150) becomes white and pure red (76) black.
         EXPECT_EQ(test::PixelIndex(r, x, y), Gray(test::PixelColour(s, x, y)) >= 128 ? 1 : 0);
       }},
      {"ConvertGrayToIndexed", ConvertGrayToIndexed, {ImageKind::Gray8, ImageKind::Indexed256},
       ImageKind::Indexed256, 8, 256,
       [](const Image& s, const Image& r, int x, int y) {
         // Compares indices, not colours: the bytes stay and only the table above them changes.
         EXPECT_EQ(test::PixelIndex(r, x, y), test::PixelIndex(s, x, y));
       }},
      {"ConvertTo16Colours", ConvertTo16Colours,
       {ImageKind::Rgb24, ImageKind::Gray8, ImageKind::Indexed256}, ImageKind::Indexed16, 4, 16,
       [](const Image&, const Image& r, int x, int y) {
         // Each channel is either off or at full intensity, so the darker entries 1 to 8 of the
         // table cannot occur.
         const int i = test::PixelIndex(r, x, y);
         EXPECT_TRUE(i == 0 || (i >= 9 && i <= 15)) << i;
       }},
  };
  return conversions;
}

bool Accepts(const Conversion& c, ImageKind kind) {
  for (ImageKind k : c.accepts)
    if (k == kind) return true;
  return false;
}

// Chosen by name, so renaming a conversion in the list means changing it here too. ConvertToRgb24
// matches no branch and gets the empty table a 24-bit result should have.
std::vector<Rgb> ExpectedTable(const Conversion& c) {
  std::vector<Rgb> table;
  // A std::string, so that == compares the text and not two pointers.
  const std::string name = c.name;
  if (name == "ConvertToGray")
    for (int i = 0; i < 256; ++i) table.push_back({i, i, i});
  if (name == "ConvertToBlackWhite") table = {{0, 0, 0}, {255, 255, 255}};
  if (name == "ConvertGrayToIndexed")
    for (int k = 0; k < 256; ++k) table.push_back(Heat(k));
  if (name == "ConvertTo16Colours") table = kFixed16;
  return table;
}

// Holds no platform of its own; each test creates one as its first local, before it makes the
// source.
class KindSweep : public testing::TestWithParam<SourceKind> {};

TEST_P(KindSweep, EveryConversionAcceptsItsKindsAndLeavesTheSource) {
  test::PlatformFixture platform;
  const SourceKind& kind = GetParam();
  Image source = kind.make();
  // Guards the sweep itself: if the source were classified differently, the accept checks below
  // would test the wrong thing.
  ASSERT_EQ(ImageKindOf(source), kind.kind);
  // Important colours are kept as read.
  { ImageLock lock(source); Put32(lock.header() + bih::kColoursImportant, 3); }
  // Taken after the header has been changed above, so it is the state the conversions must leave
  // untouched.
  const std::vector<std::uint8_t> before = test::BlockBytes(source);
  for (const Conversion& c : Conversions()) {
    SCOPED_TRACE(std::string(c.name) + " of " + kind.name);
    Image result = c.run(source);
    EXPECT_EQ(test::BlockBytes(source), before);
    // A refused kind must give an empty Image. The check on the source comes earlier, so it covers
    // refusals too.
    if (!Accepts(c, kind.kind)) {
      EXPECT_FALSE(result);
      continue;
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(ImageKindOf(result), c.result);
    ImageLock out(result);
    const std::uint8_t* h = out.header();
    EXPECT_EQ(Get32(h + bih::kSize), 40u);
    EXPECT_EQ(out.width(), kWidth);
    EXPECT_EQ(out.height(), kHeight);
    EXPECT_EQ(out.bitsPerPixel(), c.bits);
    EXPECT_EQ(out.coloursUsed(), static_cast<std::uint32_t>(c.colours));
    // Counts padded rows: at 4 bits a row needs 6 bytes, is padded to 8, and three rows make 24.
    EXPECT_EQ(Get32(h + bih::kImageBytes), RowStride(c.bits, kWidth) * kHeight);
    EXPECT_EQ(Get32(h + bih::kCompression), 0u);
    EXPECT_EQ(Get32(h + bih::kColoursImportant), 3u);
    EXPECT_EQ(out.xResolution(), test::kFixtureXResolution);
    EXPECT_EQ(out.yResolution(), test::kFixtureYResolution);
    // At least, not exactly: a block may be larger than the bytes that were asked for.
    EXPECT_GE(out.blockSize(), out.headerBytes() + std::size_t(out.stride()) * kHeight);
    EXPECT_EQ(test::ColourTable(result), ExpectedTable(c));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) c.pixel(source, result, x, y);
      // Bits beyond the last pixel and the row padding stay 0.
      const std::uint8_t* row = out.rowFromBottom(y);
      const std::uint32_t used = (std::uint32_t(c.bits) * kWidth + 7) / 8;
      // Applies to 1 and 4 bits only. Eleven 1-bit pixels use 3 bits of the second byte, so the
      // mask is 0xFF >> 3 = 0x1F; at 4 bits it is 0x0F.
      if (c.bits * kWidth % 8) {
        EXPECT_EQ(row[used - 1] & (0xFF >> (c.bits * kWidth % 8)), 0) << "row " << y;
      }
      for (std::uint32_t i = used; i < out.stride(); ++i) EXPECT_EQ(row[i], 0) << "row " << y;
    }
  }
  // Refusing a kind is silent; no message may appear in the sweep.
  EXPECT_TRUE(platform.messages.shown.empty());
}

// Fails the first allocation of a conversion, then the second, and so on, until a run succeeds. By
// then each allocation it makes has failed once.
TEST_P(KindSweep, OutOfMemoryAtEachAllocationReturnsNothing) {
  test::PlatformFixture platform;
  Image source = GetParam().make();
  const std::vector<std::uint8_t> before = test::BlockBytes(source);
  for (const Conversion& c : Conversions()) {
    if (!Accepts(c, GetParam().kind)) continue;
    SCOPED_TRACE(std::string(c.name) + " of " + GetParam().name);
    for (int failAt = 1;; ++failAt) {
      platform.messages.shown.clear();
      // Counted just before the run, so the difference afterwards belongs to this conversion
      // alone.
      const int live = platform.blocks.live;
      platform.blocks.failAt = platform.blocks.allocations + failAt;
      Image result = c.run(source);
      platform.blocks.failAt = 0;
      // Success means the conversion needed fewer than failAt allocations, so there is nothing
      // left to fail.
      if (result) break;
      EXPECT_EQ(platform.blocks.live, live) << "leak at allocation " << failAt;
      ASSERT_EQ(platform.messages.shown.size(), 1u);
      EXPECT_EQ(platform.messages.shown[0].text, "There is not enough memory.");
      // Ends the loop if a conversion keeps returning nothing for some other reason. Without it
      // failAt would grow forever.
      ASSERT_LT(failAt, 5);
    }
  }
  EXPECT_EQ(test::BlockBytes(source), before);
}

TEST_P(KindSweep, EscStopsTheRowLoop) {
  test::PlatformFixture platform;
  Image source = GetParam().make();
  const std::vector<std::uint8_t> before = test::BlockBytes(source);
  for (const Conversion& c : Conversions()) {
    if (!Accepts(c, GetParam().kind)) continue;
    SCOPED_TRACE(std::string(c.name) + " of " + GetParam().name);
    // The first run goes through undisturbed and counts the polls, which proves that the Esc
    // positions tried below cover each row.
    platform.keys.polls = 0;
    platform.keys.escapeAfter = 0;
    ASSERT_TRUE(c.run(source));
    EXPECT_EQ(platform.keys.polls, kHeight) << "one poll per row";
    for (int escapeAt = 1; escapeAt <= kHeight; ++escapeAt) {
      platform.keys.polls = 0;
      platform.keys.escapeAfter = escapeAt;
      const int live = platform.blocks.live;
      EXPECT_FALSE(c.run(source));
      // The count equals the poll that reported Esc, so the conversion stopped there and did not
      // ask again.
      EXPECT_EQ(platform.keys.polls, escapeAt);
      // The result block was already allocated when the row loop stopped, so it has to be released
      // on this way out too.
      EXPECT_EQ(platform.blocks.live, live);
    }
  }
  EXPECT_TRUE(platform.messages.shown.empty());
  EXPECT_EQ(test::BlockBytes(source), before);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, KindSweep, testing::ValuesIn(kSourceKinds),
                         [](const testing::TestParamInfo<SourceKind>& info) {
                           std::string name = info.param.name;
                           // Test names may not contain spaces or brackets, so "None (16-bit)" is
                           // cut to "None". Where there is no space, find returns npos and substr
                           // keeps the whole name.
                           return name.substr(0, name.find(' '));
                         });

TEST(Luminance, GrayValuesOfTheTablesEdgeColours) {
  struct Case { Rgb colour; int gray; } const cases[] = {
      {{128, 128, 128}, 128},  // 38 + 75 + 15: white in black and white
      {{127, 127, 127}, 127},  // black in black and white
      {{255, 0, 0}, 76}, {{0, 255, 0}, 150}, {{0, 0, 255}, 29},
      {{255, 255, 255}, 255}, {{1, 1, 1}, 1}, {{0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Both the tested function and this file's Gray are held to the same numbers, so the sweep can
    // use Gray as its reference.
    EXPECT_EQ(GrayValue(c.colour.red, c.colour.green, c.colour.blue), c.gray) << c.colour;
    EXPECT_EQ(Gray(c.colour), c.gray) << c.colour;
  }
  // Truncating division: (150 + 127) / 255 is 1, (76 + 127) / 255 is 0.
  EXPECT_EQ(Luminance().green[1], 1);
  // The smallest blue value that counts is 5: (29 x 4 + 127) / 255 is 0, while (29 x 5 + 127) /
  // 255 is 1.
  EXPECT_EQ(Luminance().red[1], 0);
  EXPECT_EQ(Luminance().blue[4], 0);
  EXPECT_EQ(Luminance().blue[5], 1);
  // The three parts of equal channels must not exceed 255, or the sum would no longer fit an 8-bit
  // gray value.
  for (int v = 0; v < 256; ++v)
    EXPECT_LE(Luminance().red[v] + Luminance().green[v] + Luminance().blue[v], 255);
}

// Each Image uses an index that its short table does not have: 9 with four entries, and 200 with
// two. Looking it up without a check would take bytes behind the table for a colour.
TEST(ConvertToRgb24, IndicesBeyondTheTableReadAsBlack) {
  test::PlatformFixture platform;
  // A 4-bit Image with four entries and an 8-bit one with two, both using higher indices.
  Image nibbles = test::MakeIndexed(4, 3, 1, {{10, 20, 30}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
                                    [](int x, int) { return x == 1 ? 9 : 0; });
  Image bytes = test::MakeIndexed(8, 3, 1, {{10, 20, 30}, {1, 2, 3}},
                                  [](int x, int) { return x == 2 ? 200 : 1; });
  Image a = ConvertToRgb24(nibbles), b = ConvertToRgb24(bytes);
  ASSERT_TRUE(a && b);
  // The valid pixels beside the bad ones keep their table colours, so one bad index does not spoil
  // the row.
  EXPECT_EQ(test::PixelColour(a, 0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(test::PixelColour(a, 1, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(test::PixelColour(b, 1, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(test::PixelColour(b, 2, 0), (Rgb{0, 0, 0}));
}

TEST(ConvertGrayToIndexed, KeepsThePixelBytesUnderTheHeatTable) {
  test::PlatformFixture platform;
  // The largest value is 6 x 40 + 1 = 241, which still fits the byte.
  Image gray = test::MakeGray(7, 2, [](int x, int y) { return x * 40 + y; });
  // An Indexed256 source with three entries: its rows start elsewhere in the block.
  Image indexed = test::MakeIndexed(8, 7, 2, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
                                    [](int x, int y) { return x * 40 + y; });
  // Both sources hold the same indices under tables of 256 and 3 entries, so the pixel rows must
  // be found from each source's own table size.
  for (const Image* source : {&gray, &indexed}) {
    Image result = ConvertGrayToIndexed(*source);
    ASSERT_TRUE(result);
    const std::vector<Rgb> table = test::ColourTable(result);
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(table[85], (Rgb{255, 0, 0}));
    EXPECT_EQ(table[100], (Rgb{255, 45, 0}));
    EXPECT_EQ(table[170], (Rgb{255, 255, 0}));
    EXPECT_EQ(table[200], (Rgb{255, 255, 90}));
    EXPECT_EQ(table[255], (Rgb{255, 255, 255}));
    // Most of these indices lie beyond the three entries of the second source. They are copied as
    // bytes without being looked up, so they survive.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 7; ++x) EXPECT_EQ(test::PixelIndex(result, x, y), x * 40 + y);
  }
}

// Returns the indices row by row with the bottom row first, the same order in which the diffusion
// works through the picture.
std::vector<std::vector<int>> Indices(const Image& image) {
  ImageLock lock(image);
  std::vector<std::vector<int>> rows(lock.height());
  for (int y = 0; y < lock.height(); ++y)
    for (int x = 0; x < lock.width(); ++x) rows[y].push_back(test::PixelIndex(image, x, y));
  return rows;
}

TEST(ConvertTo16Colours, MidGrayAlternatesInTheFirstRow) {
  test::PlatformFixture platform;
  // The whole error of -127 passes to the next pixel: 128 on, 1 off, 129 on, ...
  Image mid = test::MakeRgbGray(9, 6, [](int, int) { return 128; });
  Image result = ConvertTo16Colours(mid);
  ASSERT_TRUE(result);
  const auto rows = Indices(result);
  // 128 is on and leaves 128 - 255 = -127. The next pixel becomes 1, is off and passes 1 on, so
  // the third is 129 and on again.
  EXPECT_EQ(rows[0], (std::vector<int>{15, 0, 15, 0, 15, 0, 15, 0, 15}));
  int white = 0;
  for (const auto& row : rows)
    for (int i : row) {
      EXPECT_TRUE(i == 0 || i == 15) << i;
      white += i == 15;
    }
  // The picture has 54 pixels. The later rows split their errors, so the exact number may stray a
  // little from half.
  EXPECT_NEAR(white, 27, 3);  // half the pixels
  // A palette source uses its table colour: the same picture from an Indexed256 image.
  Image indexed = test::MakeIndexed(8, 9, 6, {{0, 0, 0}, {128, 128, 128}}, [](int, int) { return 1; });
  Image fromTable = ConvertTo16Colours(indexed);
  ASSERT_TRUE(fromTable);
  EXPECT_EQ(Indices(fromTable), rows);
}

// The cases fix how errors are shared and rounded. In a later row the first column takes 5/8 of
// the error directly below and 3/8 of the one beside that. The other columns take 7/16 from the
// left and 5/16 from below.
TEST(ConvertTo16Colours, DiffusionRulesPerRowAndColumn) {
  test::PlatformFixture platform;
  struct Case {
    const char* what;
    // Indexed as rows[y][x], with rows of equal length; the width is taken from the first one.
    std::vector<std::vector<int>> rows;  // gray values, bottom row first
    std::vector<std::vector<int>> expected;
  } const cases[] = {
      // First column of a later row: round((5 x 4) / 8) = round(2.5) = 3, so 125 + 3 = 128
      // is on; truncating or rounding halves to even would leave it off.
      {"first column, half up", {{4}, {125}}, {{0}, {15}}},
      // 251 leaves -4: round(-2.5) = -3 away from zero, 130 - 3 = 127 is off.
      {"first column, half down", {{251}, {130}}, {{15}, {0}}},
      // Errors 0, 8 below; 13 + round(3 x 8 / 8) = 16, off with error 16; then
      // 118 + round((7 x 16 + 5 x 8) / 16) = 118 + round(9.5) = 128, on.
      {"other columns, half up", {{0, 8}, {13, 118}}, {{0, 0}, {0, 15}}},
      // The first row passes the whole error on: 100 off (100), 40 + 100 = 140 on (-115),
      // 200 - 115 = 85 off.
      {"first row, whole error", {{100, 40, 200}}, {{0, 15, 0}}},
  };
  for (const Case& c : cases) {
    Image source = test::MakeRgbGray(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()),
                                     [&](int x, int y) { return c.rows[y][x]; });
    Image result = ConvertTo16Colours(source);
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(Indices(result), c.expected) << c.what;
  }
}

TEST(ConvertTo16Colours, ChannelsDiffuseSeparately) {
  test::PlatformFixture platform;
  // Full-intensity colours carry no error and map to their own entries.
  const std::pair<Rgb, int> pure[] = {
      {{0, 0, 0}, 0},       {{255, 0, 0}, 9},    {{0, 255, 0}, 10},   {{255, 255, 0}, 11},
      {{0, 0, 255}, 12},    {{255, 0, 255}, 13}, {{0, 255, 255}, 14}, {{255, 255, 255}, 15}};
  for (const auto& [colour, index] : pure) {
    // 5 by 3 pixels reach each diffusion rule: the first row, the first column of a later row, and
    // the columns after it.
    Image source = test::MakeRgb(5, 3, [&](int, int) { return colour; });
    Image result = ConvertTo16Colours(source);
    ASSERT_TRUE(result);
    for (const auto& row : Indices(result))
      for (int i : row) EXPECT_EQ(i, index) << colour;
  }
  // Red at mid level alternates while green stays on and blue off: yellow, green, ...
  Image source = test::MakeRgb(4, 1, [](int, int) { return Rgb{128, 255, 0}; });
  Image result = ConvertTo16Colours(source);
  ASSERT_TRUE(result);
  // Red alone goes on, off, on, off. With green on, that switches between 8 + 1 + 2 = 11 and 8 + 2
  // = 10.
  EXPECT_EQ(Indices(result)[0], (std::vector<int>{11, 10, 11, 10}));
}

TEST(ConversionAccepts, FollowsTheCommandTable) {
  // The order must match the columns of accepts below, as both are read with the same k.
  const ImageKind kinds[] = {ImageKind::None, ImageKind::Gray8, ImageKind::Rgb24,
                             ImageKind::Indexed256, ImageKind::Indexed16, ImageKind::BlackWhite1};
  struct Case {
    // The last two rows are numbers that name no conversion here, and they are refused for each
    // kind.
    int command;
    bool accepts[6];  // None, Gray8, Rgb24, Indexed256, Indexed16, BlackWhite1
  } const cases[] = {
      {CMD_TO_BLACK_WHITE, {false, true, true, true, true, false}},
      {CMD_TO_GRAY, {false, false, true, true, true, true}},
      {CMD_TO_16_COLOURS, {false, true, true, true, false, false}},
      {CMD_TO_256_COLOURS, {false, true, true, false, false, false}},
      {CMD_TO_RGB, {false, true, false, true, true, true}},
      {CMD_BRIGHTNESS, {false, false, false, false, false, false}},
      {355, {false, false, false, false, false, false}},
  };
  for (const Case& c : cases)
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(ConversionAccepts(c.command, kinds[k]), c.accepts[k]) << c.command << " kind " << k;
}

TEST(ConvertForCommand, RunsTheCommandsOperation) {
  test::PlatformFixture platform;
  Image gray = test::MakeGray(6, 4, [](int x, int y) { return x * 40 + y; });
  Image rgb = test::MakeRgb(6, 4, [](int x, int y) { return kColours[(x + y * 6) % 16]; });
  // Already black and white, so it serves both as a refused source and as the one that
  // ConvertToRgb24 accepts.
  Image bw = test::MakeIndexed(1, 6, 4, {{0, 0, 0}, {255, 255, 255}}, [](int x, int) { return x % 2; });
  struct Case {
    int command;
    const Image* source;
    // A nullptr leaves the std::function empty, and the loop tests for that before calling it.
    std::function<Image(const Image&)> same;  // empty: refused
  } const cases[] = {
      {CMD_TO_BLACK_WHITE, &rgb, ConvertToBlackWhite},
      {CMD_TO_BLACK_WHITE, &bw, nullptr},
      {CMD_TO_GRAY, &rgb, ConvertToGray},
      {CMD_TO_GRAY, &gray, nullptr},  // already gray, though ConvertToGray would accept it
      {CMD_TO_16_COLOURS, &gray, ConvertTo16Colours},
      {CMD_TO_16_COLOURS, &bw, nullptr},
      {CMD_TO_256_COLOURS, &gray, ConvertGrayToIndexed},
      {CMD_TO_256_COLOURS, &rgb, [](const Image& s) { return ReduceTo256Colours(s, DitherMode::Ordered); }},
      {CMD_TO_256_COLOURS, &bw, nullptr},
      {CMD_TO_RGB, &bw, ConvertToRgb24},
      {CMD_TO_RGB, &rgb, nullptr},
  };
  for (const Case& c : cases) {
    Image result = ConvertForCommand(c.command, *c.source);
    if (!c.same) {
      EXPECT_FALSE(result) << c.command;
      continue;
    }
    ASSERT_TRUE(result) << c.command;
    // Comparing whole blocks shows that the command adds nothing of its own: header, table, pixels
    // and padding equal those of the direct call.
    EXPECT_EQ(test::BlockBytes(result), test::BlockBytes(c.same(*c.source))) << c.command;
  }
  // An empty Image has no kind to convert from, so the command gives nothing.
  EXPECT_FALSE(ConvertForCommand(CMD_TO_RGB, Image()));
}

TEST(KindConversion, RefusesBlocksShorterThanTheirHeaderClaims) {
  test::PlatformFixture platform;
  // Colours used far beyond the table moves the claimed rows past the end of the block.
  Image lying = test::MakeIndexed(8, 4, 4, {{1, 2, 3}, {4, 5, 6}}, [](int x, int) { return x % 2; });
  { ImageLock lock(lying); Put32(lock.header() + bih::kColoursUsed, 5000); }
  // A claimed full table of 256 entries in a block made for two: classifying it as gray
  // or not would already read past the block.
  Image shortTable = test::MakeIndexed(8, 4, 4, {{0, 0, 0}, {1, 1, 1}}, [](int x, int) { return x % 2; });
  { ImageLock lock(shortTable); Put32(lock.header() + bih::kColoursUsed, 256); }
  // The block has room for 4 rows of 12 bytes, while the header now claims 100000 of them.
  Image huge = test::MakeRgb(4, 4, [](int, int) { return Rgb{1, 2, 3}; });
  { ImageLock lock(huge); Put32(lock.header() + bih::kHeight, 100000); }
  // Each of these headers is well formed in itself; only a comparison with the real block size
  // reveals the mismatch. That check must come before the table or the pixels are read.
  for (const Image* source : {&lying, &shortTable, &huge}) {
    for (const Conversion& c : Conversions()) EXPECT_FALSE(c.run(*source)) << c.name;
    EXPECT_FALSE(ReduceTo256Colours(*source, DitherMode::None));
    // Goes through the whole range of numbers from the first to the last conversion command, so
    // the refusal does not depend on which one is chosen.
    for (int command = CMD_TO_BLACK_WHITE; command <= CMD_TO_RGB; ++command)
      EXPECT_FALSE(ConvertForCommand(command, *source)) << command;
  }
  // Refusing such a block must not look like a lack of memory to the user.
  EXPECT_TRUE(platform.messages.shown.empty());
}

}  // namespace
}  // namespace quill
