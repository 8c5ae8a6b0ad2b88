// "PDPopup": the small yellow tooltip, and the two helpers that show and hide it.
#include <string>

#include "controls/ControlRules.h"
#include "controls/win32/Controls.h"

namespace quill {
namespace {

constexpr int kTipFontHeight = 14;
// One less than the buffer in OnPaint, which also holds the terminating zero.
constexpr std::size_t kTipTextLimit = 63;

struct TipState {
  HWND popup = nullptr;
  std::string text;
};
TipState gCellTip;
TipState gWindowTip;
// Counts the calls of ShowWindowTip while its timer is set; 0 means that no timer is set.
int gWindowTipTicks = 0;

HFONT TipFont() {
  // The negative height asks for a character height instead of a cell height. The caller must
  // delete the font.
  return CreateFontA(-kTipFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
}

SIZE MeasureText(HWND window, const std::string& text) {
  HDC dc = GetDC(window);
  HFONT font = TipFont();
  // The same font as in OnPaint, or the popup would not fit its text.
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(window, dc);
  return size;
}

// Leaves the text alone, since both helpers store the new text before they close the old popup.
void Close(TipState& tip) {
  if (tip.popup) DestroyWindow(tip.popup);
  tip.popup = nullptr;
}

HWND CreateTip(HWND parent, const std::string& text, int x, int y, SIZE size) {
  // As a child window it is placed in the parent's client coordinates. The text travels as the
  // window text, which OnPaint reads back.
  return CreateWindowExA(0, "PDPopup", text.c_str(), WS_CHILD | WS_VISIBLE, x, y, size.cx, size.cy,
                         parent, nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)),
                         nullptr);
}

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT c;
  GetClientRect(hwnd, &c);
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldBrush = SelectObject(dc, yellow);
  HGDIOBJ oldPen = SelectObject(dc, black);
  Rectangle(dc, c.left, c.top, c.right, c.bottom);
  char text[kTipTextLimit + 1] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  HFONT font = TipFont();
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // With centred alignment the x given to TextOutA is the middle of the text, not its left end.
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  TextOutA(dc, (c.left + c.right) / 2, c.top, text, lstrlenA(text));
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(font);
  DeleteObject(black);
  DeleteObject(yellow);
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK PopupTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    OnPaint(hwnd);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void ShowCellTip(HWND cell, const char* rawText) {
  std::string text = rawText ? rawText : "";
  // One leading blank is dropped before the cut, so it does not use up one of the 63 characters.
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  text = text.substr(0, kTipTextLimit);
  if (rawText) {
    // Repeated calls with the text already on show end here; otherwise each would destroy and
    // rebuild the popup.
    if (text == gCellTip.text && gCellTip.popup) return;
    gCellTip.text = text;
  } else {
    gCellTip.text.clear();
  }
  if (gCellTip.text.empty()) {
    Close(gCellTip);
    return;
  }
  HWND parent = GetParent(cell);
  RECT cr;
  GetClientRect(cell, &cr);
  SIZE size = MeasureText(cell, gCellTip.text);
  Point at = CellTipPosition(cr.right, cr.bottom, size.cx, size.cy);
  POINT p = {at.x, at.y};
  // The popup is a child of the cell's parent, so the position must be converted to the parent's
  // coordinates before it is clamped and used.
  MapWindowPoints(cell, parent, &p, 1);
  RECT pr;
  GetClientRect(parent, &pr);
  // In a parent 300 wide, a text of 80 starts at 218 at most.
  p.x = ClampCellTipX(p.x, pr.right, size.cx);
  Close(gCellTip);
  gCellTip.popup = CreateTip(parent, gCellTip.text, p.x, p.y, size);
}

void ShowWindowTip(HWND window, int x, int y, const char* rawText) {
  // The first call sets the timer. If that call only hides, the end of the function stops it again
  // and the counter returns to 0.
  if (gWindowTipTicks == 0) SetTimer(window, kTipTimer, 50, nullptr);
  ++gWindowTipTicks;
  std::string text = rawText ? std::string(rawText).substr(0, kTipTextLimit) : std::string();
  if (rawText) {
    if (text != gWindowTip.text) {
      gWindowTip.text = text;
      // A new text with no popup on show restarts the count at this call.
      if (!gWindowTip.popup) gWindowTipTicks = 1;
    } else if (gWindowTip.popup) {
      // The popup stays where it is, even when (x, y) has changed; only the counter has gone up.
      return;
    }
  } else {
    gWindowTip.text.clear();
  }
  if (!gWindowTip.text.empty()) {
    // The cap applies when a popup is about to be made, so the count goes on from 18 at most.
    if (gWindowTipTicks > 18) gWindowTipTicks = 18;
    SIZE size = MeasureText(window, gWindowTip.text);
    Point at = WindowTipPosition(x, y, size.cx, size.cy);
    Close(gWindowTip);
    gWindowTip.popup = CreateTip(window, gWindowTip.text, at.x, at.y, size);
    return;
  }
  // Reached only without text: the popup goes, the timer stops, and the next call starts afresh.
  Close(gWindowTip);
  if (gWindowTipTicks != 0) KillTimer(window, kTipTimer);
  gWindowTipTicks = 0;
}

int WindowTipTicks() { return gWindowTipTicks; }
HWND WindowTipPopup() { return gWindowTip.popup; }
HWND CellTipPopup() { return gCellTip.popup; }

}  // namespace quill
