// The layout-sample strip: slots and miniatures, clicks, strip pages and label numbers.
#include <gtest/gtest.h>

#include "layout/LayoutStrip.h"

namespace quill {
namespace {

const PageGeometry kDefault = DefaultPageGeometry();

// Gives sheets + 1 candidates: the numbered lines from 5160 up, then "Plain name", whose name
// starts with no digit. The section key 5100_6600 has to match the paper of kDefault, and the mode
// is set first because RecomputePage builds the candidates of the current mode.
PageLayout LabelPage(int sheets) {
  std::string file = "[LABELPREFIX]\nA=Any\n[A5100_6600]\n";
  for (int i = 0; i < sheets; ++i) file += std::to_string(5160 + i) + ", labels=0,0,600,600,600,600,2,2\n";
  file += "Plain name=0,0,600,600,600,600,1,1\n";
  PageLayout page;
  page.mode = kLabelMode;
  RecomputePage(page, kDefault, ParseProfileText(file));
  return page;
}

TEST(LayoutStrip, FiveSlotsWithACentredMiniaturePaper) {
  EXPECT_EQ(StripMargin(117), 10);
  EXPECT_EQ(StripMargin(300), 30);
  EXPECT_EQ(StripMargin(40), 10) << "at least 10";
  // Five slots share 546 pixels, 109.2 each, with edges rounded down: slot 0 ends at 109, while
  // slot 4 runs from 436 to 546 and is one pixel wider.
  const StripSlot first = StripSlotAt(kDefault, 546, 117, 0);
  EXPECT_EQ(first.slot, (PageRect{0, 0, 109, 117}));
  // 99 by 107 of room: the letter paper is 107 high and 82 wide, centred.
  EXPECT_EQ(first.paper, (PageRect{13, 5, 95, 112}));
  const StripSlot last = StripSlotAt(kDefault, 546, 117, 4);
  EXPECT_EQ(last.slot, (PageRect{436, 0, 546, 117}));
  // The box is 40 by 15, centred on the paper's middle at x = 54 and flush with the slot's bottom.
  EXPECT_EQ(StripNumberBox(first), (PageRect{34, 102, 74, 117}));
  struct Case {
    int x, slot;
  } const clicks[] = {{0, 0}, {109, 0}, {110, 1}, {300, 2}, {545, 4}, {546, -1}, {-1, -1}};
  // The slot is x * 5 / 546 rounded down: 109 gives 545 / 546, still slot 0, and 110 gives slot 1.
  // A negative x needs its own refusal, since -5 / 546 truncates to 0.
  for (const Case& c : clicks) EXPECT_EQ(StripSlotOfX(c.x, 546), c.slot) << c.x;
}

TEST(LayoutStrip, AClickOnTheSelectedCandidateChangesNothing) {
  PageLayout page = LabelPage(11);  // 12 candidates: three strip pages
  ASSERT_EQ(CandidateCount(page), 12);
  ASSERT_EQ(StripPageCount(page), 3);
  page.selected = 2;
  const PageLayout before = page;
  EXPECT_FALSE(ClickStrip(page, 250, 546)) << "slot 2 is the selected candidate";
  EXPECT_EQ(page.selected, before.selected);
  EXPECT_EQ(page.stripPage, before.stripPage);
  EXPECT_TRUE(ClickStrip(page, 10, 546));
  EXPECT_EQ(page.selected, 0);
  // Strip page 2 starts at candidate 10, so x = 250 (slot 2) means candidate 12 and x = 150 (slot
  // 1) means candidate 11, the last one.
  page.stripPage = 2;
  EXPECT_FALSE(ClickStrip(page, 250, 546)) << "candidate 12 does not exist";
  EXPECT_TRUE(ClickStrip(page, 150, 546));
  EXPECT_EQ(page.selected, 11);
}

TEST(LayoutStrip, StripPagesKeepTheSlotOfTheSelection) {
  struct Case {
    const char* name;
    int stripPage, selected, toPage;
    bool changed;
    int nowPage, nowSelected;
  } const cases[] = {
      {"next page, same slot", 0, 3, 1, true, 1, 8},
      {"to the last page, clamped to the last candidate", 0, 3, 2, true, 2, 11},
      {"the page showing is ignored", 1, 6, 1, false, 1, 6},
      {"beyond the last page is ignored", 1, 6, 3, false, 1, 6},
      {"before the first is ignored", 1, 6, -1, false, 1, 6},
      {"back to the first", 2, 10, 0, true, 0, 0},
  };
  // The new selection is toPage * 5 plus the old slot: 3 becomes 8 on page 1, and 13 on page 2,
  // cut to 11. A refused page leaves both fields alone.
  for (const Case& c : cases) {
    PageLayout page = LabelPage(11);
    page.stripPage = c.stripPage;
    page.selected = c.selected;
    EXPECT_EQ(ShowStripPage(page, c.toPage), c.changed) << c.name;
    EXPECT_EQ(page.stripPage, c.nowPage) << c.name;
    EXPECT_EQ(page.selected, c.nowSelected) << c.name;
  }
}

TEST(LayoutStrip, LabelNumbersOnlyForSheetNamesStartingWithADigit) {
  PageLayout page = LabelPage(1);
  EXPECT_EQ(StripLabelNumber(page, 0), "5160");
  EXPECT_EQ(StripLabelNumber(page, 1), "") << "\"Plain name\"";
  EXPECT_EQ(StripCandidate(page, 1), 1);
  EXPECT_EQ(StripCandidate(page, 2), -1);
  SetLayoutMode(page, kOneSizeMode, kDefault, ProfileText());
  EXPECT_EQ(StripLabelNumber(page, 0), "") << "grids have no numbers";
  // The mode is already kLabelMode from here to the next call, so SetLayoutMode must rebuild the
  // sheets even when only the profile text differs.
  SetLayoutMode(page, kLabelMode, kDefault, ParseProfileText("[A5100_6600]\n12345=0,0,600,600,600,600,1,1\n"));
  EXPECT_EQ(StripLabelNumber(page, 0), "") << "the default family is AV, not A";
  SetLayoutMode(page, kLabelMode, kDefault, ParseProfileText("[AV5100_6600]\n12345=0,0,600,600,600,600,1,1\n"));
  EXPECT_EQ(StripLabelNumber(page, 0), "12345") << "a name without a comma is shown whole";
}

}  // namespace
}  // namespace quill
