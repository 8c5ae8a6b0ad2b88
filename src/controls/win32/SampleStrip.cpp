// "sampwnd": a panel whose painting and clicks are left to its parent.
#include "controls/ControlRules.h"
#include "controls/win32/Controls.h"

namespace quill {
namespace {
bool gPressed = false;  // shared by every strip
}

LRESULT CALLBACK SampleStripProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      // The parent paints into the panel; the area is deliberately not validated here.
      SendMessageA(GetParent(hwnd), kStripPaint, 0, reinterpret_cast<LPARAM>(hwnd));
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      UpdateWindow(hwnd);
      return r;
    }
    case WM_LBUTTONDOWN:
      gPressed = true;
      return 0;
    case WM_LBUTTONUP:
      if ((GetWindowLongA(hwnd, GWL_STYLE) & panel::kReportPress) && gPressed) {
        gPressed = false;
        SendMessageA(GetParent(hwnd), kStripClicked, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                     reinterpret_cast<LPARAM>(hwnd));
      }
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace quill
