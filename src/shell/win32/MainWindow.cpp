/*
 * Receives the main window's messages and passes them to the host and its model, to command
 * handlers of other parts, or to the default procedure. The host made on WM_CREATE is stored with
 * the window and looked up again through HostOf when a message needs it, so the handlers allow for
 * a null one. Commands sent by the model, by dropped files and by a second instance meet in
 * OnCommand, which tries its handlers in a fixed order. Settings, palette and queued names sit in
 * the shared ShellState; OnDestroy saves and releases what must not outlast the window, and the
 * host itself goes last.
 */
#include "shell/win32/MainWindow.h"

#include <shellapi.h>
#include <windowsx.h>

#include <string>

#include "controls/win32/Controls.h"
#include "formats/win32/OpenSave.h"
#include "image/DocumentRecord.h"
#include "image/win32/DocumentCommands.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/ViewPainter.h"
#include "layout/win32/Printer.h"
#include "ops/win32/GeometryCommands.h"
#include "shell/CommandIds.h"
#include "shell/CommandKinds.h"
#include "shell/Helpers.h"
#include "shell/win32/DroppedFiles.h"
#include "shell/win32/MainWindowHost.h"
#include "shell/win32/MainWindowRoutes.h"
#include "shell/win32/OpenCommands.h"
#include "shell/win32/ShellState.h"
#include "shell/win32/SingleInstance.h"
#include "shell/win32/WindowClasses.h"
#include "tools/StatusHelpers.h"

namespace quill {
namespace {

// The range of commands after which the status line is refreshed.
constexpr int kFirstStatusCommand = 101, kLastStatusCommand = 799;

// On a 1920 by 1080 screen this gives (1920 - 640) / 2 = 640 and (1080 - 480) / 2 = 300.
POINT CentredOrigin() {
  return {(GetSystemMetrics(SM_CXSCREEN) - kMainWidth) / 2,
          (GetSystemMetrics(SM_CYSCREEN) - kMainHeight) / 2};
}

// Null before OnCreate has attached a host and after OnNcDestroy has detached it; the callers then
// skip their work.
MainWindowModel* ModelOf(HWND hwnd) {
  MainWindowHost* host = HostOf(hwnd);
  return host ? &host->model() : nullptr;
}

// The printer's device mode carries the copies the layout screen shows.
void ShareCopies(HWND hwnd) {
  // The copy goes one way, from the model to the printer record, after a left button release and
  // on each timer tick.
  if (MainWindowModel* model = ModelOf(hwnd)) Printer().copies = model->state().copies;
}

ImageKind ActiveImageKind() {
  HWND document = ActiveDocument();
  if (!document) return ImageKind::None;
  // The lock lasts until the return, so the record stays held while its image is examined. A
  // document without a record counts as having no photo.
  RecordLock record(ViewRecordOf(document));
  return record ? ImageKindOf(record->image) : ImageKind::None;
}

// ---------------------------------------------------------------------------------------
// Creation, painting, mouse and timer

bool OnCreate(HWND hwnd) {
  // The host is attached before the model starts, because whatever the model sends through the
  // window finds its way back with HostOf. The window owns the host from here until OnNcDestroy
  // deletes it.
  auto* host = new MainWindowHost(hwnd);
  AttachHost(hwnd, host);
  SetTimer(hwnd, kMainTimer, kMainTimerPeriod, nullptr);
  host->model().Create();
  host->art().LoadFaces();
  ShowViewState(nullptr, 0);
  return true;
}

void OnPaint(HWND hwnd) {
  MainWindowHost* host = HostOf(hwnd);
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even without a host; otherwise the area would stay invalid and
  // WM_PAINT would keep coming.
  HDC dc = BeginPaint(hwnd, &ps);
  if (host) {
    // While this is set, the host's drawing calls use the paint context, which is clipped to the
    // invalid area. It must be cleared before EndPaint, after which the context may no longer be
    // used.
    host->SetPaintDc(dc);
    host->model().Paint();
    host->SetPaintDc(nullptr);
  }
  EndPaint(hwnd, &ps);
  // Runs after EndPaint, so anything drawn from here gets a context of its own and is not clipped
  // to the area just painted.
  if (host) host->model().AfterPaint();
}

// With a skin the whole client area is painted over: no erasing, no flicker.
bool OnEraseBackground(HWND hwnd) {
  MainWindowHost* host = HostOf(hwnd);
  return host && host->art().skin();
}

void OnMouseMove(HWND hwnd, int x, int y, UINT keys) {
  if (MainWindowModel* model = ModelOf(hwnd)) model->MouseMove(x, y, (keys & MK_LBUTTON) != 0);
}

void OnLeftButtonDown(HWND hwnd, int x, int y) {
  if (MainWindowModel* model = ModelOf(hwnd)) model->LeftButtonDown(x, y);
}

void OnLeftButtonUp(HWND hwnd, int x, int y) {
  if (MainWindowModel* model = ModelOf(hwnd)) model->LeftButtonUp(x, y);
  ShareCopies(hwnd);
}

void OnRightButtonDown(HWND hwnd, int x, int y) {
  if (MainWindowModel* model = ModelOf(hwnd)) model->RightButtonDown(x, y);
}

void OnCaptureChanged(HWND hwnd, HWND newCapture) {
  MainWindowHost* host = HostOf(hwnd);
  // Only a capture taken away by another window is a loss. The host's own release also raises this
  // message, and ReleasingCapture tells the two apart.
  if (!host || newCapture == hwnd || host->ReleasingCapture()) return;
  host->model().CaptureLost();
}

// Timer 101 and the tooltip's timer 102 both drive the same steps.
void OnTimer(HWND hwnd) {
  if (MainWindowModel* model = ModelOf(hwnd)) model->Tick();
  ShareCopies(hwnd);
}

// ---------------------------------------------------------------------------------------
// Commands

// The image operations beep for a photo of a kind they do not take (or with no photo).
void RunImageCommand(HWND hwnd, int command) {
  if (CommandHasKindRule(command) && !CommandAcceptsKind(command, ActiveImageKind())) {
    Beep();
    return;
  }
  bool photoChanged = false;
  // A command that was not handled, or that left the photo as it was, must not mark the document
  // as modified.
  if (!RunMainCommand(hwnd, command, &photoChanged) || !photoChanged) return;
  SetModified(1);
  if (MainWindowHost* host = HostOf(hwnd)) host->RepaintPage();
}

void OnPrinterSetup(HWND hwnd) {
  PrinterSetup(hwnd);
  MainWindowHost* host = HostOf(hwnd);
  if (!host) return;
  // The page recomputes from the printer first, so that the repaints requested below show the new
  // figures.
  host->SendPage(page_message::kRecomputeFromPrinter, 0, 0);
  host->RepaintStrip();
  host->RepaintPage();
}

void OnOpenByName(HWND hwnd, const char* text) {
  // The text is null for a dropped file, whose path HandleDroppedFiles has already stored with
  // SetCurrentFileName; a handed-over name comes as a pointer.
  OpenByName(hwnd, text);
  // The layout skin differs while the page is empty.
  if (MainWindowModel* model = ModelOf(hwnd)) model->ReloadSkin();
}

void DispatchCommand(HWND hwnd, int command, LPARAM lParam) {
  // The order decides who gets a command: file and document handlers, geometry, the model, then
  // the shell's own commands. Whatever is left goes to RunImageCommand, so a new command has to be
  // claimed before that point.
  if (HandleFileCommand(hwnd, command) || HandleDocumentCommand(hwnd, command)) return;
  if (IsGeometryCommand(command)) {
    // A geometry command that reports false ends here too; it is not offered to the later
    // handlers, and nothing is marked or repainted.
    if (!HandleGeometryCommand(hwnd, command)) return;
    SetModified(1);
    if (MainWindowHost* host = HostOf(hwnd)) host->RepaintPage();
    return;
  }
  if (MainWindowModel* model = ModelOf(hwnd); model && model->Command(command)) return;
  if (command == CMD_EXIT) {
    // Posted rather than sent, so that this command has finished before OnClose starts to destroy
    // the window.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  } else if (command >= CMD_RECENT_FIRST && command <= CMD_RECENT_LAST) {
    OpenRecent(hwnd, command);
  } else if (command == CMD_OPEN_BY_NAME) {
    OnOpenByName(hwnd, reinterpret_cast<const char*>(lParam));
  } else if (command == CMD_PRINTER_SETUP) {
    OnPrinterSetup(hwnd);
  } else {
    RunImageCommand(hwnd, command);
  }
}

void OnCommand(HWND hwnd, int command, LPARAM lParam) {
  DispatchCommand(hwnd, command, lParam);
  if (command >= kFirstStatusCommand && command <= kLastStatusCommand) ShowDocumentStatus();
  // The model is looked up only after the command has run, as a command may have ended the window;
  // HostOf then gives null. The call is made for commands outside the status range as well.
  if (MainWindowModel* model = ModelOf(hwnd)) model->PageChanged();
}

// ---------------------------------------------------------------------------------------
// Private messages

void OnStripRange(HWND hwnd, int maximum, int position) {
  if (MainWindowModel* model = ModelOf(hwnd)) model->StripRange(maximum, position);
}

void OnLabelReadout(HWND hwnd, WPARAM packed, const char* name) {
  // A sheet 4.0 by 2.0 inches arrives as (40 << 8) | 20 = 10260. A null name is passed on as an
  // empty one.
  if (MainWindowModel* model = ModelOf(hwnd))
    model->LabelReadout(static_cast<std::uint32_t>(packed), name ? name : "");
}

void OnPackedReadout(HWND hwnd, WPARAM inches, LPARAM photo) {
  // A piece 6 inches high and 4 wide arrives as (6 << 8) | 4 = 1540.
  if (MainWindowModel* model = ModelOf(hwnd))
    model->PackedReadout(static_cast<std::uint32_t>(inches), static_cast<std::uint32_t>(photo));
}

// The layout strip's paint and click go on to the page view unchanged. The strip leaves
// its area unvalidated for whoever paints it; the page paints through its own device
// context, so the area is validated here, or the paint request would come back forever.
LRESULT OnStripMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindowHost* host = HostOf(hwnd);
  if (!host) return 0;
  const LRESULT answer = host->SendPage(static_cast<int>(message), static_cast<long>(wParam),
                                        static_cast<long>(lParam));
  if (message == kStripPaint) ValidateRect(reinterpret_cast<HWND>(lParam), nullptr);
  return answer;
}

void OnStripPageCount(HWND hwnd, int count) {
  if (MainWindowModel* model = ModelOf(hwnd)) model->StripPageCount(count);
}

void OnAcquiredPicture(HWND hwnd, BlockHandle picture) {
  if (!picture) return;
  // With a route the handle is passed on and no longer touched here; without one nobody else would
  // release it, so it is freed below.
  if (MainRoutes().acquiredPicture) {
    MainRoutes().acquiredPicture(hwnd, picture);
    return;
  }
  FreeBlock(picture);
}

// ---------------------------------------------------------------------------------------
// Single instance, closing and destruction

// A name from a second instance: queue it and answer at once. The opening starts when
// the hand-over ends, after the second instance has gone.
LRESULT OnCopyData(HWND hwnd, const COPYDATASTRUCT* data) {
  if (!data) return FALSE;
  // The end tag carries no name. Posting lets this call return to the sender before any file is
  // opened.
  if (data->dwData == kHandOverEndTag) {
    PostMessageA(hwnd, kOpenHandedOver, 0, 0);
    return TRUE;
  }
  if (data->dwData != kHandOverTag || !data->lpData || data->cbData == 0) return FALSE;
  const char* text = static_cast<const char*>(data->lpData);
  // The sender's memory is valid only during this message, so the text is copied. The length is
  // bounded by cbData, as the data need not contain a terminator: 5 bytes without a zero give a
  // name of 5 characters.
  Shell().handedOver.emplace_back(text, strnlen(text, data->cbData));
  return TRUE;
}

void OnOpenHandedOver(HWND hwnd) {
  ShellState& s = Shell();
  while (!s.handedOver.empty()) {
    // The name is copied and taken off the queue before it is sent: the command can let further
    // messages in, and a nested call must not open the same name again. The local copy also keeps
    // the pointer valid until SendMessageA returns. Names queued meanwhile are picked up by the
    // loop.
    std::string name = s.handedOver.front();
    s.handedOver.pop_front();
    SendMessageA(hwnd, WM_COMMAND, CMD_OPEN_BY_NAME, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

// The close message: every document must agree to close before the window goes.
void OnClose(HWND hwnd) {
  // One refusal leaves the window and the program running. The shutting-down mark is set only
  // after consent and before the remaining documents are closed.
  if (!CloseActiveDocuments()) return;
  SetShuttingDown(true);
  CloseAllDocuments();
  DestroyWindow(hwnd);
}

// Answering false asks Windows not to end the session.
bool OnQueryEndSession(HWND) { return CloseActiveDocuments(); }

void OnEndSession(HWND, bool ending) {
  // False means the session goes on after all, so nothing may be closed.
  if (!ending) return;
  SetShuttingDown(true);
  CloseAllDocuments();
}

void OnDestroy(HWND hwnd) {
  ShellState& s = Shell();
  // The children still exist at this point and may send messages until WM_NCDESTROY. The shared
  // handles are therefore set to null once freed, and the host stays attached.
  KillTimer(hwnd, kMainTimer);
  ShowWindowTip(hwnd, 0, 0, nullptr);
  if (s.settings) WriteExitSettings(*s.settings, s.values, s.recent);
  FreeBlock(s.ditherTables);
  s.ditherTables = nullptr;
  if (s.colourCube) DeleteObject(s.colourCube);
  s.colourCube = nullptr;
  FreePrinterRecord();
  if (MainWindowHost* host = HostOf(hwnd)) host->art().Free();
  PostQuitMessage(0);
}

void OnNcDestroy(HWND hwnd) {
  MainWindowHost* host = HostOf(hwnd);
  // Detached before it is deleted, so that a later lookup finds null and not a dead host.
  AttachHost(hwnd, nullptr);
  delete host;
}

// ---------------------------------------------------------------------------------------
// Size, colours, palette and clipboard

void OnSize(HWND hwnd, UINT state, int width, int height) {
  // The window has one fixed size. MoveWindow raises WM_SIZE again, now with 640 by 480, so the
  // correction does not repeat. Minimising has another state and is left alone.
  if (state == SIZE_RESTORED && (width != kMainWidth || height != kMainHeight)) {
    POINT at = CentredOrigin();
    MoveWindow(hwnd, at.x, at.y, kMainWidth, kMainHeight, TRUE);
  }
}

HBRUSH OnControlColourEdit(HDC dc) {
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  // A stock brush is owned by the system, so handing it out for each request leaves nothing to
  // delete.
  return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

LRESULT OnQueryNewPalette(HWND hwnd) {
  // The active document realises its own palette; a nested request answers 0.
  static bool realising = false;
  if (realising) return 0;
  if (HWND active = ActiveDocument()) {
    realising = true;
    const LRESULT changed = SendMessageA(active, kRealizeViewPalette, 0, 0);
    realising = false;
    return changed;
  }
  ShellState& s = Shell();
  // Displays with more than 8 bits per pixel need no palette.
  if (s.displayDepth > 8) return 0;
  // Created on first need and kept in ShellState until OnDestroy deletes it.
  if (!s.colourCube) {
    auto entries = ColourCubeEntries();
    struct {
      WORD version, count;
      PALETTEENTRY e[216];
    } pal = {0x300, 216, {}};
    // LOGPALETTE declares room for a single entry, so the local struct repeats its layout with
    // 216; version 0x300 is the value CreatePalette expects.
    for (int i = 0; i < 216; ++i)
      pal.e[i] = {entries[i].red, entries[i].green, entries[i].blue, entries[i].flags};
    s.colourCube = CreatePalette(reinterpret_cast<LOGPALETTE*>(&pal));
  }
  HDC dc = GetDC(hwnd);
  HPALETTE old = SelectPalette(dc, s.colourCube, FALSE);
  UINT changed = RealizePalette(dc);
  // The former palette goes back in before the context is released, so that the shared palette is
  // not left selected and can be deleted later.
  SelectPalette(dc, old, FALSE);
  ReleaseDC(hwnd, dc);
  // Realising may have mapped the colours to other system entries; what is already on the screen
  // has to be drawn again with them.
  if (changed) InvalidateRect(hwnd, nullptr, FALSE);
  return changed;
}

void OnRenderFormat() {
  if (MainRoutes().renderClipboard) MainRoutes().renderClipboard();
}

void OnRenderAllFormats(HWND hwnd) {
  // For this message the window must open the clipboard itself. For WM_RENDERFORMAT it must not,
  // as the program asking for the data already has it open, which is why OnRenderFormat does not.
  if (!OpenClipboard(hwnd)) return;
  OnRenderFormat();
  CloseClipboard();
}

void OnDestroyClipboard() {
  if (MainRoutes().clearClipboardStore) MainRoutes().clearClipboardStore();
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // An answer of -1 would make CreateWindowExA fail and return null.
      return OnCreate(hwnd) ? 0 : -1;
    case WM_PAINT:
      OnPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      if (OnEraseBackground(hwnd)) return 1;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
      // The GET_X and GET_Y macros keep the sign. With the mouse captured the pointer can be left
      // of the window: -5 stays -5, where LOWORD would give 65531.
      OnMouseMove(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), static_cast<UINT>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnLeftButtonUp(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      OnRightButtonDown(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      OnCaptureChanged(hwnd, reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_TIMER:
      OnTimer(hwnd);
      return 0;
    case WM_COMMAND:
      // The high word, a control's notification code, is dropped; menu items, controls and
      // commands sent by the program are treated alike.
      OnCommand(hwnd, LOWORD(wParam), lParam);
      return 0;
    case kStripRangeMessage:
      OnStripRange(hwnd, static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case kLabelReadoutMessage:
      OnLabelReadout(hwnd, wParam, reinterpret_cast<const char*>(lParam));
      return 0;
    case kPackedReadoutMessage:
      OnPackedReadout(hwnd, wParam, lParam);
      return 0;
    case kStripPaint:
    case kStripClicked:
      return OnStripMessage(hwnd, message, wParam, lParam);
    case kStripPageCountMessage:
      OnStripPageCount(hwnd, static_cast<int>(wParam));
      return 0;
    case kAcquiredPictureMessage:
      OnAcquiredPicture(hwnd, reinterpret_cast<BlockHandle>(wParam));
      return 0;
    case WM_COPYDATA:
      return OnCopyData(hwnd, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case kOpenHandedOver:
      OnOpenHandedOver(hwnd);
      return 0;
    case WM_DROPFILES:
      HandleDroppedFiles(hwnd, reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_SIZE:
      OnSize(hwnd, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_KEYDOWN:
      return 0;
    case WM_CTLCOLOREDIT:
      return reinterpret_cast<LRESULT>(OnControlColourEdit(reinterpret_cast<HDC>(wParam)));
    case WM_QUERYNEWPALETTE:
      return OnQueryNewPalette(hwnd);
    case WM_RENDERFORMAT:
      OnRenderFormat();
      return 0;
    case WM_RENDERALLFORMATS:
      OnRenderAllFormats(hwnd);
      return 0;
    case WM_DESTROYCLIPBOARD:
      OnDestroyClipboard();
      return 0;
    case WM_CLOSE:
      OnClose(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
      return OnQueryEndSession(hwnd);
    case WM_ENDSESSION:
      OnEndSession(hwnd, wParam != 0);
      return 0;
    case WM_DESTROY:
      OnDestroy(hwnd);
      return 0;
    case WM_NCDESTROY:
      OnNcDestroy(hwnd);
      // The host is gone by now; the default handling still has to free what Windows keeps for the
      // window.
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SETTINGCHANGE:
      // A "devices" change goes on to the default handling.
      if (PrinterSettingsChanged(reinterpret_cast<const char*>(lParam))) return 0;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

HWND CreateMainWindow(HINSTANCE instance) {
  POINT at = CentredOrigin();
  // A popup without a frame has a client area as large as the window, so the 640 by 480 given here
  // is also what OnSize compares with. Clipping the children keeps the skin from being painted
  // over them. WM_CREATE is handled inside this call, so the host exists when it returns.
  return CreateWindowExA(0, kMainClass, kProgramTitle, WS_POPUP | WS_CLIPCHILDREN, at.x, at.y,
                         kMainWidth, kMainHeight, nullptr, nullptr, instance, nullptr);
}

const MainWindowState* MainWindowStateOf(HWND mainWindow) {
  // The pointer leads into the host's model and is valid only until WM_NCDESTROY; fetch it anew
  // rather than keep it.
  MainWindowModel* model = ModelOf(mainWindow);
  return model ? &model->state() : nullptr;
}

void NotifyAboutClosed(HWND mainWindow) {
  if (MainWindowModel* model = ModelOf(mainWindow)) model->AboutClosed();
}

void NotifyPageChanged(HWND mainWindow) {
  if (MainWindowModel* model = ModelOf(mainWindow)) model->PageChanged();
}

void ShowIntensityOnSlider(HWND mainWindow, int intensity) {
  if (MainWindowModel* model = ModelOf(mainWindow)) model->ShowIntensity(intensity);
}

HWND PageViewWindow(HWND mainWindow) {
  MainWindowHost* host = HostOf(mainWindow);
  // Null has two causes, no host or no layout children at present, and callers must expect either.
  return host ? host->pageView() : nullptr;
}

HWND LayoutStripWindow(HWND mainWindow) {
  MainWindowHost* host = HostOf(mainWindow);
  return host ? host->layoutStrip() : nullptr;
}

}  // namespace quill
