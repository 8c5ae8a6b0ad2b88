/*
 * Runs a document from creation to destruction: CreateDocument hands a record to the new window,
 * the message handlers work on that record, and OnDestroy frees it. The record holds the picture,
 * its size and its zoom, while the scroll offset lives only in the window's scroll bars, so
 * UpdateScrollRanges has to follow a change of zoom or client size. Close requests pass through
 * OnCloseRequest, which may ask and save; calling DestroyWindow directly skips the question. One
 * shared state object keeps the active window, the count and the flags that guard against
 * re-entry.
 */
#include "image/win32/DocumentWindow.h"

#include <cstring>
#include <string>
#include <vector>

#include "formats/win32/OpenSave.h"
#include "image/DocumentRecord.h"
#include "image/ViewGeometry.h"
#include "image/win32/FullScreenView.h"
#include "image/win32/ViewPainter.h"
#include "ops/KindConversion.h"
#include "shell/BusyCursor.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "shell/StringTable.h"
#include "shell/win32/ShellState.h"
#include "shell/win32/WindowClasses.h"
#include "tools/StatusHelpers.h"

namespace quill {
namespace {

constexpr int kModifiedQuestion = 2363;
constexpr int kNewQuestion = 2364;
constexpr int kCloseWithoutSaving = 2333;
constexpr const char* kProgramTitleText = "Quillora 2.0";
constexpr const char* kPageViewClass = "viewwnd";
constexpr const char* kSampleStripClass = "sampwnd";
// The answers of DocumentNeedsSave. An untitled document never answers kModified, because its
// title is tested before its modified flag.
constexpr int kNothingToSave = 0, kModified = 1, kUntitled = 2;
constexpr int kMoveSelectionShift = 1, kMoveSelectionCtrl = 2;

// The process-wide document state.
struct Documents {
  // Null after a document is destroyed, even when others remain; CloseActiveDocuments then picks a
  // successor itself.
  HWND active = nullptr;
  int count = 0;
  // Filled just before CreateWindowExA and taken by OnCreate, which runs inside that call.
  BlockHandle handingOver = nullptr;  // the record of the window being created
  // One flag for all untitled documents together, not one per window.
  bool untitledAsked = false;
  bool shuttingDown = false;
  // True while the toolMouse hook runs, so a mouse message delivered from inside the hook is
  // dropped.
  bool mouseBusy = false;
  // Shared by all views: while one is being updated, a request for any other returns without
  // effect too.
  bool updatingScrollBars = false;
};

Documents& State() {
  static Documents d;
  return d;
}

// The window title doubles as the file name: the untitled test and the close question both read it
// from here. A title too long for the buffer is cut.
std::string TitleOf(HWND window) {
  char title[kPathCapacity] = {};
  GetWindowTextA(window, title, sizeof title);
  return title;
}

HWND MainWindowOf(HWND window) {
  return Shell().mainWindow ? Shell().mainWindow : GetParent(window);
}

// Ignores case, as Windows does for class names. If the name can't be read, the buffer stays empty
// and matches none of the classes asked for here.
bool ClassIs(HWND window, const char* name) {
  char cls[64] = {};
  GetClassNameA(window, cls, sizeof cls);
  return lstrcmpiA(cls, name) == 0;
}

struct ViewSize {
  int width = 0, height = 0, zoom = 0;
};

// Copies the values out so that the record is no longer locked when the caller goes on to window
// calls, which can send messages back to this window. Without a record all three values are 0.
ViewSize SizeOf(HWND view) {
  ViewSize v;
  RecordLock record(ViewRecordOf(view));
  if (record) {
    v.width = record->width;
    v.height = record->height;
    v.zoom = record->zoom;
  }
  return v;
}

// Frees what the record owns before the record itself. The palette is a GDI object and needs
// DeleteObject; the other three are memory blocks. The inner braces end the lock before the block
// it refers to is freed.
void FreeRecord(BlockHandle block) {
  {
    RecordLock record(block);
    if (record) {
      FreeBlock(record->image);
      if (record->palette) DeleteObject(static_cast<HPALETTE>(record->palette));
      FreeBlock(record->floating);
      FreeBlock(record->mask);
      std::memset(&*record, 0, sizeof(DocumentRecord));
    }
  }
  FreeBlock(block);
}

// --- Window messages ----------------------------------------------------------------------

bool OnCreate(HWND hwnd) {
  Documents& d = State();
  ++d.count;
  d.active = hwnd;
  // The slot must be filled before UpdateScrollRanges, which reads the picture's size and zoom
  // through it. From here on the window owns the record and OnDestroy frees it.
  SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(d.handingOver));
  d.handingOver = nullptr;
  UpdateScrollRanges(hwnd);
  if (d.count == 1) SetFocus(hwnd);
  return true;
}

void OnDestroy(HWND hwnd) {
  Documents& d = State();
  --d.count;
  d.untitledAsked = false;
  // Both hooks run while the slot still holds the record, so they can still look up the document
  // they are letting go.
  if (DocumentWindowHooks().dropUndo) DocumentWindowHooks().dropUndo(hwnd);
  if (DocumentWindowHooks().releaseTools) DocumentWindowHooks().releaseTools(hwnd);
  BlockHandle record = ViewRecordOf(hwnd);
  // Emptied before the record is freed, so that a later lookup through this window doesn't reach a
  // freed block.
  SetWindowLongPtrA(hwnd, 0, 0);
  FreeRecord(record);
  d.active = nullptr;
  // Comes after the active window is cleared, because the status is built from the active
  // document's record.
  if (!d.shuttingDown) ShowDocumentStatus();
}

// Takes the document as a parameter, whereas SetModified works on the active one; the window being
// closed need not be active.
void ClearModified(HWND document) {
  RecordLock record(ViewRecordOf(document));
  if (record) record->modified = 0;
}

// The close question. The document goes when the answer is No, or Yes and the save
// worked. A Save As that was cancelled or a save that failed keeps it, and the next close
// request asks again: the photo is not lost by a slip in the dialog.
void OnCloseRequest(HWND hwnd) {
  // Asked once and kept: for an untitled document the call sets untitledAsked, so a second call
  // here would answer that there is nothing to save.
  const int needs = DocumentNeedsSave(hwnd);
  if (needs == kNothingToSave) {
    DestroyWindow(hwnd);
    return;
  }
  const std::string text =
      "The File: " + TitleOf(hwnd) + Text(needs == kModified ? kModifiedQuestion : kNewQuestion);
  const Answer answer = CurrentPlatform().messages->show(hwnd, text, kProgramTitleText,
                                                         MessageIcon::Question,
                                                         MessageButtons::YesNoCancel);
  if (answer == Answer::Cancel) return;
  if (answer == Answer::No) {
    DestroyWindow(hwnd);
    return;
  }
  if (SaveDocument(hwnd)) {
    ClearModified(hwnd);
    // OnDestroy calls this hook again for the same window, so dropUndo has to accept a document it
    // has already forgotten.
    if (DocumentWindowHooks().dropUndo) DocumentWindowHooks().dropUndo(hwnd);
    DestroyWindow(hwnd);
  } else {
    // DocumentNeedsSave set this flag above; left set, it would let the next close request discard
    // an untitled photo without a question.
    State().untitledAsked = false;
  }
}

void ScrollView(HWND hwnd, int bar, int code, int thumb) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int extent = bar == SB_HORZ ? client.right : client.bottom;
  int minimum = 0, maximum = 0;
  GetScrollRange(hwnd, bar, &minimum, &maximum);
  const int position = GetScrollPos(hwnd, bar);
  const int target = ScrollTarget(code, position, thumb, extent, maximum);
  // At either end of the range the target equals the position, and nothing is moved or repainted.
  if (target == position) return;
  SetScrollPos(hwnd, bar, target, TRUE);
  // The picture moves against the scroll position: going from 40 to 56 gives -16, which shifts the
  // pixels 16 to the left or up. Only the strip uncovered by the shift is invalidated, and
  // UpdateWindow paints it at once.
  const int moved = position - target;
  ScrollWindowEx(hwnd, bar == SB_HORZ ? moved : 0, bar == SB_VERT ? moved : 0, nullptr, nullptr,
                 nullptr, nullptr, SW_INVALIDATE);
  UpdateWindow(hwnd);
}

// Whether the zoomed picture is larger than the client along a bar's direction.
bool Overflows(HWND hwnd, int bar) {
  // The comparison is strict, so a picture exactly as long as the client doesn't count as larger.
  const ViewSize v = SizeOf(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  return bar == SB_HORZ ? ZoomedLength(v.width, v.zoom) > client.right
                        : ZoomedLength(v.height, v.zoom) > client.bottom;
}

// Gate for the keyboard only; scroll bar messages go straight to ScrollView. The thumb argument is
// 0 because the codes sent by keys carry no thumb position.
void ScrollIfLarger(HWND hwnd, int bar, int code) {
  if (Overflows(hwnd, bar)) ScrollView(hwnd, bar, code, 0);
}

void OnKeyDown(HWND hwnd, UINT key) {
  if (DocumentWindowHooks().mouseDragging && DocumentWindowHooks().mouseDragging()) return;
  // GetKeyState sets the top bit of its signed result while a key is down, hence the test for a
  // negative value.
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  int dx = 0, dy = 0;
  switch (key) {
    case VK_PRIOR:
      ScrollIfLarger(hwnd, ctrl ? SB_HORZ : SB_VERT, kScrollPageUp);
      return;
    case VK_NEXT:
      ScrollIfLarger(hwnd, ctrl ? SB_HORZ : SB_VERT, kScrollPageDown);
      return;
    case VK_ADD:
    case VK_SUBTRACT:
      // Sent as a command to the main window instead of calling ZoomCommand, which doesn't refresh
      // the status line itself. Without Ctrl the key does nothing.
      if (ctrl)
        SendMessageA(MainWindowOf(hwnd), WM_COMMAND, key == VK_ADD ? kZoomIn : kZoomOut, 0);
      return;
    case VK_LEFT: dx = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_UP: dy = -1; break;
    case VK_DOWN: dy = 1; break;
    default: return;
  }
  // An arrow with Shift or Ctrl never scrolls, even when no moveSelection hook is installed. With
  // both keys held, Shift decides the mode.
  if (shift || ctrl) {
    if (DocumentWindowHooks().moveSelection)
      DocumentWindowHooks().moveSelection(hwnd, dx, dy, shift ? kMoveSelectionShift : kMoveSelectionCtrl);
    return;
  }
  if (dx) ScrollIfLarger(hwnd, SB_HORZ, dx < 0 ? kScrollLineUp : kScrollLineDown);
  if (dy) ScrollIfLarger(hwnd, SB_VERT, dy < 0 ? kScrollLineUp : kScrollLineDown);
}

void OnMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Documents& d = State();
  if (d.mouseBusy || !DocumentWindowHooks().toolMouse) return;
  d.mouseBusy = true;
  DocumentWindowHooks().toolMouse(hwnd, message, wParam, lParam);
  d.mouseBusy = false;
}

// Children of the main window that a close of all documents leaves alone.
bool IsPageWindow(HWND child) {
  return ClassIs(child, kPageViewClass) || ClassIs(child, kSampleStripClass);
}

// Returns a snapshot, because closing a window while walking the sibling chain would lose the
// place in it. A window in the list may be gone by the time its turn comes, so callers test
// IsWindow first.
std::vector<HWND> ClosableChildren(HWND main) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (!IsPageWindow(c)) children.push_back(c);
  return children;
}

// Takes a snapshot for the same reason as ClosableChildren, but keeps only windows that really
// carry a document record. Empty when there is no main window.
std::vector<HWND> AllDocuments() {
  std::vector<HWND> docs;
  HWND main = Shell().mainWindow;
  if (!main) return docs;
  for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsDocumentWindow(c)) docs.push_back(c);
  return docs;
}

// Needs a save, without spending the one question an untitled document gets.
bool WouldAsk(HWND document) {
  if (IsUntitledName(TitleOf(document).c_str())) return !State().untitledAsked;
  RecordLock record(ViewRecordOf(document));
  return record && record->modified;
}

void SwitchCursor(bool busy) {
  SetCursor(LoadCursorA(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

}  // namespace

DocumentHooks& DocumentWindowHooks() {
  static DocumentHooks hooks;
  return hooks;
}

LRESULT CALLBACK DocumentWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Returning -1 from WM_CREATE makes CreateWindowExA fail and return null.
      return OnCreate(hwnd) ? 0 : -1;
    case WM_DESTROY:
      OnDestroy(hwnd);
      return 0;
    case WM_SIZE:
      UpdateScrollRanges(hwnd);
      return 0;
    case WM_PAINT:
      PaintView(hwnd, kPaintScrolled);
      return 0;
    case WM_CLOSE:
      OnCloseRequest(hwnd);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      ScrollView(hwnd, message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      OnMouse(hwnd, message, wParam, lParam);
      return 0;
    case kRealizeViewPalette:
      return RealizeViewPalette(hwnd);
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

HWND CreateDocument(HWND parent, Image image, int width, int height, std::uint32_t headerBytes) {
  if (!image) return nullptr;
  BusyCursor busy;
  // A 24-bit Image is converted too when its header size differs from kInfoHeaderSize, so the
  // record always describes a 24-bit picture behind a header of that size.
  if (headerBytes != bih::kInfoHeaderSize || ImageKindOf(image) != ImageKind::Rgb24) {
    image = ConvertToRgb24(image);
    if (!image) return nullptr;
    headerBytes = bih::kInfoHeaderSize;
  }
  BlockHandle block = AllocDocumentRecord();
  if (!block) return nullptr;
  const InitialView view = InitialDocumentView(width, height);
  {
    RecordLock record(block);
    // The record owns the picture from here, so FreeRecord on the failure path below frees both.
    record->image = image.release();
    record->headerBytes = static_cast<std::uint16_t>(headerBytes);
    // Width and height are kept in 16 bits, so a caller must not pass more than 65535 for either.
    record->width = static_cast<std::uint16_t>(width);
    record->height = static_cast<std::uint16_t>(height);
    record->zoom = view.zoom;
  }
  Documents& d = State();
  d.handingOver = block;
  HWND window = CreateWindowExA(0, kDocumentClass, CurrentFileName, WS_CHILD, view.x, view.y,
                                view.windowWidth, view.windowHeight, parent, nullptr,
                                Shell().instance ? Shell().instance : GetModuleHandleA(nullptr),
                                nullptr);
  if (!window) {
    d.handingOver = nullptr;
    FreeRecord(block);
    return nullptr;
  }
  busy.end();
  if (DocumentWindowHooks().placeOnPage) {
    DocumentWindowHooks().placeOnPage(window);
    // The hook may close another document, and OnDestroy would then leave none active, so the new
    // window is made active again. It may also have destroyed the new window, hence both IsWindow
    // tests.
    if (IsWindow(window)) d.active = window;
  }
  return IsWindow(window) ? window : nullptr;
}

HWND ActiveDocument() { return State().active; }

int DocumentCount() { return State().count; }

// The class is checked before slot 0 is read, since a window of another class may keep something
// else there or have no slot at all.
bool IsDocumentWindow(HWND window) {
  return window && IsWindow(window) && ClassIs(window, kDocumentClass) &&
         IsDocumentRecordBlock(ViewRecordOf(window));
}

// Not a plain query: the first call for an untitled document uses up the shared question. With two
// untitled documents and no window destroyed in between, the first call returns 2 and the second
// returns 0. WouldAsk looks without changing anything.
int DocumentNeedsSave(HWND document) {
  if (IsUntitledName(TitleOf(document).c_str())) {
    if (State().untitledAsked) return kNothingToSave;
    State().untitledAsked = true;
    return kUntitled;
  }
  RecordLock record(ViewRecordOf(document));
  return record && record->modified ? kModified : kNothingToSave;
}

// Any value but 1 clears the flag, so the 2 passed after a save becomes 0. Without an active
// document nothing happens.
void SetModified(int value) {
  RecordLock record(ViewRecordOf(State().active));
  if (record) record->modified = value == 1 ? 1 : 0;
}

void CloseAllDocuments() {
  HWND main = Shell().mainWindow;
  if (!main) return;
  for (std::vector<HWND> children = ClosableChildren(main); !children.empty();
       children = ClosableChildren(main)) {
    // Every round asks again, the untitled documents included.
    State().untitledAsked = false;
    for (HWND child : children)
      if (IsWindow(child)) SendMessageA(child, WM_CLOSE, 0, 0);
    // Documents that refused are asked again on the next round; any other window that
    // ignores a close request would hold the loop forever, so it goes now.
    for (HWND child : ClosableChildren(main))
      if (!IsDocumentWindow(child)) DestroyWindow(child);
  }
}

bool CloseActiveDocuments() {
  if (DocumentWindowHooks().closeAlbum) DocumentWindowHooks().closeAlbum();
  // Closing a document leaves none active; the next one left takes its place, so that
  // every document is asked and a refusal by any of them keeps the program open.
  for (;;) {
    HWND active = State().active;
    if (!active) {
      const std::vector<HWND> left = AllDocuments();
      if (left.empty()) return true;
      active = State().active = left.front();
    }
    // SendMessageA returns only after the question, a save and the destruction are over, so a
    // window that still exists afterwards has refused.
    SendMessageA(active, WM_CLOSE, 0, 0);
    if (IsWindow(active)) return false;
  }
}

bool CloseAllWithoutSaving() {
  const std::vector<HWND> docs = AllDocuments();
  bool ask = false;
  // Every document is examined before any is destroyed, so answering No leaves them all open.
  // WouldAsk is used because DocumentNeedsSave would spend the untitled question even when the
  // user backs out.
  for (HWND doc : docs) ask = ask || WouldAsk(doc);
  if (ask && !AskYesNo(nullptr, kCloseWithoutSaving)) return false;
  for (HWND doc : docs)
    if (IsWindow(doc)) DestroyWindow(doc);
  return true;
}

void SetShuttingDown(bool shuttingDown) { State().shuttingDown = shuttingDown; }

void ShowDocumentStatus() {
  BlockHandle image = nullptr;
  int zoom = 0;
  {
    RecordLock record(ViewRecordOf(State().active));
    if (record) {
      image = record->image;
      zoom = record->zoom;
    }
  }
  // Covers both cases, no active document and a record without a picture.
  if (!image) {
    ShowViewState(nullptr, 0);
    return;
  }
  // The record still owns the block; it is only lent to the status display, after the record's
  // lock has ended.
  BorrowedImage photo(image);
  ShowViewState(&photo.get(), zoom);
}

bool ZoomCommand(int command) {
  HWND hwnd = State().active;
  if (!hwnd) return false;
  const ViewSize v = SizeOf(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  const FitClient fit{client.right, client.bottom, GetSystemMetrics(SM_CYHSCROLL)};
  const ZoomOutcome outcome = ZoomForCommand(command, v.zoom, v.width, v.height, fit);
  if (outcome.beep) Beep();
  // A command can beep and still change nothing, so the beep is handled first.
  if (!outcome.changed) return false;
  {
    RecordLock record(ViewRecordOf(hwnd));
    if (record) record->zoom = outcome.zoom;
  }
  // The record already holds the new zoom here, but the scroll positions are still those of the
  // old one until UpdateScrollRanges has run.
  if (DocumentWindowHooks().zoomChanged) DocumentWindowHooks().zoomChanged(hwnd);
  UpdateScrollRanges(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// The point is written in both cases, so a caller that needs a real hit must check the result.
bool ClientToImage(HWND view, POINT client, POINT* image) {
  const ViewSize v = SizeOf(view);
  const ImagePoint p = ClientToImagePoint(client.x, client.y, GetScrollPos(view, SB_HORZ),
                                          GetScrollPos(view, SB_VERT), v.zoom, v.width, v.height);
  image->x = p.x;
  image->y = p.y;
  return p.inside;
}

bool ImageRectToClient(HWND view, const RECT& image, RECT* client) {
  const ViewSize v = SizeOf(view);
  const ClientRectResult r = ImageRectToClientRect(
      {image.left, image.top, image.right, image.bottom}, GetScrollPos(view, SB_HORZ),
      GetScrollPos(view, SB_VERT), v.zoom, v.width, v.height);
  *client = {r.rect.left, r.rect.top, r.rect.right, r.rect.bottom};
  return r.inside;
}

void UpdateScrollRanges(HWND view, bool hundredAs99) {
  Documents& d = State();
  // Showing or hiding a bar resizes the client, which asks for this again.
  if (d.updatingScrollBars) return;
  d.updatingScrollBars = true;
  const ViewSize v = SizeOf(view);
  // Positions and maxima must be read before the ranges are set to 0 below, which would lose them.
  const int oldX = GetScrollPos(view, SB_HORZ), oldY = GetScrollPos(view, SB_VERT);
  int minimum = 0, oldMaxX = 0, oldMaxY = 0;
  GetScrollRange(view, SB_HORZ, &minimum, &oldMaxX);
  GetScrollRange(view, SB_VERT, &minimum, &oldMaxY);
  // An empty range hides a bar, so the client measured next is the full one without bars. The
  // result then doesn't depend on which bars were showing before.
  SetScrollRange(view, SB_HORZ, 0, 0, FALSE);
  SetScrollRange(view, SB_VERT, 0, 0, FALSE);
  RECT client;
  GetClientRect(view, &client);
  const ScrollBarsNeeded bars = ComputeScrollBars(
      ZoomedLength(v.width, v.zoom), ZoomedLength(v.height, v.zoom), client.right, client.bottom,
      GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CXVSCROLL), hundredAs99);
  if (bars.horizontal) SetScrollRange(view, SB_HORZ, 0, bars.maxX, FALSE);
  if (bars.vertical) SetScrollRange(view, SB_VERT, 0, bars.maxY, FALSE);
  // A direction that needs no bar goes back to 0, so no old offset stays behind. The ranges above
  // are set without redrawing; these calls draw the bars once.
  SetScrollPos(view, SB_HORZ, bars.horizontal ? RescaledScrollPosition(oldX, oldMaxX, bars.maxX) : 0, TRUE);
  SetScrollPos(view, SB_VERT, bars.vertical ? RescaledScrollPosition(oldY, oldMaxY, bars.maxY) : 0, TRUE);
  d.updatingScrollBars = false;
}

void InstallDocumentWindowProcedures() {
  ClassProcedures& procs = WindowProcedures();
  // Only empty entries are filled, so a procedure installed earlier stays in place.
  if (!procs.document) procs.document = DocumentWindowProc;
  if (!procs.fullScreen) procs.fullScreen = FullScreenWindowProc;
  InstallCursorSwitch(&SwitchCursor);
}

}  // namespace quill
