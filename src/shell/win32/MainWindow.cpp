#include "shell/win32/MainWindow.h"

#include <shellapi.h>

#include <string>

#include "formats/win32/OpenSave.h"
#include "image/win32/DocumentCommands.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/ViewPainter.h"
#include "shell/CommandIds.h"
#include "shell/Helpers.h"
#include "shell/win32/DroppedFiles.h"
#include "shell/win32/OpenCommands.h"
#include "shell/win32/ShellState.h"
#include "shell/win32/SingleInstance.h"
#include "shell/win32/WindowClasses.h"

namespace quill {
namespace {

POINT CentredOrigin() {
  return {(GetSystemMetrics(SM_CXSCREEN) - kMainWidth) / 2,
          (GetSystemMetrics(SM_CYSCREEN) - kMainHeight) / 2};
}

bool OnCreate(HWND hwnd) {
  SetTimer(hwnd, kMainTimer, kMainTimerPeriod, nullptr);
  return true;
}

void OnTimer(HWND) {
  // Tooltips, auto-repeat and the "Get Photos" pulse run here once the skinned screens
  // exist.
}

void OnCommand(HWND hwnd, int command, LPARAM lParam) {
  if (HandleFileCommand(hwnd, command) || HandleDocumentCommand(hwnd, command)) return;
  if (command == CMD_EXIT) {
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  } else if (command >= CMD_RECENT_FIRST && command <= CMD_RECENT_LAST) {
    OpenRecent(hwnd, command);
  } else if (command == CMD_OPEN_BY_NAME) {
    OpenByName(hwnd, reinterpret_cast<const char*>(lParam));
  }
}

// A name from a second instance: queue it and answer at once. The opening starts when
// the hand-over ends, after the second instance has gone.
LRESULT OnCopyData(HWND hwnd, const COPYDATASTRUCT* data) {
  if (!data) return FALSE;
  if (data->dwData == kHandOverEndTag) {
    PostMessageA(hwnd, kOpenHandedOver, 0, 0);
    return TRUE;
  }
  if (data->dwData != kHandOverTag || !data->lpData || data->cbData == 0) return FALSE;
  const char* text = static_cast<const char*>(data->lpData);
  Shell().handedOver.emplace_back(text, strnlen(text, data->cbData));
  return TRUE;
}

void OnOpenHandedOver(HWND hwnd) {
  ShellState& s = Shell();
  while (!s.handedOver.empty()) {
    std::string name = s.handedOver.front();
    s.handedOver.pop_front();
    SendMessageA(hwnd, WM_COMMAND, CMD_OPEN_BY_NAME, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

// The close message: every document must agree to close before the window goes.
void OnClose(HWND hwnd) {
  if (!CloseActiveDocuments()) return;
  SetShuttingDown(true);
  CloseAllDocuments();
  DestroyWindow(hwnd);
}

bool OnQueryEndSession(HWND) { return CloseActiveDocuments(); }

void OnEndSession(HWND, bool ending) {
  if (!ending) return;
  SetShuttingDown(true);
  CloseAllDocuments();
}

void OnDestroy(HWND hwnd) {
  ShellState& s = Shell();
  KillTimer(hwnd, kMainTimer);
  if (s.settings) WriteExitSettings(*s.settings, s.values, s.recent);
  FreeBlock(s.ditherTables);
  s.ditherTables = nullptr;
  if (s.colourCube) DeleteObject(s.colourCube);
  s.colourCube = nullptr;
  PostQuitMessage(0);
}

void OnSize(HWND hwnd, UINT state, int width, int height) {
  if (state == SIZE_RESTORED && (width != kMainWidth || height != kMainHeight)) {
    POINT at = CentredOrigin();
    MoveWindow(hwnd, at.x, at.y, kMainWidth, kMainHeight, TRUE);
  }
}

HBRUSH OnControlColourEdit(HDC dc) {
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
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
  if (s.displayDepth > 8) return 0;
  if (!s.colourCube) {
    auto entries = ColourCubeEntries();
    struct {
      WORD version, count;
      PALETTEENTRY e[216];
    } pal = {0x300, 216, {}};
    for (int i = 0; i < 216; ++i)
      pal.e[i] = {entries[i].red, entries[i].green, entries[i].blue, entries[i].flags};
    s.colourCube = CreatePalette(reinterpret_cast<LOGPALETTE*>(&pal));
  }
  HDC dc = GetDC(hwnd);
  HPALETTE old = SelectPalette(dc, s.colourCube, FALSE);
  UINT changed = RealizePalette(dc);
  SelectPalette(dc, old, FALSE);
  ReleaseDC(hwnd, dc);
  if (changed) InvalidateRect(hwnd, nullptr, FALSE);
  return changed;
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(hwnd) ? 0 : -1;
    case WM_TIMER:
      OnTimer(hwnd);
      return 0;
    case WM_COMMAND:
      OnCommand(hwnd, LOWORD(wParam), lParam);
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
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

HWND CreateMainWindow(HINSTANCE instance) {
  POINT at = CentredOrigin();
  return CreateWindowExA(0, kMainClass, kProgramTitle, WS_POPUP | WS_CLIPCHILDREN, at.x, at.y,
                         kMainWidth, kMainHeight, nullptr, nullptr, instance, nullptr);
}

}  // namespace quill
