/*
 * Runs the page view window: it paints the cells, follows the mouse, and carries out the cell,
 * layout, open and print commands. The handlers share one PageState with the layout, the photos
 * and the document window behind each photo. The Images belong to the documents, so
 * SyncWithDocuments runs before a photo's Image is read. New photos come in through PlaceNewPhoto,
 * and released ones go out through gOwners, which asks their document to close. ViewCells gives
 * painting and hit testing the same rectangles, and InstallPageView connects everything to the
 * main window's routes.
 */
#include "layout/win32/PageView.h"

#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "controls/win32/Controls.h"
#include "formats/FileDialogRules.h"
#include "formats/FileIO.h"
#include "formats/win32/OpenSave.h"
#include "image/DocumentRecord.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/ViewPainter.h"
#include "layout/ChosenFiles.h"
#include "layout/LayoutStrip.h"
#include "layout/PagePrint.h"
#include "layout/PageViewRules.h"
#include "layout/PreviewResample.h"
#include "layout/win32/Printer.h"
#include "ops/Rotate.h"
#include "shell/BusyCursor.h"
#include "shell/CommandIds.h"
#include "shell/Helpers.h"
#include "shell/MainWindowModel.h"
#include "shell/ProcessState.h"
#include "shell/ResourceIds.h"
#include "shell/SkinResourceIds.h"
#include "shell/StringTable.h"
#include "shell/win32/DroppedFiles.h"
#include "shell/win32/MainWindow.h"
#include "shell/win32/MainWindowRoutes.h"
#include "shell/win32/OpenCommands.h"
#include "shell/win32/ShellHelpers.h"
#include "shell/win32/ShellState.h"
#include "shell/win32/WindowClasses.h"

namespace quill {
namespace {

constexpr int kGetPhotosTitle = 2275;
// The buffer has to take the folder and all the names of a multiple selection.
constexpr std::size_t kGetPhotosBuffer = 15360;
constexpr int kPageHelpIndex = -2;  // the help route's index for the page's own topic (550)
constexpr int kRotateQuarter = 90;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kStripColour = RGB(114, 134, 217);
constexpr COLORREF kSelectedSample = RGB(188, 0, 35);
constexpr COLORREF kOtherSample = RGB(57, 83, 190);
constexpr COLORREF kNumberBox = RGB(192, 192, 64);
constexpr int kNumberFontHeight = 15;

// The page's state for the whole run.
struct PageState {
  PageLayout layout;
  PagePhotos photos;
  // The document window each photo on the page belongs to, so that a photo can be
  // checked against its document before it is touched.
  std::map<PhotoHandle, HWND> owners;
  // While a rotated photo is placed: the cell it replaces, standing in for the selection.
  int placingCell = -1;
  // Null while no page view window exists; the repaint and readout helpers check it.
  HWND view = nullptr;
  // True while a request for WM_MOUSELEAVE is pending. Windows drops the request once the message
  // is sent, so it has to be made again after each leave.
  bool trackingLeave = false;
  // Set around the page's own ReleaseCapture, which sends WM_CAPTURECHANGED before it returns;
  // OnCaptureLost would otherwise clear the drag source before the drop is carried out.
  bool releasingCapture = false;
};

PageState& Page() {
  static PageState s;
  return s;
}

HWND MainWindow() { return Shell().mainWindow; }

HINSTANCE Instance() { return Shell().instance ? Shell().instance : GetModuleHandleA(nullptr); }

// The Image a document holds at this moment, null when its record cannot be locked. It is read
// afresh on every call because an image command can replace the Image.
BlockHandle RecordImage(HWND document) {
  RecordLock record(ViewRecordOf(document));
  return record ? record->image : nullptr;
}

// The document that holds a photo: its own, if it still does, else any that does.
HWND DocumentOf(PhotoHandle photo) {
  PageState& s = Page();
  auto it = s.owners.find(photo);
  // The remembered window counts only if it is still a document window and still holds this very
  // Image.
  if (it != s.owners.end() && IsDocumentWindow(it->second) && RecordImage(it->second) == photo) return it->second;
  if (!MainWindow()) return nullptr;
  // Document windows are looked for among the direct children of the main window.
  for (HWND child = GetWindow(MainWindow(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsDocumentWindow(child) && RecordImage(child) == photo) return child;
  return nullptr;
}

// Documents are closed by their own close request, which may ask to save first.
class DocumentOwners final : public PhotoOwners {
 public:
  void PhotoLeftPage(PhotoHandle photo) override {
    // The lookup comes first because it uses the map entry. The entry is erased before WM_CLOSE is
    // sent, since SendMessage returns only after the close has been handled and code reached from
    // there should not find the old entry.
    HWND document = DocumentOf(photo);
    Page().owners.erase(photo);
    if (document) SendMessageA(document, WM_CLOSE, 0, 0);
  }
};
// Has no data of its own; it is handed to the photo functions that may release a photo.
DocumentOwners gOwners;

// Photos whose documents went, or whose documents now hold another Image (an image
// command replaced it), are brought up to date before any of them is looked at: the page
// never touches an Image its document has freed.
void SyncWithDocuments() {
  PageState& s = Page();
  // The handles are gathered into a list of their own, without nulls or duplicates, because
  // ForgetPhoto and ReplacePhoto change the cells while the loop below runs.
  std::vector<PhotoHandle> shown;
  auto note = [&](PhotoHandle p) {
    if (p && std::find(shown.begin(), shown.end(), p) == shown.end()) shown.push_back(p);
  };
  for (PhotoHandle p : s.photos.cells) note(p);
  note(s.photos.clipboard);
  note(s.photos.touchUp);
  for (PhotoHandle photo : shown) {
    auto it = s.owners.find(photo);
    if (it == s.owners.end()) {
      // Every photo comes onto the page with its document; one without is looked for.
      if (HWND holder = DocumentOf(photo))
        s.owners[photo] = holder;
      else
        ForgetPhoto(s.photos, photo);
      continue;
    }
    HWND document = it->second;
    // A closed document's Image is gone, even if a new Image now has the same handle.
    const BlockHandle now = IsDocumentWindow(document) ? RecordImage(document) : nullptr;
    if (now == photo) continue;
    // The window was copied out of the entry above, so the iterator is not needed after the erase.
    s.owners.erase(it);
    if (now) {
      ReplacePhoto(s.photos, photo, now);
      // The same document now answers for its new Image, so the next sync finds the two in
      // agreement.
      s.owners[now] = document;
    } else {
      ForgetPhoto(s.photos, photo);
    }
  }
}

// A null handle and a failed lock both give 0 by 0, which the drawing and printing plans treat as
// an empty cell.
PhotoSize SizeOfPhoto(PhotoHandle photo) {
  if (!photo) return {};
  ImageLock lock(photo);
  return lock ? PhotoSize{lock.width(), lock.height()} : PhotoSize{};
}

// The list has an entry for empty cells too, so that its index is the cell number PlanPagePrint
// expects.
std::vector<PhotoSize> CellPhotoSizes() {
  std::vector<PhotoSize> sizes(kPhotoCells);
  for (int i = 0; i < kPhotoCells; ++i) sizes[i] = SizeOfPhoto(Page().photos.cells[i]);
  return sizes;
}

RECT ToRect(const PageRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// --- The layout --------------------------------------------------------------------------

ProfileText ReadLabelFile() {
  const std::string path = ProgramDirectory() + kLabelFileName;
  File file = File::OpenForReading(path.c_str());
  // Without the file the caller gets an empty profile text rather than an error.
  if (!file) return ProfileText();
  std::string bytes(kMaxLabelFileBytes, '\0');
  const std::size_t got = file.read(&bytes[0], bytes.size());
  // Cut to the bytes actually read, so that the unused zero bytes do not reach the parser.
  bytes.resize(got);
  return ParseProfileText(bytes);
}

// The main window's choice comes first; without a main window or its state the layout keeps the
// family it has.
int CurrentLabelFamily() {
  const MainWindowState* state = MainWindow() ? MainWindowStateOf(MainWindow()) : nullptr;
  return state ? state->layout.labelIndex : Page().layout.family;
}

void ReportStripPages(int pages) {
  if (MainWindow()) SendMessageA(MainWindow(), kStripPageCountMessage, static_cast<WPARAM>(pages), 0);
}

// The printer's page, then the candidates of the mode.
void RecomputeFromPrinter() {
  // The context belongs to the caller and is deleted at once. It is asked for before the page
  // geometry is read.
  if (HDC dc = PrinterDeviceContext()) DeleteDC(dc);
  PageLayout& layout = Page().layout;
  layout.family = CurrentLabelFamily();
  // The family has to be in the layout before this call, which takes its input from there. The
  // result is the number of strip pages, passed on to the main window.
  ReportStripPages(RecomputePage(layout, PrinterPageGeometry(), ReadLabelFile()));
}

// The cells are worked out from the current client size on each call, so a resized view or a
// changed layout needs no stored rectangles brought up to date. The paper's own rectangle is
// handed back on request.
std::vector<PageRect> ViewCells(HWND view, PageRect* preview = nullptr) {
  RECT client;
  GetClientRect(view, &client);
  const PageRect paper = PreviewRect(Page().layout.geometry, client.right, client.bottom);
  if (preview) *preview = paper;
  return PreviewCells(Page().layout, Page().layout.selected, paper);
}

// The index is not checked here: callers compare it with the number of cells first.
PageRect AreaOf(const std::vector<PageRect>& cells, int cell) {
  return MarginArea(cells[cell], Page().layout.margin);
}

// The photo-size readout of the cell under the mouse (or the selected one).
void SendReadout() {
  PageState& s = Page();
  if (!s.view || !MainWindow()) return;
  SyncWithDocuments();
  // A layout of fewer cells moves the selection to its last cell at the next paint; the
  // readout already speaks of that cell.
  ClampSelection(s.photos, static_cast<int>(ViewCells(s.view).size()));
  const int cell = ReadoutCell(s.photos);
  const PhotoSize photo = SizeOfPhoto(PhotoInCell(s.photos, cell));
  const PageLayout& layout = s.layout;
  if (UsesSheets(layout.mode)) {
    if (layout.selected < 0 || layout.selected >= CandidateCount(layout)) return;
    const std::uint32_t packed = LabelReadout(layout, photo.width, photo.height);
    // The name is passed as a pointer into the layout. That works because SendMessage returns only
    // after the main window has handled the message, so the string outlives its use.
    SendMessageA(MainWindow(), kLabelReadoutMessage, packed,
                 reinterpret_cast<LPARAM>(layout.sheets[layout.selected].name.c_str()));
    return;
  }
  PackedReadout r;
  if (PackedReadoutFor(layout, cell, photo.width, photo.height, &r))
    SendMessageA(MainWindow(), kPackedReadoutMessage, r.inches, static_cast<LPARAM>(r.photo));
}

// In the other modes nothing is sent here; their readout follows the next change of hover, margin
// or photos.
void SendSheetReadout() {
  if (UsesSheets(Page().layout.mode)) SendReadout();
}

// No background erase is asked for, since PaintPage covers the whole client area from its memory
// picture.
void RepaintView() {
  if (Page().view) InvalidateRect(Page().view, nullptr, FALSE);
}

void RepaintStripWindow() {
  if (HWND strip = MainWindow() ? LayoutStripWindow(MainWindow()) : nullptr) InvalidateRect(strip, nullptr, FALSE);
}

// --- Painting -----------------------------------------------------------------------------

// A memory picture of a window's client area, copied to the window when it goes.
class Canvas {
 public:
  Canvas(HDC target, int width, int height) : target_(target), width_(width), height_(height) {
    dc_ = CreateCompatibleDC(target);
    // The bitmap is made to match the target, not dc_: a new memory context holds a one-pixel
    // monochrome bitmap, and a match to that would lose the colours. A side of 0 is raised to 1 so
    // that a bitmap can be made.
    bitmap_ = CreateCompatibleBitmap(target, std::max(width, 1), std::max(height, 1));
    old_ = SelectObject(dc_, bitmap_);
  }
  // The picture reaches the window here, so the target context must still be valid when the Canvas
  // goes. The old bitmap is selected back first because a bitmap should not be deleted while a
  // context holds it.
  ~Canvas() {
    BitBlt(target_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // A copy would draw and delete the same context and bitmap a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC target_, dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  int width_, height_;
};

void Fill(HDC dc, const PageRect& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  const RECT rect = ToRect(r);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Box(HDC dc, const PageRect& r, COLORREF fill, COLORREF outline) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, outline);
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  // The old objects go back into the context before the pen and brush are deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// The white outline of the selected cell, drawn by inverting: drawing it twice removes it.
void InvertOutline(HDC dc, const PageRect& r) {
  HPEN pen = CreatePen(PS_SOLID, 1, kWhite);
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // Exclusive-or with white flips every colour bit of the pixels under the line, so a second pass
  // restores them. The null brush above leaves the inside untouched.
  const int oldMode = SetROP2(dc, R2_XORPEN);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SetROP2(dc, oldMode);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// The dotted outline of the hovered cell, also inverted.
void HoverOutline(HDC dc, const PageRect& r) {
  const RECT rect = ToRect(r);
  DrawFocusRect(dc, &rect);
}

void DrawPicture(HDC dc, const Image& picture, int x, int y) {
  ImageLock lock(picture);
  // PreviewResample gives an empty Image when it cannot make a copy; the cell then shows the white
  // paper.
  if (!lock) return;
  // The copy already has its on-screen size, so it is sent pixel for pixel without stretching.
  SetDIBitsToDevice(dc, x, y, lock.width(), lock.height(), 0, 0, 0, lock.height(), lock.pixels(),
                    reinterpret_cast<const BITMAPINFO*>(lock.header()), DIB_RGB_COLORS);
}

void PaintPage(HWND view, HDC target) {
  PageState& s = Page();
  SyncWithDocuments();
  RECT client;
  GetClientRect(view, &client);
  // The canvas is copied to the window at the end of this function, which is before the caller's
  // EndPaint gives up the target.
  Canvas canvas(target, client.right, client.bottom);
  HDC dc = canvas.dc();
  Fill(dc, {0, 0, client.right, client.bottom}, kShellColour);
  PageRect paper;
  const std::vector<PageRect> cells = ViewCells(view, &paper);
  Fill(dc, paper, kWhite);
  ClampSelection(s.photos, static_cast<int>(cells.size()));

  HPALETTE oldPalette = nullptr;
  // On displays of 8 bits or fewer the shared palette is selected before any photo is drawn, so
  // that their colours are mapped through it.
  if (Shell().displayDepth <= 8 && Shell().colourCube) {
    oldPalette = SelectPalette(dc, Shell().colourCube, FALSE);
    RealizePalette(dc);
  }
  // Cells of one size showing one photo share its preview copy.
  std::map<std::tuple<PhotoHandle, int, int>, Image> copies;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const PhotoHandle photo = s.photos.cells[i];
    const PhotoSize size = SizeOfPhoto(photo);
    const CellPicture picture = PreviewCellPicture(cells[i], s.layout.margin, size.width, size.height);
    if (!picture.photo) {
      Box(dc, picture.blank, kWhite, kBlack);
      continue;
    }
    // Twenty equal cells that show one photo cost one resampling and twenty draws. The handle is
    // part of the key, so different photos of one size stay apart.
    const auto key = std::make_tuple(photo, picture.picture.width(), picture.picture.height());
    auto it = copies.find(key);
    if (it == copies.end()) {
      BorrowedImage source(photo);
      it = copies.emplace(key, PreviewResample(source.get(), picture.picture.width(), picture.picture.height())).first;
    }
    DrawPicture(dc, it->second, picture.picture.left, picture.picture.top);
  }
  // The palette is shared by the program, so it is taken out of the memory context before the
  // canvas deletes that context.
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  // Drawn last because it inverts what is already there; a photo drawn later would cover it, and
  // the next inversion would then add an outline instead of removing one.
  if (s.photos.selected < static_cast<int>(cells.size())) InvertOutline(dc, AreaOf(cells, s.photos.selected));
  // The fresh picture has no dotted outline. Forgetting the hover cell keeps HoverTo from drawing
  // one while trying to erase it, and lets the next mouse move draw it again.
  s.photos.hover = kNoCell;
}

void PaintStrip(HWND strip) {
  const PageLayout& layout = Page().layout;
  RECT client;
  GetClientRect(strip, &client);
  HDC target = GetDC(strip);
  if (!target) return;
  {
    // The inner block ends the canvas, and so copies it to the strip, before ReleaseDC gives the
    // target back.
    Canvas canvas(target, client.right, client.bottom);
    HDC dc = canvas.dc();
    Fill(dc, {0, 0, client.right, client.bottom}, kStripColour);
    HFONT font = CreateFontA(kNumberFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                             "Arial");
    for (int slot = 0; slot < kStripSlots; ++slot) {
      const int candidate = StripCandidate(layout, slot);
      // A slot without a candidate stays in the strip's background colour.
      if (candidate < 0) continue;
      const StripSlot place = StripSlotAt(layout.geometry, client.right, client.bottom, slot);
      Fill(dc, place.paper, kWhite);
      const COLORREF colour = candidate == layout.selected ? kSelectedSample : kOtherSample;
      for (const PageRect& cell : PreviewCells(layout, candidate, place.paper)) Box(dc, cell, colour, kWhite);
      const std::string number = StripLabelNumber(layout, candidate);
      // A candidate without a label number gets its sample but no number box.
      if (number.empty()) continue;
      const PageRect box = StripNumberBox(place);
      Fill(dc, box, kNumberBox);
      HGDIOBJ oldFont = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, kBlack);
      RECT r = ToRect(box);
      DrawTextA(dc, number.c_str(), static_cast<int>(number.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SelectObject(dc, oldFont);
    }
    // The font is selected out of the context after every number, so it can be deleted here.
    DeleteObject(font);
  }
  ReleaseDC(strip, target);
}

// --- Mouse --------------------------------------------------------------------------------

void SetPageCursor(PageCursor cursor) {
  // For Unchanged neither line applies and the cursor stays as it is.
  if (cursor == PageCursor::Grab) SetCursor(LoadCursorA(Instance(), MAKEINTRESOURCEA(IDC_GRAB)));
  if (cursor == PageCursor::Grabbing) SetCursor(LoadCursorA(Instance(), MAKEINTRESOURCEA(IDC_GRABBING)));
}

// A null instance makes LoadCursor look among the system's own cursors.
void RestoreArrow() { SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512))); }

// Moves the dotted outline from the old hover cell to a new one (the selected cell never
// has one) and makes it the hover cell.
void HoverTo(HWND view, const std::vector<PageRect>& cells, int cell) {
  PagePhotos& p = Page().photos;
  // Without this return, a move within one cell would draw the outline twice and so remove it.
  if (cell == p.hover) return;
  HDC dc = GetDC(view);
  const int count = static_cast<int>(cells.size());
  // Drawing the old outline again erases it. The tests match those for drawing the new one, so
  // that an outline is erased only where it was drawn.
  if (p.hover != kNoCell && p.hover != p.selected && p.hover < count) HoverOutline(dc, AreaOf(cells, p.hover));
  if (cell != kNoCell && cell != p.selected && cell < count) HoverOutline(dc, AreaOf(cells, cell));
  ReleaseDC(view, dc);
  // Set before the readout is sent, because ReadoutCell picks the hover cell from here.
  p.hover = cell;
  SendReadout();
}

void OnMouseMove(HWND view, int x, int y) {
  PageState& s = Page();
  if (!s.trackingLeave) {
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, view, 0};
    // If the request fails the flag stays false, and the next mouse move tries again.
    s.trackingLeave = TrackMouseEvent(&track) != FALSE;
  }
  SyncWithDocuments();
  const std::vector<PageRect> cells = ViewCells(view);
  const int cell = CellAt(cells, x, y);
  SetPageCursor(CursorOver(s.photos, cell));
  HoverTo(view, cells, cell);
}

// The mouse left the page: its dotted outline goes with it.
void OnMouseLeave(HWND view) {
  Page().trackingLeave = false;
  // During a drag the hover cell is kept, as the captured mouse goes on sending its moves to the
  // view.
  if (Page().photos.dragging) return;
  HoverTo(view, ViewCells(view), kNoCell);
}

void OnLeftButtonDown(HWND view, int x, int y) {
  // With the capture, the view also gets the button's release when it happens outside the window.
  SetCapture(view);
  SyncWithDocuments();
  const int cell = CellAt(ViewCells(view), x, y);
  // Comes before the cursor is chosen: it sets dragging, which turns the open hand into the closed
  // one.
  PressCell(Page().photos, cell);
  SetPageCursor(CursorOver(Page().photos, cell));
}

void OnLeftButtonUp(HWND view, int x, int y, bool ctrl) {
  PageState& s = Page();
  // Read before the capture is given up, so the decision below rests on the state at the moment of
  // release.
  const bool wasDragging = s.photos.dragging;
  if (GetCapture() == view) {
    s.releasingCapture = true;
    ReleaseCapture();
    s.releasingCapture = false;
  }
  // A press whose capture was lost has already been ended by OnCaptureLost; its release neither
  // drops a photo nor selects a cell.
  if (!wasDragging) return;
  SyncWithDocuments();
  const std::vector<PageRect> cells = ViewCells(view);
  const int cell = CellAt(cells, x, y);
  const ReleaseResult r = ReleaseCell(s.photos, cell, ctrl, gOwners);
  if (r.hadDragSource) RestoreArrow();
  if (r.dropped) {
    // A drop changes the pictures themselves, so the view is painted whole, with the selection
    // outline as part of it.
    InvalidateRect(view, nullptr, FALSE);
    if (MainWindow()) NotifyPageChanged(MainWindow());
  } else if (r.selectionMoved) {
    HDC dc = GetDC(view);
    const int count = static_cast<int>(cells.size());
    // A move of the selection alone is drawn by inverting outlines. If cell 3 was selected and
    // cell 7 is clicked, the dotted outline of 7 is removed, then the white one of 3, and then 7
    // gets the white one.
    if (s.photos.hover == cell && cell < count) HoverOutline(dc, AreaOf(cells, cell));
    if (r.previousSelected < count) InvertOutline(dc, AreaOf(cells, r.previousSelected));
    if (cell < count) InvertOutline(dc, AreaOf(cells, cell));
    ReleaseDC(view, dc);
  }
  // Sheet modes send the readout again for the newly selected cell.
  if (r.selectionMoved) SendSheetReadout();
}

// The capture went elsewhere while the button was down (a menu, another program): the
// drag ends without a drop. The page's own release at the button's release is no loss.
void OnCaptureLost(HWND view, HWND newCapture) {
  if (newCapture == view || Page().releasingCapture) return;
  PagePhotos& p = Page().photos;
  p.dragging = false;
  p.dragSource = kNoCell;
}

void OnDoubleClick(HWND view) {
  // Noted before the dialog, because afterwards the page may hold photos.
  const bool wasEmpty = PageHoldsNoPhoto();
  GetPhotos(MainWindow() ? MainWindow() : view);
  // From an empty page the whole main window is repainted, not just the view.
  if (wasEmpty && MainWindow()) {
    NotifyPageChanged(MainWindow());
    InvalidateRect(MainWindow(), nullptr, FALSE);
  }
  RepaintView();
}

void OnRightButtonDown(HWND view, int x, int y) {
  PageState& s = Page();
  SyncWithDocuments();
  const std::vector<PageRect> cells = ViewCells(view);
  const int cell = CellAt(cells, x, y);
  // Outside every cell no menu opens, and the cell remembered from the last menu stays.
  if (cell == kNoCell) return;
  HoverTo(view, cells, cell);
  // The menu's command arrives later as WM_COMMAND with an lParam of 0. CommandTarget then takes
  // the cell from here, so the command reaches the clicked cell even when another one is selected.
  s.photos.commandCell = cell;
  HMENU menu = LoadMenuA(Instance(), MAKEINTRESOURCEA(IDM_CELL_POPUP));
  if (!menu) return;
  HMENU items = GetSubMenu(menu, 0);
  const bool hasPhoto = PhotoInCell(s.photos, cell) != nullptr;
  const UINT photoState = MF_BYCOMMAND | (hasPhoto ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(items, CMD_PAGE_ROTATE, photoState);
  EnableMenuItem(items, CMD_PAGE_CUT, photoState);
  EnableMenuItem(items, CMD_PAGE_COPY, photoState);
  // Paste depends on the page clipboard, not on the clicked cell, so it is also offered over an
  // empty cell.
  EnableMenuItem(items, CMD_PAGE_PASTE, MF_BYCOMMAND | (s.photos.clipboard ? MF_ENABLED : MF_GRAYED));
  POINT at = {x, y};
  // The mouse message gives client coordinates, but TrackPopupMenu expects screen coordinates.
  ClientToScreen(view, &at);
  TrackPopupMenu(items, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, view, nullptr);
  // Destroying the loaded menu takes its submenu along, so items needs no call of its own.
  DestroyMenu(menu);
}

// --- Cell commands ------------------------------------------------------------------------

// The cell's photo turned a quarter and opened as a new document, which takes the cell's
// place without moving the selection.
void RotateCell(int cell) {
  PageState& s = Page();
  const PhotoHandle photo = PhotoInCell(s.photos, cell);
  if (!photo || !MainWindow()) return;
  Image turned;
  {
    // The block ends the borrowing before the new document is made, since placing that document
    // can close the one that owns the source.
    BorrowedImage source(photo);
    turned = RotateQuarter(source.get(), kRotateQuarter);
  }
  if (!turned) return;
  std::int32_t width, height;
  {
    // The size is read from the turned Image because a quarter turn swaps the sides: 640 by 480
    // becomes 480 by 640.
    ImageLock lock(turned);
    width = lock.width();
    height = lock.height();
  }
  MakeUntitledName(CurrentFileName, sizeof CurrentFileName, UntitledBaseStringId(ImageKind::Rgb24));
  // CreateDocument brings the new document to PlaceNewPhoto, which reads this value to choose the
  // cell. It goes back to -1 straight after, or later photos would land in this cell too.
  s.placingCell = cell;
  CreateDocument(MainWindow(), std::move(turned), width, height, bih::kInfoHeaderSize);
  s.placingCell = -1;
}

void OnCellCommand(int command, LPARAM extra) {
  PageState& s = Page();
  // Comes before the cell's photo is used, so a command does not act on a handle whose document
  // has closed.
  SyncWithDocuments();
  // An lParam of 100 stands for the selected cell; other values mean the cell the menu was opened
  // on.
  const int cell = CommandTarget(s.photos, static_cast<int>(extra));
  switch (command) {
    case CMD_PAGE_CUT: CutCell(s.photos, cell, gOwners); break;
    // Copying leaves the cells as they were, so it returns without the repaint and notice that
    // follow the switch.
    case CMD_PAGE_COPY: CopyCell(s.photos, cell, gOwners); return;
    case CMD_PAGE_PASTE: PasteCell(s.photos, cell, gOwners); break;
    case CMD_PAGE_HELP:
      if (MainRoutes().help.help && MainWindow()) MainRoutes().help.help(MainWindow(), kPageHelpIndex);
      return;
    case CMD_PAGE_ROTATE: RotateCell(cell); break;
    default: return;
  }
  RepaintView();
  if (MainWindow()) NotifyPageChanged(MainWindow());
}

// --- Messages from the main window --------------------------------------------------------

void OnMargin(int margin) {
  SetMargin(Page().layout, margin);
  RepaintView();
  SendReadout();
}

void OnRecompute() {
  RecomputeFromPrinter();
  // View and strip both draw from the recomputed layout, so they are repainted after it.
  RepaintView();
  RepaintStripWindow();
  SendSheetReadout();
}

void OnLayoutMode(int mode) {
  // A mode outside the known range leaves the current one in place; the layout is recomputed in
  // either case.
  if (mode >= kLabelMode && mode <= kOneSizeMode) Page().layout.mode = mode;
  OnRecompute();
}

void OnStripClicked(HWND strip, int x) {
  RECT client;
  GetClientRect(strip, &client);
  // When ClickStrip reports false, neither window is repainted and no readout is sent.
  if (!ClickStrip(Page().layout, x, client.right)) return;
  InvalidateRect(strip, nullptr, FALSE);
  RepaintView();
  SendSheetReadout();
}

void OnStripPage(int stripPage) {
  if (!ShowStripPage(Page().layout, stripPage)) return;
  RepaintStripWindow();
  RepaintView();
  SendSheetReadout();
}

void OnTakeTouchUpPhoto() {
  SyncWithDocuments();
  PagePhotos& p = Page().photos;
  // Taken once per request: later moves of the selection do not change it, while a sync still
  // notices when its document closes or changes its Image.
  p.touchUp = PhotoInCell(p, p.selected);
}

}  // namespace

LRESULT CALLBACK PageViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Page().view = hwnd;
      // A new window shows no dotted outline yet, whatever an earlier one had.
      Page().photos.hover = kNoCell;
      return 0;
    case WM_DESTROY:
      // Cleared only if it is this window, so that the end of an older view does not disconnect a
      // newer one.
      if (Page().view == hwnd) Page().view = nullptr;
      Page().trackingLeave = false;
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintPage(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        POINT at;
        // WM_SETCURSOR carries no position, so it is asked for and turned into client coordinates
        // for the hit test.
        GetCursorPos(&at);
        ScreenToClient(hwnd, &at);
        SyncWithDocuments();
        const PageCursor cursor = CursorOver(Page().photos, CellAt(ViewCells(hwnd), at.x, at.y));
        if (cursor != PageCursor::Unchanged) {
          SetPageCursor(cursor);
          // TRUE ends the handling here; DefWindowProc would put the class cursor back.
          return TRUE;
        }
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
      // These macros keep the sign: while the mouse is captured, a point left of or above the view
      // has negative coordinates.
      OnMouseMove(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnLeftButtonUp(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_CONTROL) != 0);
      return 0;
    case WM_CAPTURECHANGED:
      OnCaptureLost(hwnd, reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(hwnd);
      return 0;
    case WM_RBUTTONDOWN:
      OnRightButtonDown(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_COMMAND:
      OnCellCommand(LOWORD(wParam), lParam);
      return 0;
    case WM_DROPFILES:
      // Without a main window to take the files, DragFinish still has to free the memory of the
      // drop.
      if (MainWindow()) HandleDroppedFiles(MainWindow(), reinterpret_cast<HDROP>(wParam));
      else DragFinish(reinterpret_cast<HDROP>(wParam));
      return 0;
    case page_message::kMargin:
      OnMargin(static_cast<int>(wParam));
      return 0;
    case page_message::kRecomputeFromPrinter:
      OnRecompute();
      return 0;
    case page_message::kTakeTouchUpPhoto:
      OnTakeTouchUpPhoto();
      return 0;
    case page_message::kRecomputeCells:
      // A repaint is enough, because PaintPage works out the cells again through ViewCells.
      RepaintView();
      return 0;
    case page_message::kLayoutMode:
      OnLayoutMode(static_cast<int>(wParam));
      return 0;
    case kStripPaint:
      if (HWND strip = reinterpret_cast<HWND>(lParam)) PaintStrip(strip);
      return 0;
    case kStripClicked:
      // The cast to short keeps a negative x negative.
      if (HWND strip = reinterpret_cast<HWND>(lParam)) OnStripClicked(strip, static_cast<short>(LOWORD(wParam)));
      return 0;
    case page_message::kStripPage:
      OnStripPage(static_cast<int>(wParam));
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void PlaceNewPhoto(HWND document) {
  PageState& s = Page();
  const BlockHandle photo = RecordImage(document);
  if (!photo) return;
  // Runs before the new owner is entered. If the new Image has the handle value of one whose
  // document has closed, the cells still showing the old one forget it first; entering the owner
  // earlier would make them appear to show the new photo.
  SyncWithDocuments();
  s.owners[photo] = document;
  // Set only while RotateCell creates its document; at other times the photo goes to the selected
  // cell and the selection moves on.
  if (s.placingCell >= 0)
    PlacePhotoInCell(s.photos, s.placingCell, photo, gOwners);
  else
    PlacePhoto(s.photos, photo, gOwners);
  RepaintView();
  SendReadout();
}

bool PageHoldsNoPhoto() {
  // Photos whose documents have closed no longer count, so they are dropped before the test.
  SyncWithDocuments();
  return PageIsEmpty(Page().photos);
}

void ClearPage() {
  PageState& s = Page();
  // Cells and owners are emptied before the documents close, so that the page holds no handle to
  // an Image that is being freed.
  EmptyPage(s.photos);
  s.owners.clear();
  CloseAllDocuments();
  RepaintView();
}

bool RemoveSelectedPagePhoto() {
  SyncWithDocuments();
  const bool removed = RemoveSelectedPhoto(Page().photos, gOwners);
  RepaintView();
  return removed;
}

void GetPhotos(HWND owner) {
  // Zero-filled, so the dialog opens without a suggested file name.
  std::string buffer(kGetPhotosBuffer, '\0');
  const std::string title = Text(kGetPhotosTitle);
  const std::string filters = OpenFilterList();
  const std::string folder = Shell().recent.slot(0);
  // The two dialog styles return several names in different forms: the Explorer style separates
  // them with null characters, the old one with spaces. ChosenFiles is therefore told which was
  // used.
  const bool explorer = IsNewShell();
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.hInstance = Instance();
  ofn.lpstrFilter = filters.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(DialogSettings().openFilterIndex);
  ofn.lpstrFile = &buffer[0];
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title.c_str();
  ofn.Flags = OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | (explorer ? OFN_EXPLORER : 0);
  if (!GetOpenFileNameA(&ofn)) return;
  // Remembered only after the dialog was confirmed; a cancelled one leaves the filter as it was.
  DialogSettings().openFilterIndex = static_cast<int>(ofn.nFilterIndex);

  BusyCursor busy;
  PollAbort(AbortSource::Escape);  // an Esc already down does not stop the first file
  // Every way out of the loop is a break, so the line after it sets the flag back in all cases.
  BatchOpen = false;
  int opened = 0;
  for (const std::string& name : ChosenFiles(buffer.data(), buffer.size(), explorer)) {
    if (!SetCurrentFileName(name.c_str())) {
      // The busy cursor ends before the message is shown.
      busy.end();
      ShowPathTooLong(name);
      break;
    }
    // The first file that cannot be opened ends the batch; photos placed before it stay.
    if (!OpenImageFile(owner)) break;
    ++opened;
    if (PollAbort(AbortSource::Escape)) break;
  }
  BatchOpen = true;
  // Placing a photo moves the selection on. With cell 4 selected, one file goes into 4, moves the
  // selection to 5 and comes back to 4; two files fill 4 and 5 and leave 6 selected.
  if (opened == 1) StepSelectionBack(Page().photos);
}

void PrintPage(HWND owner) {
  PageState& s = Page();
  SyncWithDocuments();
  if (PageIsEmpty(s.photos)) {
    Beep();
    return;
  }
  const PrintOffsets offsets =
      Shell().settings ? ReadPrintOffsets(*Shell().settings, s.layout.geometry) : PrintOffsets();
  BusyCursor busy;
  const std::vector<PrintPlacement> plan = PlanPagePrint(s.layout, CellPhotoSizes(), offsets);
  // The number of copies is set before the device context is asked for.
  if (const MainWindowState* state = MainWindow() ? MainWindowStateOf(MainWindow()) : nullptr)
    SetPrinterCopies(state->copies);
  HDC dc = PrinterDeviceContext();
  if (!dc) return;
  SetStretchBltMode(dc, COLORONCOLOR);
  const std::string name = Text(kPrintDocumentNameId);
  DOCINFOA doc = {};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = name.c_str();
  // A result of 0 or less means the job did not start, so there is nothing to end or abort.
  if (StartDocA(dc, &doc) > 0) {
    if (StartPage(dc) > 0) {
      // A photo of more pixels than its place on the paper is first reduced to that
      // place's printer pixels, taking the nearest pixel as the colour-on-colour stretch
      // does: the driver gets what the page can show rather than the whole camera picture.
      std::map<std::tuple<PhotoHandle, int, int>, Image> reduced;
      for (const PrintPlacement& p : plan) {
        const PhotoHandle handle = s.photos.cells[p.cell];
        BorrowedImage photo(handle);
        const PhotoSize size = SizeOfPhoto(handle);
        const Image* drawn = &photo.get();
        // Both sides must be larger. A photo of 4000 by 3000 for a place of 1200 by 900 shrinks
        // from 12 million pixels to about 1.1 million; one that is larger on one side alone is
        // drawn as it is.
        if (size.width > p.dest.width() && size.height > p.dest.height()) {
          const auto key = std::make_tuple(handle, p.dest.width(), p.dest.height());
          auto it = reduced.find(key);
          if (it == reduced.end())
            it = reduced.emplace(key, PreviewResample(photo.get(), p.dest.width(), p.dest.height())).first;
          // If the reduced copy could not be made, the original is drawn instead. The pointer
          // stays good while the map grows, since std::map does not move its entries.
          if (it->second) drawn = &it->second;
        }
        DrawImageOnPrinter(dc, *drawn, p.dest.left, p.dest.top, p.dest.width(), p.dest.height());
      }
      EndPage(dc);
      EndDoc(dc);
    } else {
      // Without a started page the job is dropped rather than ended, so no document is sent for
      // printing.
      AbortDoc(dc);
    }
  }
  DeleteDC(dc);
}

BlockHandle PageTouchUpPhoto() {
  SyncWithDocuments();
  return Page().photos.touchUp;
}

// The label file is read again on every call, so a changed file shows at once.
std::vector<LabelFamily> PageLabelFamilies() { return ReadLabelFamilies(ReadLabelFile()); }

const PageLayout& CurrentPageLayout() { return Page().layout; }
// The reference is to the live state, not a copy: later edits of the page show through it.
const PagePhotos& CurrentPagePhotos() {
  SyncWithDocuments();
  return Page().photos;
}

void InstallPageView() {
  // A test harness may have put its own page view in place already.
  if (!WindowProcedures().pageView) WindowProcedures().pageView = PageViewProc;
  // Like the window procedure, an existing hook is kept, whereas the routes below are overwritten.
  if (!DocumentWindowHooks().placeOnPage) DocumentWindowHooks().placeOnPage = PlaceNewPhoto;
  PageRoutes& page = MainRoutes().page;
  page.isEmpty = PageHoldsNoPhoto;
  page.getPhotos = GetPhotos;
  page.clear = [](HWND) { ClearPage(); };
  page.removeSelectedPhoto = RemoveSelectedPagePhoto;
  page.print = PrintPage;
  page.touchUpPhoto = PageTouchUpPhoto;
  page.labelFamilyCount = [] { return static_cast<int>(PageLabelFamilies().size()); };
  page.labelFamilyName = [](int index) {
    const std::vector<LabelFamily> families = PageLabelFamilies();
    // The file is read anew for the count and for each name, so an index from an earlier count may
    // no longer fit; it then gives an empty name.
    return index >= 0 && index < static_cast<int>(families.size()) ? families[index].name : std::string();
  };
}

}  // namespace quill
