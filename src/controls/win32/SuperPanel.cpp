// "superwnd": a light-grey panel with a three-dimensional frame and an optional caption.
#include <string>

#include "controls/ControlRules.h"
#include "controls/win32/Controls.h"

namespace quill {
namespace {

// White and dark grey act as light and shadow: which of them gets the top and left edges decides
// whether a frame looks raised or sunken.
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// LineTo leaves out the end point, so (x1, y1) itself stays unpainted; the callers below rely on
// this. The old pen goes back first because a pen must not be deleted while selected.
void Line(HDC dc, COLORREF colour, int width, int x0, int y0, int x1, int y1) {
  HPEN pen = CreatePen(PS_SOLID, width, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Bottom and right edges in one colour, then top and left in the other.
void Bevel(HDC dc, int l, int t, int r, int b, COLORREF bottomRight, COLORREF topLeft) {
  // The last two lines repaint the bottom-left and top-right corners, so both end up in the
  // topLeft colour. The t - 1 and r + 1 make up for the end point that LineTo omits.
  Line(dc, bottomRight, 1, l, b, r, b);
  Line(dc, bottomRight, 1, r, b, r, t - 1);
  Line(dc, topLeft, 1, l, b, l, t);
  Line(dc, topLeft, 1, l, t, r + 1, t);
}

// Each side starts on the corner where the previous one stopped short, so the outline closes with
// r and b included.
void Outline(HDC dc, COLORREF colour, int l, int t, int r, int b) {
  Line(dc, colour, 1, l, t, r, t);
  Line(dc, colour, 1, r, t, r, b);
  Line(dc, colour, 1, r, b, l, b);
  Line(dc, colour, 1, l, b, l, t);
}

// Dashes of three pixels with gaps of three, each with a white copy one pixel right and down. Only
// whole dashes are drawn: from 0 to 20 they start at 0, 6 and 12, since 18 + 3 passes 20.
void Dashed(HDC dc, int l, int t, int r, int b) {
  for (int x = l; x + 3 <= r; x += 6) {
    Line(dc, kDarkGrey, 1, x, t, x + 3, t);
    Line(dc, kWhite, 1, x + 1, t + 1, x + 4, t + 1);
    Line(dc, kDarkGrey, 1, x, b - 1, x + 3, b - 1);
    Line(dc, kWhite, 1, x + 1, b, x + 4, b);
  }
  for (int y = t; y + 3 <= b; y += 6) {
    Line(dc, kDarkGrey, 1, l, y, l, y + 3);
    Line(dc, kWhite, 1, l + 1, y + 1, l + 1, y + 4);
    Line(dc, kDarkGrey, 1, r - 1, y, r - 1, y + 3);
    Line(dc, kWhite, 1, r, y + 1, r, y + 4);
  }
}

void DrawFrame(HDC dc, unsigned style, const RECT& c, int e, int f, int m) {
  // The client rectangle excludes its right and bottom edges, hence the - 1. For 200 x 100 with e
  // = 8 and f = 4 the frame runs from (8, 4) to (191, 95).
  const int l = c.left + e, t = c.top + f, r = c.right - e - 1, b = c.bottom - f - 1;
  switch (style & panel::kFrameMask) {
    case panel::kFrameWell: {
      HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
      HGDIOBJ oldPen = SelectObject(dc, pen);
      HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
      // Rectangle also excludes its right and bottom edges, so the box ends at r - 1 and b - 1 and
      // leaves room for the shadow.
      Rectangle(dc, l, t, r - 1 + 1, b - 1 + 1);
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      DeleteObject(pen);
      HPEN shadow = CreatePen(PS_SOLID, 2, kDarkGrey);
      oldPen = SelectObject(dc, shadow);
      // Starting three pixels in from the left and ending three below the top makes the thick line
      // look like a cast shadow.
      MoveToEx(dc, l + 3, b, nullptr);
      LineTo(dc, r, b);
      LineTo(dc, r, t + 3);
      SelectObject(dc, oldPen);
      DeleteObject(shadow);
      break;
    }
    case panel::kFrameRaised: Bevel(dc, l, t, r, b, kDarkGrey, kWhite); break;
    case panel::kFrameSunken: Bevel(dc, l, t, r, b, kWhite, kDarkGrey); break;
    case panel::kFrameGroove:
      Outline(dc, kDarkGrey, l, t, r - 1, b - 1);
      Outline(dc, kWhite, l + 1, t + 1, r, b);
      break;
    case panel::kFrameRidge:
      Outline(dc, kWhite, l, t, r - 1, b - 1);
      Outline(dc, kDarkGrey, l + 1, t + 1, r, b);
      break;
    case panel::kFrameDashed: Dashed(dc, l, t, r, b); break;
    case panel::kFrameGroup: {
      // The top edge drops by at least 6 more pixels to make room for the caption: m = 4 puts it
      // at 10, m = 10 at 20.
      const int top = c.top + f + (m > 6 ? m : 6);
      Outline(dc, kWhite, l, top, r - 1, b - 1);
      Outline(dc, kDarkGrey, l + 1, top + 1, r, b);
      break;
    }
    default: break;
  }
}

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // The low 16 bits hold the control's own styles; the window manager's WS_ bits lie above them.
  const unsigned style = static_cast<unsigned>(GetWindowLongA(hwnd, GWL_STYLE)) & 0xFFFF;
  RECT c;
  GetClientRect(hwnd, &c);
  char text[128] = {};
  GetWindowTextA(hwnd, text, 119);
  // The padding means caption is never empty, so the test for a missing text below looks at text
  // instead.
  const std::string caption = std::string("  ") + text + " ";
  const int m = PanelMargin(style, c.bottom - c.top);
  const int e = 2 * m, f = m;

  HFONT font = nullptr;
  HGDIOBJ oldFont = nullptr;
  // A height of 0 means the parent's font is borrowed. Only a font created here is kept in font,
  // which is what decides the deletion at the end.
  if (int height = PanelFontHeight(style)) {
    font = CreateFontA(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    oldFont = SelectObject(dc, font);
  } else if (HWND parent = GetParent(hwnd)) {
    if (HFONT pf = reinterpret_cast<HFONT>(SendMessageA(parent, WM_GETFONT, 0, 0)))
      oldFont = SelectObject(dc, pf);
  }

  // The fill covers the whole client area, so it must come before the frame and the text.
  HBRUSH grey = CreateSolidBrush(kLightGrey);
  FillRect(dc, &c, grey);
  DeleteObject(grey);
  DrawFrame(dc, style, c, e, f, m);

  SetTextColor(dc, kBlack);
  const int mid = (c.left + c.right) / 2;
  if ((style & panel::kFrameMask) == panel::kFrameGroup) {
    // The opaque background wipes out the frame line behind the caption, which leaves the gap of a
    // group box.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, kLightGrey);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOutA(dc, c.left + e + 6, c.top + m / 2 + 1, caption.c_str(), static_cast<int>(caption.size()));
  } else if (text[0]) {
    SetBkMode(dc, TRANSPARENT);
    int x = mid, y = c.top + m + 2;
    UINT align = TA_CENTER | TA_TOP;
    switch (style & panel::kPlacementMask) {
      case panel::kPlaceLeft: x = c.left + e + 2; align = TA_LEFT | TA_TOP; break;
      case panel::kPlaceRight: x = c.right - e - 2; align = TA_RIGHT | TA_TOP; break;
      case panel::kPlaceTop: break;
      case panel::kPlaceBottom: y = c.bottom - m - 2; align = TA_CENTER | TA_BOTTOM; break;
    }
    SetTextAlign(dc, align);
    const int n = static_cast<int>(caption.size());
    // The largest captions look embossed: a white copy up and left, a dark one down and right,
    // then the face in the panel's own grey. This needs the transparent mode, or each copy would
    // blot out the one before.
    if (PanelFontHeight(style) == 40) {
      SetTextColor(dc, kWhite);
      TextOutA(dc, x - 2, y - 1, caption.c_str(), n);
      SetTextColor(dc, kDarkGrey);
      TextOutA(dc, x + 2, y + 1, caption.c_str(), n);
      SetTextColor(dc, kLightGrey);
    }
    TextOutA(dc, x, y, caption.c_str(), n);
  }

  // The parent draws last, on top of the finished panel, and before EndPaint because the device
  // context is invalid afterwards. The caption's font, colours and alignment are still set in it.
  if (style & panel::kParentDraws)
    SendMessageA(GetParent(hwnd), kPanelPaint, GetDlgCtrlID(hwnd), reinterpret_cast<LPARAM>(dc));
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK SuperPanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint(hwnd);
      return 0;
    case WM_SETTEXT: {
      // The default procedure stores the text first, because the repaint forced by UpdateWindow
      // reads it back from the window. No erase is requested since painting fills the background.
      LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      UpdateWindow(hwnd);
      return r;
    }
    case WM_LBUTTONDOWN:
      if (GetWindowLongA(hwnd, GWL_STYLE) & panel::kReportPress)
        SendMessageA(GetParent(hwnd), kPanelPressed, GetDlgCtrlID(hwnd), lParam);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace quill
