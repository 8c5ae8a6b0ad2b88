// "lblspec.ini": families, paper keys, label lines good and broken, and the full-page
// sheet whenever nothing usable is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/LabelFile.h"
#include "layout/PageLayout.h"

namespace quill {
namespace {

// Turns label definitions from an INI text into sheets in printer pixels and then into page cells.
// ParseProfileText splits the text first; families and sheets are looked up in its result, the
// sheets in a section named by family prefix and paper key. Unusable lines are dropped one by one,
// and a list left empty gets a fallback entry, so there is at least one family and one sheet. The
// letter page shared by several tests has a printable area of 4800 x 6120 at (150, 240) on paper
// of 5100 x 6600.
const PageGeometry kLetter600{4800, 6120, 600, 600, 150, 240, 5100, 6600};

// Joins prefix and name so that a whole family list, order included, can be compared in one step.
std::vector<std::string> Prefixes(const std::vector<LabelFamily>& fs) {
  std::vector<std::string> out;
  for (const LabelFamily& f : fs) out.push_back(f.prefix + "=" + f.name);
  return out;
}

TEST(LabelFile, ProfileTextFollowsTheProfileServices) {
  const ProfileText t = ParseProfileText(
      "key=before any section\r\n"
      "; comment\r\n"
      "[ One ]\r\n"
      "  a = 1 \r\n"
      "b\r\n"
      "=no key\r\n"
      "c=\"quoted\"\r\n"
      "[broken\n"
      "d=4\n"
      "[one]\n"
      "e=5\r");
  ASSERT_EQ(t.sections.size(), 3u);
  // The lookup ignores case, and the blanks inside the brackets are not part of the name.
  const ProfileSection* one = t.find("ONE");
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(one->lines.size(), 3u) << "a key without '=' counts, an empty key does not";
  EXPECT_EQ(one->lines[0].key, "a");
  EXPECT_EQ(one->lines[0].value, "1");
  EXPECT_EQ(one->lines[1].key, "b");
  EXPECT_EQ(one->lines[1].value, "");
  // A pair of quotes around the value is taken off.
  EXPECT_EQ(one->lines[2].value, "quoted");
  // The line under the broken header went to no section, the second [one] is not read.
  EXPECT_EQ(t.find("broken"), nullptr);
  EXPECT_EQ(t.find(""), nullptr);
}

TEST(LabelFile, PaperKeyRoundsTheSizeIn600thsToTwenty) {
  // Each axis is converted with its own resolution and rounded to the nearest 20, so slightly
  // different sizes of one paper share a key: 3508 * 600 / 300 = 7016 and 4209 * 600 / 360 = 7015
  // both give 7020.
  struct Case {
    const char* name;
    PageGeometry page;
    const char* key;
  } const cases[] = {
      {"letter at 600 dpi", kLetter600, "5100_6600"},
      {"letter at 300 dpi", {2400, 3060, 300, 300, 75, 120, 2550, 3300}, "5100_6600"},
      {"A4 at 300 dpi", {2400, 3400, 300, 300, 60, 50, 2480, 3508}, "4960_7020"},
      {"A4 at 360 dpi", {2900, 4100, 360, 360, 0, 0, 2976, 4209}, "4960_7020"},
      {"A4 at 720 by 360 dpi", {5800, 4100, 720, 360, 0, 0, 5953, 4209}, "4960_7020"},
      {"resolution 0 counts as 1", {100, 100, 0, 0, 0, 0, 10, 10}, "6000_6000"},
  };
  for (const Case& c : cases) EXPECT_EQ(PaperKey(c.page), c.key) << c.name;
  EXPECT_EQ(LabelSectionName("ADDR", kLetter600), "ADDR5100_6600");
}

TEST(LabelFile, FamiliesKeepFileOrderWithinTheirLimits) {
  std::string many = "[LABELPREFIX]\n";
  for (int i = 0; i < 25; ++i) many += "F" + std::to_string(i) + "=Family " + std::to_string(i) + "\n";
  // An overlong name can be cut because it does not take part in finding the sheets, while the
  // prefix is part of their section name.
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> families;
  } const cases[] = {
      {"no file", "", {"AV=None"}},
      {"no family section", "[ADDR5100_6600]\nx=1,2,3,4,5,6,7,8\n", {"AV=None"}},
      {"an empty family section", "[LABELPREFIX]\n[X]\n", {"AV=None"}},
      {"in file order", "[LABELPREFIX]\nSHIP=Shipping\nADDR=Address\n", {"SHIP=Shipping", "ADDR=Address"}},
      // A 10-character prefix would be cut to another family's name: it is left out.
      {"prefix longer than 9", "[LABELPREFIX]\nABCDEFGHIJ=Too long\nABCDEFGHI=Nine\n", {"ABCDEFGHI=Nine"}},
      {"name cut to 19", "[LABELPREFIX]\nA=12345678901234567890123\n", {"A=1234567890123456789"}},
      {"empty name shows the prefix", "[LABELPREFIX]\nCD=\n", {"CD=CD"}},
      {"only broken lines", "[LABELPREFIX]\n=x\nTOOLONGPREFIX=y\n", {"AV=None"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Prefixes(ReadLabelFamilies(ParseProfileText(c.file))), c.families) << c.name;
  // Of the 25 lines, F0 to F19 are kept, as the limit cuts from the end of the file order.
  const std::vector<LabelFamily> twenty = ReadLabelFamilies(ParseProfileText(many));
  ASSERT_EQ(twenty.size(), 20u) << "families beyond 20 are not offered";
  EXPECT_EQ(twenty.back().prefix, "F19");
}

TEST(LabelFile, LabelValuesAreEightBoundedIntegers) {
  // The values are x, y, width, height, the two pitches, columns and rows, with lengths in 1/600
  // inch. A position may be 0, but a width or column count may not. The widest label is 200 * 600
  // = 120000, so 120001 is refused.
  struct Case {
    const char* text;
    bool ok;
  } const cases[] = {
      {"113,300,1575,600,1650,600,3,10", true},
      {" 113 , 300 ,1575, 600,1650,600 ,3, 10 ", true},
      {"1,2,3,4,5,6,7,8 trailing words", true},  // what follows the eighth is ignored
      {"1,2,3,4,5,6,7,8,9", true},
      {"1,2,3,4,5,6,7", false},         // seven values
      {"1,2,3,4,5,6,7,", false},        // empty eighth
      {"1;2;3;4;5;6;7;8", false},       // wrong separator
      {"a,2,3,4,5,6,7,8", false},
      {"-1,0,3,4,5,6,7,8", false},      // negative position
      {"0,0,0,4,5,6,7,8", false},       // zero width
      {"0,0,3,4,5,6,0,8", false},       // no columns
      {"0,0,3,4,5,6,7,1001", false},    // more rows than any sheet has
      {"0,0,120001,4,5,6,7,8", false},  // wider than 200 inches
      {"0,0,3,4,5,6,7,99999999999", false},  // beyond 32 bits
      {"", false},
  };
  for (const Case& c : cases) {
    LabelValues v;
    EXPECT_EQ(ParseLabelValues(c.text, &v), c.ok) << c.text;
  }
  LabelValues v;
  // A leading plus sign is accepted as part of the number.
  ASSERT_TRUE(ParseLabelValues("+5,6,7,8,9,10,11,12", &v));
  EXPECT_EQ(v.x, 5);
  EXPECT_EQ(v.rows, 12);
}

TEST(LabelFile, SheetsConvertToPrinterPixelsAndRaisePitches) {
  // The pitches of "touching" become 300 and 150 pixels, less than its labels of 600 x 450, so the
  // label size replaces both.
  const std::string file =
      "[LABELPREFIX]\nADDR=Address\n"
      "[ADDR5100_6600]\n"
      "5160, 30 per sheet=113,300,1575,600,1650,600,3,10\n"
      "broken=1,2,3\n"
      "touching=600,600,1200,900,600,300,2,3\n";
  // 300 dpi halves every 1/600-inch value.
  const PageGeometry letter300{2400, 3060, 300, 300, 75, 120, 2550, 3300};
  const std::vector<LabelSheet> sheets = ReadLabelSheets(ParseProfileText(file), "ADDR", letter300);
  ASSERT_EQ(sheets.size(), 2u) << "the broken line is skipped";
  // The conversion drops the fraction: 113 becomes 56 and 1575 becomes 787. The comma in the name
  // does no harm, because everything before the equals sign is the name.
  EXPECT_EQ(sheets[0], (LabelSheet{"5160, 30 per sheet", 56, 150, 787, 300, 825, 300, 3, 10}));
  // Pitches below the label size are raised to it: the labels touch.
  EXPECT_EQ(sheets[1], (LabelSheet{"touching", 300, 300, 600, 450, 600, 450, 2, 3}));
}

TEST(LabelFile, NothingUsableGivesTheFullPageSheet) {
  // The fallback is a single unnamed label that covers the printable area, placed at that area's
  // offset on the paper, with pitches equal to its size.
  const LabelSheet full{"", 150, 240, 4800, 6120, 4800, 6120, 1, 1};
  // A section with lines in it is not enough: z has all eight values but no width, and w has too
  // many rows.
  struct Case {
    const char* name;
    std::string file;
  } const cases[] = {
      {"no file at all", ""},
      {"no section for this paper", "[ADDR4960_7020]\nA4=1,2,3,4,5,6,7,8\n"},
      {"an empty section", "[ADDR5100_6600]\n"},
      {"only broken lines", "[ADDR5100_6600]\nx=\ny=1,2\nz=0,0,0,0,0,0,0,0\nw=9,9,9,9,9,9,9,9999999\n"},
      {"binary rubbish", std::string("[ADDR5100_6600]\n\x01\x02=\xff\xfe\0,\0\n", 22)},
  };
  for (const Case& c : cases) {
    const std::vector<LabelSheet> sheets = ReadLabelSheets(ParseProfileText(c.file), "ADDR", kLetter600);
    ASSERT_EQ(sheets.size(), 1u) << c.name;
    EXPECT_EQ(sheets[0], full) << c.name;
  }
}

TEST(LabelFile, AtMost200SheetsAndLongNamesCut) {
  // The long name comes first, so the 200 sheets kept out of 251 lines are this one and s0 to
  // s198.
  std::string file = "[X5100_6600]\n" + std::string(70, 'n') + "=0,0,600,600,600,600,1,1\n";
  for (int i = 0; i < 250; ++i) file += "s" + std::to_string(i) + "=0,0,600,600,600,600,1,1\n";
  const std::vector<LabelSheet> sheets = ReadLabelSheets(ParseProfileText(file), "X", kLetter600);
  ASSERT_EQ(sheets.size(), 200u);
  EXPECT_EQ(sheets[0].name, std::string(63, 'n'));
  EXPECT_EQ(sheets[199].name, "s198");
}

TEST(LabelFile, ASheetOfMoreThan100LabelsKeepsTheFirst100Cells) {
  // 12 across and 10 down: 120 labels; the page has 100 cells, taken row by row.
  const std::string file = "[X5100_6600]\nmany=0,0,300,300,400,500,12,10\n";
  PageLayout page;
  page.mode = kLabelMode;
  // The family section is put in front because the sheets are found through the family: without it
  // the list would fall back to AV, and X5100_6600 would not be the section looked up.
  RecomputePage(page, kLetter600, ParseProfileText("[LABELPREFIX]\nX=Many\n" + file));
  ASSERT_EQ(CandidateCount(page), 1);
  const std::vector<PageRect> cells = PrinterCells(page, 0);
  ASSERT_EQ(cells.size(), 100u);
  // Sheet positions count from the paper's edge but cells from the corner of the printable area,
  // so 150 and 240 are taken off. A 300 x 300 label at (0, 0) therefore runs from -150 to 150
  // across and from -240 to 60 down; negative edges are kept, not cut to 0.
  EXPECT_EQ(cells[0], (PageRect{-150, -240, 150, 60}));
  EXPECT_EQ(cells[11].left, 11 * 400 - 150);
  // 99 = 8 * 12 + 3, so eight full rows and three cells come before it, which puts its left edge
  // at 3 * 400 - 150 = 1050.
  EXPECT_EQ(cells[99], (PageRect{3 * 400 - 150, 8 * 500 - 240, 3 * 400 + 150, 8 * 500 + 60}))
      << "cell 99 is the fourth of the ninth row";
  // The preview keeps to the same 100 cells; its rectangle is the paper at a tenth of its size.
  EXPECT_EQ(PreviewCells(page, 0, RectAt(0, 0, 510, 660)).size(), 100u);
}

}  // namespace
}  // namespace quill
