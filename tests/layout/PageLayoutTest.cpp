// The page geometry: inch grids, packings, uniform grids, cells on paper and on screen,
// the margin, the readouts and where printed photos land.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "layout/LabelFile.h"
#include "layout/PageLayout.h"
#include "layout/PagePrint.h"
#include "shell/LayoutKinds.h"
#include "shell/PhotoSizeText.h"

namespace quill {
namespace {

// 8 by 10.2 inches printable at 600 dpi on letter paper: the geometry without a printer.
const PageGeometry kDefault = DefaultPageGeometry();
const PageGeometry kLandscapeLetter{6120, 4800, 600, 600, 240, 150, 6600, 5100};

PackedLayout Pieces(std::initializer_list<PackedPiece> p) { return PackedLayout(p); }

std::string Describe(const PackedLayout& l) {
  std::string s;
  for (const PackedPiece& p : l)
    s += std::to_string(p.x1 - p.x0) + "x" + std::to_string(p.y1 - p.y0) + "@" + std::to_string(p.x0) + "," +
         std::to_string(p.y0) + " ";
  return s;
}

TEST(InchGrid, WholeInchesCentredInThePrintableArea) {
  struct Case {
    const char* name;
    PageGeometry page;
    InchGrid grid;
  } const cases[] = {
      {"8 by 10.2 inches at 600 dpi", kDefault, {8, 10, 0, 60}},
      {"landscape letter", kLandscapeLetter, {10, 8, 60, 0}},
      {"just over an inch square", {700, 650, 600, 600, 0, 0, 700, 650}, {1, 1, 50, 25}},
      // Less than an inch still gives one inch, hanging over the area's edges.
      {"under an inch", {300, 1200, 600, 600, 0, 0, 300, 1200}, {1, 2, -150, 0}},
      {"a resolution of 0 reads as 1 dpi", {40, 30, 0, 0, 0, 0, 40, 30}, {40, 30, 0, 0}},
  };
  for (const Case& c : cases) {
    const InchGrid g = InchGridOf(c.page);
    EXPECT_EQ(g.columns, c.grid.columns) << c.name;
    EXPECT_EQ(g.rows, c.grid.rows) << c.name;
    EXPECT_EQ(g.offsetX, c.grid.offsetX) << c.name;
    EXPECT_EQ(g.offsetY, c.grid.offsetY) << c.name;
  }
}

TEST(Packing, EightByTenLandscapeStartsWithAnEightSquareAndTwoFourByTwos) {
  const std::vector<PackedLayout> layouts = PackInchGrid(8, 10, kLandscapeMode);
  ASSERT_FALSE(layouts.empty());
  // Start size 10x8 does not fit 8 inches across, and a pass whose first piece is not its
  // start size records nothing: the first candidate comes from 8x8.
  EXPECT_EQ(layouts[0], Pieces({{0, 0, 8, 8}, {0, 8, 4, 10}, {4, 8, 8, 10}})) << Describe(layouts[0]);
  for (const PackedLayout& l : layouts) {
    const PackedPiece first = l.front();
    EXPECT_FALSE(first.x1 - first.x0 == 10 && first.y1 - first.y0 == 8) << Describe(l);
  }
}

TEST(Packing, SmallGridsGiveExactlyTheseCandidates) {
  struct Case {
    const char* name;
    int columns, rows, mode;
    std::vector<PackedLayout> layouts;
  } const cases[] = {
      {"1 by 1 inch, landscape", 1, 1, kLandscapeMode, {Pieces({{0, 0, 1, 1}})}},
      {"1 by 1 inch, portrait", 1, 1, kPortraitMode, {Pieces({{0, 0, 1, 1}})}},
      {"1 by 1 inch, mixed", 1, 1, kMixedMode, {Pieces({{0, 0, 1, 1}})}},
      // 2x1 pieces: as many as fit (2), then half as many (1) with the rest in 1x1; 1x1 is
      // the last size and is not halved.
      {"2 by 2 inches, landscape", 2, 2, kLandscapeMode,
       {Pieces({{0, 0, 2, 2}}), Pieces({{0, 0, 2, 1}, {0, 1, 2, 2}}),
        Pieces({{0, 0, 2, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}}),
        Pieces({{0, 0, 1, 1}, {1, 0, 2, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}})}},
      {"2 by 2 inches, portrait", 2, 2, kPortraitMode,
       {Pieces({{0, 0, 2, 2}}), Pieces({{0, 0, 1, 2}, {1, 0, 2, 2}}), Pieces({{0, 0, 1, 2}, {1, 0, 2, 1}, {1, 1, 2, 2}}),
        Pieces({{0, 0, 1, 1}, {1, 0, 2, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}})}},
      {"not a packed mode", 8, 10, kLabelMode, {}},
      // 120 by 80 inches needs more than 100 of even the largest pieces.
      {"too large to pack in 100 pieces", 120, 80, kMixedMode, {}},
  };
  for (const Case& c : cases) {
    const std::vector<PackedLayout> got = PackInchGrid(c.columns, c.rows, c.mode);
    ASSERT_EQ(got.size(), c.layouts.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.layouts[i]) << c.name << " #" << i;
  }
}

// Every packing covers its grid exactly, with sizes of its mode, in at most 100 pieces.
TEST(Packing, EveryCandidateTilesTheGridWithSizesOfItsMode) {
  struct Case {
    int columns, rows;
  } const grids[] = {{8, 10}, {10, 8}, {7, 10}, {13, 19}, {3, 5}, {1, 7}, {11, 16}};
  for (const Case& g : grids)
    for (int mode : {kMixedMode, kLandscapeMode, kPortraitMode}) {
      const std::vector<PackedLayout> layouts = PackInchGrid(g.columns, g.rows, mode);
      const std::string where = std::to_string(g.columns) + "x" + std::to_string(g.rows) + " mode " + std::to_string(mode);
      ASSERT_FALSE(layouts.empty()) << where;
      EXPECT_LE(layouts.size(), 200u) << where;
      for (const PackedLayout& l : layouts) {
        ASSERT_LE(l.size(), 100u) << where;
        std::vector<int> cover(std::size_t(g.columns) * g.rows, 0);
        for (const PackedPiece& p : l) {
          const int w = p.x1 - p.x0, h = p.y1 - p.y0;
          if (mode == kLandscapeMode) {
            EXPECT_LE(h, w) << where << ": " << Describe(l);
          }
          if (mode == kPortraitMode) {
            EXPECT_LE(w, h) << where << ": " << Describe(l);
          }
          ASSERT_TRUE(p.x0 >= 0 && p.y0 >= 0 && p.x1 <= g.columns && p.y1 <= g.rows) << where;
          for (int y = p.y0; y < p.y1; ++y)
            for (int x = p.x0; x < p.x1; ++x) ++cover[std::size_t(y) * g.columns + x];
        }
        for (int n : cover) ASSERT_EQ(n, 1) << where << ": " << Describe(l);
      }
    }
}

TEST(UniformGrids, NoCellIsMoreThanTwiceAsLongAsWide) {
  // Landscape letter: a usable area of 10 by 8 inches.
  const std::vector<LabelSheet> grids = UniformGrids(kLandscapeLetter);
  std::set<std::pair<int, int>> shapes;
  for (const LabelSheet& s : grids) {
    shapes.insert({s.columns, s.rows});
    EXPECT_LE(s.w, 2 * s.h) << s.columns << "x" << s.rows;
    EXPECT_LE(s.h, 2 * s.w) << s.columns << "x" << s.rows;
    EXPECT_EQ(s.w, 6000 / s.columns);
    EXPECT_EQ(s.h, 4800 / s.rows);
    EXPECT_EQ(s.x, (6600 - 6000) / 2);
    EXPECT_EQ(s.y, (5100 - 4800) / 2);
    EXPECT_TRUE(s.name.empty());
  }
  EXPECT_EQ(shapes.count({1, 6}), 0u) << "10 by 1.33 inches is skipped";
  EXPECT_EQ(shapes.count({1, 2}), 0u) << "10 by 4 inches is skipped";
  EXPECT_EQ(shapes.count({2, 3}), 1u) << "5 by 2.67 inches stays";
  EXPECT_EQ(shapes.count({5, 2}), 1u) << "2 by 4 inches, exactly twice, stays";
  EXPECT_EQ(grids.size(), 21u);
  EXPECT_EQ(grids.front().columns, 1);  // columns outside, rows inside
  EXPECT_EQ(grids[1].columns, 2);
  EXPECT_EQ(grids[1].rows, 1);
}

TEST(PageCells, PrinterAndPreviewCellsOfEachKind) {
  PageLayout page;
  RecomputePage(page, kDefault, ProfileText());
  // Packed cells lie on the inch grid of the printable area, 60 pixels down.
  EXPECT_EQ(PrinterCells(page, 0),
            (std::vector<PageRect>{{0, 60, 4800, 4860}, {0, 4860, 2400, 6060}, {2400, 4860, 4800, 6060}}));
  // The page view's 300 by 301 client: the paper 293 high and 226 wide, centred.
  const PageRect preview = PreviewRect(page.geometry, 300, 301);
  EXPECT_EQ(preview, (PageRect{37, 4, 263, 297}));
  // On screen the printable area is taken as centred on the paper (150, 240 in).
  EXPECT_EQ(PreviewCells(page, 0, preview)[0], (PageRect{43, 17, 256, 230}));
  EXPECT_EQ(PreviewRect(kLandscapeLetter, 300, 301), (PageRect{4, 38, 296, 263}));

  // Label cells are measured from the paper's corner: on the printer the printing offset
  // comes off.
  const std::string file = "[LABELPREFIX]\nT=Touching\n[T5100_6600]\n1=600,1200,1200,900,600,300,2,2\n";
  SetLayoutMode(page, kLabelMode, {4800, 6120, 600, 600, 150, 240, 5100, 6600}, ParseProfileText(file));
  ASSERT_EQ(CandidateCount(page), 1);
  const std::vector<PageRect> labels = PrinterCells(page, 0);
  EXPECT_EQ(labels, (std::vector<PageRect>{{450, 960, 1650, 1860}, {1650, 960, 2850, 1860},
                                           {450, 1860, 1650, 2760}, {1650, 1860, 2850, 2760}}))
      << "pitches raised to the label size: the labels touch";
  EXPECT_EQ(PreviewCells(page, 0, RectAt(0, 0, 510, 660))[3], (PageRect{180, 210, 300, 300}));

  EXPECT_TRUE(PrinterCells(page, 1).empty()) << "no such candidate";
}

TEST(PageRecompute, SelectionAndStripPageSurviveWhileInRange) {
  PageLayout page;
  const int pages = RecomputePage(page, kDefault, ProfileText());
  EXPECT_EQ(pages, (CandidateCount(page) - 1) / 5 + 1);
  ASSERT_GT(CandidateCount(page), 5);
  page.selected = 4;
  page.stripPage = 0;
  // One-size grids on the default page: 8 by 10 inches.
  SetLayoutMode(page, kOneSizeMode, kDefault, ProfileText());
  EXPECT_EQ(page.selected, 4) << "switching kinds keeps the index while it is in range";
  // The label mode without a label file offers the single full-page sheet.
  SetLayoutMode(page, kLabelMode, kDefault, ProfileText());
  EXPECT_EQ(CandidateCount(page), 1);
  EXPECT_EQ(page.selected, 0) << "else the last candidate";
  EXPECT_EQ(StripPageCount(page), 1);
  page.stripPage = 3;
  RecomputePage(page, kDefault, ProfileText());
  EXPECT_EQ(page.stripPage, 0) << "the strip page stays below the page count";
  EXPECT_EQ(page.sheets[0], (LabelSheet{"", 0, 0, 4800, 6120, 4800, 6120, 1, 1}));
  SetLayoutMode(page, 9, kDefault, ProfileText());
  EXPECT_EQ(page.mode, kLabelMode) << "an unknown mode is ignored";
}

TEST(PageMargin, EightyPercentShrinksPhotosAndTheReadout) {
  struct Case {
    int margin;
    std::uint32_t labelReadout;  // a 4 by 6 inch label with a 3000 x 2000 photo
    const char* labelText;
    const char* packedText;  // the same photo in an 8 by 8 inch piece
  } const cases[] = {
      {100, (40u << 8) | 26u, " Photo Size: 4.0\"x2.6\"", " Photo Size: 8.0\"x5.3\""},
      {90, (36u << 8) | 24u, " Photo Size: 3.6\"x2.4\"", " Photo Size: 7.2\"x4.8\""},
      {80, (32u << 8) | 21u, " Photo Size: 3.2\"x2.1\"", " Photo Size: 6.4\"x4.3\""},
  };
  for (const Case& c : cases) {
    PageLayout label;
    SetMargin(label, c.margin);
    label.mode = kLabelMode;
    RecomputePage(label, kDefault, ParseProfileText("[LABELPREFIX]\nP=Photo\n[P5100_6600]\nx=0,0,2400,3600,2400,3600,2,1\n"));
    EXPECT_EQ(LabelReadout(label, 3000, 2000), c.labelReadout) << c.margin;
    EXPECT_EQ(LabelPhotoSizeText(LabelReadout(label, 3000, 2000), ""), c.labelText) << c.margin;

    PageLayout packed;
    SetMargin(packed, c.margin);
    RecomputePage(packed, kDefault, ProfileText());
    PackedReadout r;
    ASSERT_TRUE(PackedReadoutFor(packed, 0, 3000, 2000, &r));
    EXPECT_EQ(r.inches, (8u << 8) | 8u);
    EXPECT_EQ(r.photo, (2000u << 16) | 3000u);
    EXPECT_EQ(PackedPhotoSizeText(r.inches, r.photo, c.margin), c.packedText) << c.margin;

    // Printed, every photo stays within margin % of its cell each way.
    const std::vector<PhotoSize> photos(100, PhotoSize{3000, 2000});
    const std::vector<PageRect> cells = PrinterCells(packed, 0);
    for (const PrintPlacement& p : PlanPagePrint(packed, photos, PrintOffsets())) {
      const PageRect& cell = cells[p.cell];
      EXPECT_LE(p.dest.width(), cell.width() * c.margin / 100) << c.margin;
      EXPECT_LE(p.dest.height(), cell.height() * c.margin / 100) << c.margin;
      EXPECT_EQ(p.dest.left - cell.left, cell.right - p.dest.right) << "centred across";
    }
  }
  PageLayout page;
  SetMargin(page, 50);
  EXPECT_EQ(page.margin, 80);
  SetMargin(page, 120);
  EXPECT_EQ(page.margin, 100);
  PackedReadout none;
  RecomputePage(page, kDefault, ProfileText());
  ASSERT_TRUE(PackedReadoutFor(page, 1, 0, 0, &none));
  EXPECT_EQ(none.inches, (2u << 8) | 4u) << "a 4 by 2 inch piece";
  EXPECT_EQ(none.photo, (2u << 16) | 4u) << "an empty cell reports the piece again";
  EXPECT_FALSE(PackedReadoutFor(page, 3, 0, 0, &none)) << "the candidate has three cells";
}

TEST(PageMargin, LabelReadoutWithoutAPhotoIsTheLabelAndFitsInAByte) {
  struct Case {
    const char* name;
    PageGeometry page;
    const char* line;
    std::uint32_t readout;
  } const cases[] = {
      {"2.625 by 1 inch address label", kDefault, "a=113,300,1575,600,1650,600,3,10", (26u << 8) | 10u},
      {"the same at 300 dpi", {2400, 3060, 300, 300, 0, 0, 2550, 3300}, "a=113,300,1575,600,1650,600,3,10",
       (26u << 8) | 10u},
      // 30 inches is 300 tenths, more than a byte holds: the readout stops at 25.5.
      {"a banner wider than a byte", {18000, 6000, 600, 600, 0, 0, 18000, 6000}, "a=0,0,18000,600,18000,600,1,1",
       (255u << 8) | 10u},
  };
  for (const Case& c : cases) {
    PageLayout page;
    page.mode = kLabelMode;
    const std::string section = "[X" + PaperKey(NormalisePageGeometry(c.page)) + "]\n";
    RecomputePage(page, c.page, ParseProfileText("[LABELPREFIX]\nX=x\n" + section + c.line + "\n"));
    ASSERT_EQ(page.sheets.size(), 1u) << c.name;
    EXPECT_EQ(LabelReadout(page, 0, 0), c.readout) << c.name;
  }
}

TEST(PagePrintPlan, PhotosFitTheirCellsWithTheMarginAndTheOffsets) {
  PageLayout page;
  SetMargin(page, 90);
  RecomputePage(page, kDefault, ProfileText());
  // LEFTMARGIN 32/64 inch = 300 pixels right; TOPMARGIN -64/64 inch = 600 pixels up.
  const PrintOffsets offsets = PrintOffsetsFor(32, -64, page.geometry);
  EXPECT_EQ(offsets.left, 300);
  EXPECT_EQ(offsets.top, -600);
  std::vector<PhotoSize> photos(100);
  photos[0] = {3000, 2000};
  photos[2] = {1000, 3000};
  photos[7] = {500, 500};  // beyond the three cells of the candidate
  const std::vector<PrintPlacement> plan = PlanPagePrint(page, photos, offsets);
  ASSERT_EQ(plan.size(), 2u);
  // Cell 0 is 4800 square from (0, 60): area 4320 square, the photo 4320 by 2880.
  EXPECT_EQ(plan[0].cell, 0);
  EXPECT_EQ(plan[0].dest, (PageRect{540, 420, 4860, 3300}));
  // Cell 2 is 2400 by 1200 from (2400, 4860): area 2160 by 1080, the photo 360 by 1080.
  EXPECT_EQ(plan[1].cell, 2);
  EXPECT_EQ(plan[1].dest, (PageRect{2400 + 1020 + 300, 4860 + 60 - 600, 2400 + 1380 + 300, 4860 + 1140 - 600}));
  EXPECT_TRUE(PlanPagePrint(page, std::vector<PhotoSize>(3), offsets).empty()) << "no photos, nothing printed";
}

// The "toggle" button from "One-Size Photos" goes through every label family of the file
// to "Landscape Photos"; each family's sheets come from its own section.
TEST(LayoutKindCycle, FromOneSizeThroughEveryFamilyToLandscape) {
  const ProfileText file = ParseProfileText(
      "[LABELPREFIX]\nADDR=Address Labels\nSHIP=Shipping Labels\nCD=CD/DVD Labels\n"
      "[ADDR5100_6600]\n5160, 30 per sheet=113,300,1575,600,1650,600,3,10\n"
      "[SHIP5100_6600]\n5163, 10 per sheet=94,300,2400,1200,2512,1200,2,5\n5164, 6=94,300,2400,2000,2512,2000,2,3\n");
  const std::vector<LabelFamily> families = ReadLabelFamilies(file);
  struct Step {
    int kind, labelIndex, mode;
    const char* name;  // what the layout-kind box shows
    int candidates;
  } const steps[] = {
      {kAveryLabels, 0, kLabelMode, "Address Labels", 1},
      {kAveryLabels, 1, kLabelMode, "Shipping Labels", 2},
      {kAveryLabels, 2, kLabelMode, "CD/DVD Labels", 1},  // no sheets for letter: the full page
      {kLandscapePhotos, 0, kLandscapeMode, "Landscape Photos", -1},
      {kPortraitPhotos, 0, kPortraitMode, "Portrait Photos", -1},
      {kMixedPhotos, 0, kMixedMode, "Mixed Photos", -1},
      {kOneSizePhotos, 0, kOneSizeMode, "One-Size Photos", -1},
      {kAveryLabels, 0, kLabelMode, "Address Labels", 1},
  };
  const char* kindNames[] = {"", "Landscape Photos", "Portrait Photos", "Mixed Photos", "One-Size Photos"};
  LayoutChoice choice{kOneSizePhotos, 0};
  PageLayout page;
  for (const Step& s : steps) {
    choice = NextLayoutChoice(choice, static_cast<int>(families.size()));
    ASSERT_EQ(choice.kind, s.kind) << s.name;
    ASSERT_EQ(choice.labelIndex, s.labelIndex) << s.name;
    const int mode = LayoutModeOfKind(choice.kind);
    EXPECT_EQ(mode, s.mode) << s.name;
    const std::string shown = choice.kind == kAveryLabels ? families[choice.labelIndex].name
                                                          : kindNames[choice.kind - kAveryLabels];
    EXPECT_EQ(shown, s.name);
    page.family = choice.labelIndex;
    SetLayoutMode(page, mode, kDefault, file);
    if (s.candidates >= 0) {
      EXPECT_EQ(CandidateCount(page), s.candidates) << s.name;
    }
    EXPECT_GT(CandidateCount(page), 0) << s.name;
  }
}

}  // namespace
}  // namespace quill
