/*
 * Shows the active document in a popup the size of the screen and lets mouse clicks step its zoom.
 * A click only changes the stored offset and invalidates the window; WM_PAINT then passes that
 * offset to PaintView inside the paint mode. The document's own zoom is not touched here.
 */
#include "image/win32/FullScreenView.h"

#include <algorithm>

#include "image/win32/DocumentWindow.h"
#include "image/win32/ViewPainter.h"
#include "shell/CommandIds.h"
#include "shell/win32/ShellState.h"
#include "shell/win32/WindowClasses.h"

namespace quill {
namespace {

// The offset is carried in the paint mode (10000 + d); this keeps the mode in the
// full-screen range whatever the user clicks. The zoom itself is limited by the painter.
constexpr int kMaxOffset = kPaintFullScreen - kFirstFullScreenMode;

// The offset outlives the window: it keeps its last value after closing until OpenFullScreen sets
// it to 0.
struct FullScreenState {
  HWND window = nullptr;
  int offset = 0;
};

FullScreenState& State() {
  static FullScreenState s;
  return s;
}

void ChangeOffset(HWND hwnd, int delta) {
  FullScreenState& s = State();
  // At the limit a further click leaves the offset as it is. From 0, one step down gives -1 and so
  // the paint mode kPaintFullScreen - 1.
  s.offset = std::clamp(s.offset + delta, -kMaxOffset, kMaxOffset);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ResetOffset(HWND hwnd) {
  State().offset = 0;
  InvalidateRect(hwnd, nullptr, TRUE);
}

void OnKeyDown(HWND hwnd, UINT key) {
  if (key == VK_RETURN) ResetOffset(hwnd);
  // The window is destroyed by this call, so nothing after it may use hwnd.
  if (key == VK_ESCAPE) CloseFullScreen();
}

}  // namespace

LRESULT CALLBACK FullScreenWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintView(hwnd, kPaintFullScreen + State().offset);
      return 0;
    case WM_LBUTTONDOWN:
      ChangeOffset(hwnd, (wParam & MK_SHIFT) ? -1 : 1);
      return 0;
    case WM_RBUTTONDOWN:
      ChangeOffset(hwnd, -1);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, static_cast<UINT>(wParam));
      return 0;
    case WM_DESTROY:
      // CloseFullScreen has already cleared the handle by now; this covers a window destroyed in
      // another way, so that the view can be opened again.
      if (State().window == hwnd) State().window = nullptr;
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void OpenFullScreen() {
  FullScreenState& s = State();
  if (s.window || !ActiveDocument()) return;
  s.offset = 0;
  HWND main = Shell().mainWindow;
  HINSTANCE instance = Shell().instance ? Shell().instance : GetModuleHandleA(nullptr);
  s.window = CreateWindowExA(0, kFullScreenClass, kProgramTitle, WS_POPUP, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                             nullptr, instance, nullptr);
  // The main window is hidden only once the popup exists, so a failed creation leaves it visible.
  if (!s.window) return;
  if (main) ShowWindow(main, SW_HIDE);
  ShowWindow(s.window, SW_SHOWMAXIMIZED);
  UpdateWindow(s.window);
  SetFocus(s.window);
}

void CloseFullScreen() {
  FullScreenState& s = State();
  HWND window = s.window;
  // Cleared before DestroyWindow, so that code running during the destruction already sees the
  // view as closed.
  s.window = nullptr;
  if (window) DestroyWindow(window);
  if (Shell().mainWindow) {
    ShowWindow(Shell().mainWindow, SW_SHOW);
    SetForegroundWindow(Shell().mainWindow);
  }
}

HWND FullScreenWindow() { return State().window; }

int FullScreenZoomOffset() { return State().offset; }

bool FullScreenCommand(int command) {
  HWND window = State().window;
  if (command == CMD_FULL_SCREEN) {
    if (window)
      CloseFullScreen();
    else
      OpenFullScreen();
    return true;
  }
  // With the view closed, Enter and Esc are not claimed and stay available to the caller.
  if (!window) return false;
  if (command == CMD_ACCEL_OK) {
    ResetOffset(window);
    return true;
  }
  if (command == CMD_ACCEL_CANCEL) {
    CloseFullScreen();
    return true;
  }
  return false;
}

}  // namespace quill
