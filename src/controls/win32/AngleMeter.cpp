// "supermeter": an angle dial on which the user points a direction; the angle goes into
// the parent's control 100.
#include <cstdio>

#include "controls/ControlRules.h"
#include "controls/win32/Controls.h"

namespace quill {
namespace {

// A point in client coordinates, not an angle: each paint subtracts the dial's centre to get the
// direction. Both values at -1 mean that there is no position.
POINT gPosition = {-1, -1};  // shared by every dial, kept between dialogs
// Set when the pointer invalidated a dial: only that repaint writes the angle, so that a
// dial uncovered or first shown leaves what the user typed alone.
bool gPointerRepaint = false;

struct DialGeometry {
  int cx, cy, r, hub;
};

DialGeometry GeometryOf(HWND hwnd) {
  RECT c;
  GetClientRect(hwnd, &c);
  const int w = c.right, h = c.bottom, s = w < h ? w : h;
  // A radius of a third leaves a sixth of the shorter side for ticks and labels: 120 pixels give a
  // radius of 40 and a hub of 5.
  return {w / 2, h / 2, s / 3, s / 30 + 1};
}

// Keeps the point wherever it lies, but only one inside the circle asks for a repaint and lets
// that repaint write the angle.
void Store(HWND hwnd, LPARAM lParam) {
  // The casts to short keep the sign; without them a coordinate of -1 would read as 65535.
  gPosition = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  DialGeometry g = GeometryOf(hwnd);
  const long dx = gPosition.x - g.cx, dy = gPosition.y - g.cy;
  if (dx * dx + dy * dy <= long(g.r) * g.r) {
    RECT square = {g.cx - g.r, g.cy - g.r, g.cx + g.r + 3, g.cy + g.r};
    // BeginPaint clips to this square, so what lies outside it stays on the screen.
    InvalidateRect(hwnd, &square, TRUE);
    gPointerRepaint = true;
  }
}

// Ellipse leaves out the right and bottom edges of its rectangle, hence the + 1 for a centred
// circle.
void Circle(HDC dc, int cx, int cy, int r) { Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1); }

void Label(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, lstrlenA(text)); }

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT c;
  GetClientRect(hwnd, &c);
  DialGeometry g = GeometryOf(hwnd);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // With no brush the shapes are outlines only, and none covers what is already drawn.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, c.left, c.top, c.right, c.bottom);
  Circle(dc, g.cx, g.cy, g.r);
  Circle(dc, g.cx, g.cy, g.hub);
  const int ticks[4][4] = {{g.cx + g.r, g.cy, g.cx + g.r + 5, g.cy},
                           {g.cx - g.r, g.cy, g.cx - g.r - 5, g.cy},
                           {g.cx, g.cy - g.r, g.cx, g.cy - g.r - 5},
                           {g.cx, g.cy + g.r, g.cx, g.cy + g.r + 5}};
  for (const auto& t : ticks) {
    MoveToEx(dc, t[0], t[1], nullptr);
    LineTo(dc, t[2], t[3]);
  }
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  Label(dc, g.cx + g.r + 6, g.cy - 4, "0");
  Label(dc, g.cx - g.r - 20, g.cy - 4, "180");
  Label(dc, g.cx - 4, g.cy - g.r - 14, "90");
  Label(dc, g.cx - 6, g.cy + g.r + 6, "270");
  SelectObject(dc, oldFont);
  DeleteObject(font);

  // One coordinate may be -1 in a real position, so either one differing is enough.
  const bool has = gPosition.x != -1 || gPosition.y != -1;
  const int dx = gPosition.x - g.cx, dy = gPosition.y - g.cy;
  Point end = DialNeedle(dx, dy, g.r, has);
  HPEN needle = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  SelectObject(dc, needle);
  MoveToEx(dc, g.cx, g.cy, nullptr);
  LineTo(dc, g.cx + end.x, g.cy + end.y);
  // The old pen goes back first, because a pen must not be deleted while it is selected into a DC.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(needle);
  EndPaint(hwnd, &ps);

  // Only a repaint caused by the pointer writes the angle.
  const bool pointer = gPointerRepaint;
  // Cleared whether or not an angle follows, so that a later uncovering of the dial does not write
  // one.
  gPointerRepaint = false;
  // The centre has no direction: the needle is drawn to the right, but the parent's text stays.
  if (pointer && has && !(dx == 0 && dy == 0)) {
    char text[8];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(DialAngle(dx, dy)));
    SetDlgItemTextA(GetParent(hwnd), kDialAngleControl, text);
  }
}

}  // namespace

LRESULT CALLBACK AngleMeterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      Store(hwnd, lParam);
      return 0;
    case WM_MOUSEMOVE:
      // The comparison is exact, so a drag with Shift, Ctrl or another button held moves nothing.
      if (wParam == MK_LBUTTON) Store(hwnd, lParam);
      return 0;
    case WM_PAINT:
      OnPaint(hwnd);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

POINT DialPosition() { return gPosition; }
// Nothing is invalidated here; the needle follows at the next paint, and the parent's text is not
// changed.
void SetDialPosition(POINT p) { gPosition = p; }

}  // namespace quill
