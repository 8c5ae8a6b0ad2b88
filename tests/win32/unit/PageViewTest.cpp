// The page view with real document windows: new documents go onto the page, photos that
// leave the page close their documents, and documents that close or change by other
// means never leave the page holding a freed Image.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DocumentTestSupport.h"
#include "image/DocumentRecord.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/ViewPainter.h"
#include "layout/PageViewRules.h"
#include "layout/win32/PageView.h"
#include "shell/CommandIds.h"
#include "shell/Helpers.h"
#include "shell/MainWindowModel.h"

namespace quill::test {
namespace {

constexpr const char* kPageViewClass = "viewwnd";

BlockHandle PhotoOf(HWND document) {
  RecordLock record(ViewRecordOf(document));
  return record ? record->image : nullptr;
}

class PageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPlace_ = DocumentWindowHooks().placeOnPage;
    DocumentWindowHooks().placeOnPage = PlaceNewPhoto;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (GetClassInfoA(instance, kPageViewClass, &wc)) UnregisterClassA(kPageViewClass, instance);
    wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = PageViewProc;
    wc.hInstance = instance;
    wc.lpszClassName = kPageViewClass;
    ASSERT_TRUE(RegisterClassA(&wc));
    view_ = CreateWindowExA(0, kPageViewClass, "", WS_CHILD | WS_VISIBLE, 169, 12, kPageViewWidth,
                            kPageViewHeight, world_.main(), nullptr, instance, nullptr);
    ASSERT_NE(view_, nullptr);
    ClearPage();
    // The landscape layout of the printer page (or the default one without a printer).
    SendMessageA(view_, page_message::kLayoutMode, 2, 0);
  }
  void TearDown() override {
    ClearPage();
    DestroyWindow(view_);
    UnregisterClassA(kPageViewClass, GetModuleHandleA(nullptr));
    DocumentWindowHooks().placeOnPage = savedPlace_;
  }

  // The centre of a cell of the selected layout in the view.
  POINT CellCentre(int cell) {
    RECT client;
    GetClientRect(view_, &client);
    const PageLayout& layout = CurrentPageLayout();
    const std::vector<PageRect> cells =
        PreviewCells(layout, layout.selected, PreviewRect(layout.geometry, client.right, client.bottom));
    const PageRect& r = cells.at(cell);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Drag(int from, int to, bool ctrl) {
    const POINT a = CellCentre(from), b = CellCentre(to);
    const WPARAM keys = ctrl ? MK_CONTROL : 0;
    SendMessageA(view_, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(a.x, a.y));
    SendMessageA(view_, WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(b.x, b.y));
    SendMessageA(view_, WM_LBUTTONUP, keys, MAKELPARAM(b.x, b.y));
  }
  void Command(int command) { SendMessageA(view_, WM_COMMAND, command, kSelectedCellCommand); }

  DocumentWorld world_;
  HWND view_ = nullptr;
  std::function<void(HWND)> savedPlace_;
};

TEST_F(PageViewTest, NewDocumentsGoOntoThePage) {
  ASSERT_GE(CandidateCount(CurrentPageLayout()), 1);
  EXPECT_TRUE(PageHoldsNoPhoto());
  HWND a = world_.Open(60, 40, "c:\\a.bmp");
  HWND b = world_.Open(40, 60, "c:\\b.bmp");
  HWND c = world_.Open(50, 50, "c:\\c.bmp");
  const PagePhotos& p = CurrentPagePhotos();
  EXPECT_EQ(p.cells[0], PhotoOf(a));
  EXPECT_EQ(p.cells[1], PhotoOf(b));
  EXPECT_EQ(p.cells[2], PhotoOf(c));
  EXPECT_EQ(p.cells[3], PhotoOf(a));
  EXPECT_EQ(p.cells[99], PhotoOf(a));
  EXPECT_EQ(p.selected, 3);
  EXPECT_EQ(DocumentCount(), 3);
  // The page paints every cell with its photo without trouble.
  InvalidateRect(view_, nullptr, FALSE);
  UpdateWindow(view_);
}

TEST_F(PageViewTest, DragSwapsOrCopiesAndCtrlDragClosesTheReleasedDocument) {
  HWND a = world_.Open(60, 40, "c:\\a.bmp");
  HWND b = world_.Open(40, 60, "c:\\b.bmp");
  HWND c = world_.Open(50, 50, "c:\\c.bmp");
  const PagePhotos& p = CurrentPagePhotos();
  Drag(0, 1, false);  // onto a full cell: a and b swap
  EXPECT_EQ(p.cells[0], PhotoOf(b));
  EXPECT_EQ(p.cells[1], PhotoOf(a));
  EXPECT_EQ(p.selected, 1) << "the drop's cell is selected";
  Drag(0, 1, true);   // b over the a of cell 1: a still shows in other cells
  EXPECT_EQ(p.cells[1], PhotoOf(b));
  EXPECT_TRUE(IsWindow(a));
  Drag(0, 2, true);   // b over c, which no other cell shows: c's document closes
  EXPECT_EQ(p.cells[2], PhotoOf(b));
  EXPECT_FALSE(IsWindow(c));
  EXPECT_EQ(DocumentCount(), 2);
}

TEST_F(PageViewTest, CutKeepsTheDocumentUntilALaterCutReleasesIt) {
  HWND a = world_.Open(60, 40, "c:\\a.bmp");
  HWND b = world_.Open(40, 60, "c:\\b.bmp");
  SendMessageA(view_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(CellCentre(1).x, CellCentre(1).y));
  SendMessageA(view_, WM_LBUTTONUP, 0, MAKELPARAM(CellCentre(1).x, CellCentre(1).y));
  ASSERT_EQ(CurrentPagePhotos().selected, 1);
  Command(CMD_PAGE_CUT);  // b, shown only in cell 1, into the clipboard
  EXPECT_TRUE(IsWindow(b)) << "the clipboard holds b";
  EXPECT_EQ(CurrentPagePhotos().clipboard, PhotoOf(b));
  SendMessageA(view_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(CellCentre(0).x, CellCentre(0).y));
  SendMessageA(view_, WM_LBUTTONUP, 0, MAKELPARAM(CellCentre(0).x, CellCentre(0).y));
  Command(CMD_PAGE_CUT);  // a of cell 0: b is released and its document closes
  EXPECT_FALSE(IsWindow(b));
  EXPECT_TRUE(IsWindow(a)) << "a still shows in other cells and in the clipboard";
  Command(CMD_PAGE_PASTE);
  EXPECT_EQ(CurrentPagePhotos().cells[0], PhotoOf(a));
}

TEST_F(PageViewTest, DocumentsClosedOrChangedElsewhereLeaveNoFreedImageOnThePage) {
  HWND a = world_.Open(60, 40, "c:\\a.bmp");
  HWND b = world_.Open(40, 60, "c:\\b.bmp");
  // An image command puts a new Image into b's record and frees the old one.
  {
    RecordLock record(ViewRecordOf(b));
    Image turned = FlatRgb(60, 40, 1, 2, 3);
    FreeBlock(record->image);
    record->image = turned.release();
    record->width = 60;
    record->height = 40;
  }
  EXPECT_FALSE(PageHoldsNoPhoto());
  EXPECT_EQ(CurrentPagePhotos().cells[1], PhotoOf(b)) << "the cell follows its document";
  // a closes by its own close request (the Close command), not through the page.
  SendMessageA(a, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(a));
  InvalidateRect(view_, nullptr, FALSE);
  UpdateWindow(view_);  // paints only b, never a's freed Image
  const PagePhotos& p = CurrentPagePhotos();
  EXPECT_EQ(p.cells[0], nullptr);
  EXPECT_EQ(p.cells[1], PhotoOf(b));
  EXPECT_EQ(p.cells[2], nullptr);
  EXPECT_TRUE(RemoveSelectedPagePhoto() == false) << "cell 2 is empty now";
  SendMessageA(b, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PageHoldsNoPhoto());
}

TEST_F(PageViewTest, RotateReplacesTheCellWithATurnedNewDocument) {
  HWND a = world_.Open(60, 40, "c:\\a.bmp");
  HWND b = world_.Open(40, 60, "c:\\b.bmp");
  SendMessageA(view_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(CellCentre(1).x, CellCentre(1).y));
  SendMessageA(view_, WM_LBUTTONUP, 0, MAKELPARAM(CellCentre(1).x, CellCentre(1).y));
  Command(CMD_PAGE_ROTATE);
  // The turned photo is a new, untitled document: clearing the page at the end asks
  // whether to save it.
  world_.platform.messages.answers.push_back(Answer::No);
  EXPECT_FALSE(IsWindow(b)) << "b left the page and closed";
  EXPECT_TRUE(IsWindow(a));
  const PagePhotos& p = CurrentPagePhotos();
  EXPECT_EQ(p.selected, 1) << "the selection does not move";
  ASSERT_NE(p.cells[1], nullptr);
  ImageLock turned(p.cells[1]);
  EXPECT_EQ(turned.width(), 60);
  EXPECT_EQ(turned.height(), 40);
  EXPECT_EQ(DocumentCount(), 2);
}

}  // namespace
}  // namespace quill::test
