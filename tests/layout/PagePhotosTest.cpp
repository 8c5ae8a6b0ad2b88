// The page's photo list: placing, releasing, the cell commands, dragging, and the
// documents that close when their photo leaves the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/PagePhotos.h"
#include "layout/PageViewRules.h"

namespace quill {
namespace {

// Photos are only compared by handle here: fixed fake handles stand for documents' Images.
PhotoHandle Photo(int n) { return reinterpret_cast<PhotoHandle>(static_cast<std::uintptr_t>(0x1000 * n)); }
const PhotoHandle A = Photo(1), B = Photo(2), C = Photo(3), D = Photo(4);

std::string NameOf(PhotoHandle p) {
  for (int n = 1; n <= 4; ++n)
    if (p == Photo(n)) return std::string(1, static_cast<char>('A' + n - 1));
  return p ? "?" : "-";
}

// The documents: records which were asked to close.
struct Documents final : PhotoOwners {
  void PhotoLeftPage(PhotoHandle photo) override { closed += NameOf(photo); }
  std::string closed;
};

// The first n cells as letters, "-" for empty.
std::string Cells(const PagePhotos& page, int n = 6) {
  std::string s;
  for (int i = 0; i < n; ++i) s += NameOf(page.cells[i]);
  return s;
}

TEST(PagePhotos, ThreePhotosOnAnEmptyPage) {
  PagePhotos page;
  Documents docs;
  EXPECT_TRUE(PageIsEmpty(page));
  PlacePhoto(page, A, docs);
  EXPECT_EQ(Cells(page), "AAAAAA");
  EXPECT_EQ(page.cells[99], A) << "the first photo fills all 100 cells";
  EXPECT_EQ(page.selected, 1);
  PlacePhoto(page, B, docs);
  PlacePhoto(page, C, docs);
  EXPECT_EQ(Cells(page), "ABCAAA");
  EXPECT_EQ(page.cells[99], A);
  EXPECT_EQ(page.selected, 3);
  EXPECT_EQ(docs.closed, "") << "A still shows in other cells";
  EXPECT_FALSE(PageIsEmpty(page));
}

TEST(PagePhotos, PlacingReplacesTheSelectedCellAndWraps) {
  PagePhotos page;
  Documents docs;
  PlacePhoto(page, A, docs);
  page.selected = 1;
  PlacePhoto(page, B, docs);
  page.selected = 1;
  PlacePhoto(page, C, docs);
  EXPECT_EQ(Cells(page), "ACAAAA");
  EXPECT_EQ(docs.closed, "B") << "B left the page and its document closes";
  page.selected = 99;
  PlacePhoto(page, D, docs);
  EXPECT_EQ(page.cells[99], D);
  EXPECT_EQ(page.selected, 0) << "after cell 99 comes cell 0";
  StepSelectionBack(page);
  EXPECT_EQ(page.selected, 99);
  // The rotated photo of a cell takes its place without moving the selection.
  page.selected = 5;
  PlacePhotoInCell(page, 1, B, docs);
  EXPECT_EQ(Cells(page), "ABAAAA");
  EXPECT_EQ(page.selected, 5);
  EXPECT_EQ(docs.closed, "BC");
}

TEST(PagePhotos, DragCopiesOntoEmptySwapsOntoFullCtrlOverwrites) {
  struct Case {
    const char* name;
    const char* before;  // cells 0 to 5
    int source, target;
    bool ctrl;
    const char* after;
    const char* closed;
    bool changed;
  } const cases[] = {
      {"onto an empty cell the photo is copied", "AB----", 0, 3, false, "AB-A--", "", true},
      {"onto a full cell the photos swap", "AB----", 0, 1, false, "BA----", "", true},
      {"Ctrl onto a full cell overwrites and closes", "ABC---", 0, 1, true, "AAC---", "B", true},
      {"Ctrl onto a photo shown elsewhere keeps its document", "ABB---", 0, 1, true, "AAB---", "", true},
      {"Ctrl onto an empty cell copies", "A-----", 0, 4, true, "A---A-", "", true},
      {"onto itself nothing happens", "AB----", 1, 1, false, "AB----", "", false},
      {"from an empty cell nothing happens", "-B----", 0, 1, false, "-B----", "", false},
      {"outside the list nothing happens", "AB----", 0, kNoCell, false, "AB----", "", false},
  };
  for (const Case& c : cases) {
    PagePhotos page;
    for (int i = 0; i < 6; ++i) page.cells[i] = c.before[i] == '-' ? nullptr : Photo(c.before[i] - 'A' + 1);
    Documents docs;
    EXPECT_EQ(DropPhoto(page, c.source, c.target, c.ctrl, docs), c.changed) << c.name;
    EXPECT_EQ(Cells(page), c.after) << c.name;
    EXPECT_EQ(docs.closed, c.closed) << c.name;
  }
}

TEST(PagePhotos, PressAndReleaseDragThenSelect) {
  PagePhotos page;
  Documents docs;
  page.cells[0] = A;
  page.cells[2] = B;
  PressCell(page, 0);
  EXPECT_TRUE(page.dragging);
  EXPECT_EQ(page.dragSource, 0);
  EXPECT_EQ(CursorOver(page, 2), PageCursor::Grabbing);
  ReleaseResult r = ReleaseCell(page, 2, false, docs);
  EXPECT_TRUE(r.dropped && r.hadDragSource);
  EXPECT_EQ(r.source, 0);
  EXPECT_EQ(r.target, 2);
  EXPECT_TRUE(r.selectionMoved);
  EXPECT_EQ(r.previousSelected, 0);
  EXPECT_EQ(page.selected, 2);
  EXPECT_EQ(Cells(page), "B-A---");
  EXPECT_FALSE(page.dragging);
  EXPECT_EQ(page.dragSource, kNoCell);
  EXPECT_EQ(CursorOver(page, 2), PageCursor::Grab) << "the selected cell with a photo";
  EXPECT_EQ(CursorOver(page, 0), PageCursor::Unchanged);
  EXPECT_EQ(CursorOver(page, 1), PageCursor::Unchanged) << "an empty cell";

  // A press on an empty cell drags nothing; the release still selects.
  PressCell(page, 1);
  EXPECT_EQ(page.dragSource, kNoCell);
  r = ReleaseCell(page, 1, false, docs);
  EXPECT_FALSE(r.dropped || r.hadDragSource);
  EXPECT_EQ(page.selected, 1);
  // Released on the cell it started on, or outside every cell: nothing moves.
  PressCell(page, 0);
  r = ReleaseCell(page, kNoCell, true, docs);
  EXPECT_TRUE(r.hadDragSource);
  EXPECT_FALSE(r.dropped || r.selectionMoved);
  EXPECT_EQ(Cells(page), "B-A---");
}

TEST(PagePhotos, CutKeepsTheDocumentUntilALaterCutReleasesIt) {
  PagePhotos page;
  Documents docs;
  page.cells[0] = A;
  page.cells[1] = B;
  CutCell(page, 0, docs);
  EXPECT_EQ(Cells(page), "-B----");
  EXPECT_EQ(page.clipboard, A);
  EXPECT_EQ(docs.closed, "") << "the clipboard holds A: its document stays open";
  CutCell(page, 1, docs);
  EXPECT_EQ(page.clipboard, B);
  EXPECT_EQ(docs.closed, "A") << "the later Cut released A";
  EXPECT_TRUE(PageIsEmpty(page)) << "a photo only in the clipboard is not on the page";
  PasteCell(page, 3, docs);
  PasteCell(page, 4, docs);
  EXPECT_EQ(Cells(page), "---BB-");
  EXPECT_EQ(page.clipboard, B) << "the clipboard keeps its photo";
  EXPECT_EQ(docs.closed, "A");
}

TEST(PagePhotos, CopyPasteAndCommandsOnEmptyCells) {
  PagePhotos page;
  Documents docs;
  page.cells[0] = A;
  page.cells[1] = B;
  CopyCell(page, 0, docs);
  EXPECT_EQ(page.clipboard, A);
  PasteCell(page, 1, docs);
  EXPECT_EQ(Cells(page), "AA----");
  EXPECT_EQ(docs.closed, "B") << "the pasted-over photo left the page";
  // Cut and Copy of an empty cell leave the clipboard empty and release what it held.
  page.cells[2] = C;
  CopyCell(page, 2, docs);
  page.cells[2] = nullptr;
  CopyCell(page, 2, docs);
  EXPECT_EQ(page.clipboard, nullptr);
  EXPECT_EQ(docs.closed, "BC");
  // Paste with an empty clipboard empties the cell.
  PasteCell(page, 0, docs);
  EXPECT_EQ(Cells(page), "-A----");
  EXPECT_EQ(docs.closed, "BC");
  // Copy onto the cell's own photo, then Cut of that cell: the photo stays, in the clipboard.
  CopyCell(page, 1, docs);
  CutCell(page, 1, docs);
  EXPECT_EQ(page.clipboard, A);
  EXPECT_EQ(docs.closed, "BC");

  page.selected = 7;
  page.commandCell = 3;
  EXPECT_EQ(CommandTarget(page, kSelectedCellCommand), 7);
  EXPECT_EQ(CommandTarget(page, 0), 3);
}

TEST(PagePhotos, RemovingClearingAndDocumentsThatChange) {
  PagePhotos page;
  Documents docs;
  PlacePhoto(page, A, docs);
  PlacePhoto(page, B, docs);
  page.selected = 1;
  EXPECT_TRUE(RemoveSelectedPhoto(page, docs));
  EXPECT_EQ(docs.closed, "B");
  EXPECT_FALSE(RemoveSelectedPhoto(page, docs)) << "the cell is empty now";
  // A document whose Image was replaced by an image command: its cells follow.
  page.clipboard = A;
  ReplacePhoto(page, A, C);
  EXPECT_EQ(Cells(page), "C-CCCC");
  EXPECT_EQ(page.clipboard, C);
  // A document closed from elsewhere: no cell keeps its freed Image.
  ForgetPhoto(page, C);
  EXPECT_TRUE(PageIsEmpty(page));
  EXPECT_EQ(page.clipboard, nullptr);
  PlacePhoto(page, D, docs);
  page.clipboard = D;
  page.selected = 40;
  EmptyPage(page);
  EXPECT_TRUE(PageIsEmpty(page));
  EXPECT_EQ(page.clipboard, nullptr);
  EXPECT_EQ(page.selected, 0);
  page.selected = 50;
  ClampSelection(page, 3);
  EXPECT_EQ(page.selected, 2) << "a page of three cells";
}

TEST(PageViewRules, HitTestUsesTheCellShrunkByTwo) {
  const std::vector<PageRect> cells = {{10, 10, 50, 40}, {50, 10, 90, 40}};
  struct Case {
    int x, y, cell;
  } const cases[] = {
      {30, 25, 0}, {13, 13, 0}, {12, 25, kNoCell}, {47, 25, 0}, {48, 25, kNoCell},
      {50, 25, kNoCell},  // between two touching cells
      {53, 25, 1}, {30, 37, 0}, {30, 38, kNoCell}, {200, 200, kNoCell},
  };
  for (const Case& c : cases) EXPECT_EQ(CellAt(cells, c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(PageViewRules, CellPicturesInsideTheMargin) {
  // A 100 by 60 cell at 90 %: area 90 by 54, centred.
  const CellPicture empty = PreviewCellPicture({0, 0, 100, 60}, 90, 0, 0);
  EXPECT_EQ(empty.area, (PageRect{5, 3, 95, 57}));
  EXPECT_FALSE(empty.photo);
  EXPECT_EQ(empty.blank, (PageRect{6, 4, 94, 56}));
  // A square photo: fitted into the area less 2 a side (86 by 50) is 50 by 50 at
  // (25, 5), drawn one up and left and two larger.
  const CellPicture square = PreviewCellPicture({0, 0, 100, 60}, 90, 400, 400);
  EXPECT_TRUE(square.photo);
  EXPECT_EQ(square.picture, (PageRect{24, 4, 76, 56}));
}

}  // namespace
}  // namespace quill
