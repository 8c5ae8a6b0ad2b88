#include "shell/win32/SkinPieces.h"

#include <algorithm>

#include "shell/ScreenGeometry.h"
#include "shell/SkinResourceIds.h"

namespace quill {
namespace {

constexpr int kTrackPiece = 32;
// A 16-pixel cell, so that the longest kind name fits its box.
constexpr int kTextBoxFont = 16;
constexpr int kLastCounter = 99;

// Copies a bitmap resource (or part of it) to the device context; false when the
// resource is missing.
bool CopyBitmap(HDC dc, HINSTANCE instance, int id, int x, int y, int w, int h, int sx, int sy) {
  HBITMAP bitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(id));
  if (!bitmap) return false;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, w, h, memory, sx, sy, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return true;
}

}  // namespace

void DrawCopiesCounter(HDC dc, HINSTANCE instance, int copies) {
  const int id = copies < kLastCounter + 1 ? IDB_COUNTER_FIRST + copies : IDB_COUNTER_MORE;
  CopyBitmap(dc, instance, id, kCopiesCounterRect.left, kCopiesCounterRect.top,
             kCopiesCounterWidth, kCopiesCounterHeight, 0, 0);
}

void DrawTrackPiece(HDC dc, HINSTANCE instance, int index, const ClientRect& piece) {
  const SliderAxis axis = HotSpotSlider(index);
  if (axis == SliderAxis::None || piece.Empty()) return;
  const int id = axis == SliderAxis::Horizontal ? IDB_MARGIN_TRACK : IDB_STRIP_TRACK;
  HBITMAP bitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(id));
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const ClientRect& track = HotSpotAt(index).rect;
  // Tiles counted from the track's corner, so a repaired strip lines up with the rest.
  for (int y = piece.top; y <= piece.bottom;) {
    const int sy = (y - track.top) % kTrackPiece;
    const int h = std::min(kTrackPiece - sy, piece.bottom - y + 1);
    for (int x = piece.left; x <= piece.right;) {
      const int sx = (x - track.left) % kTrackPiece;
      const int w = std::min(kTrackPiece - sx, piece.right - x + 1);
      BitBlt(dc, x, y, w, h, memory, sx, sy, SRCCOPY);
      x += w;
    }
    y += h;
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

void DrawTextBox(HDC dc, const ClientRect& box, const std::string& text) {
  if (box.Empty()) return;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, box.left, box.top, box.right + 1, box.bottom + 1);
  HFONT font = CreateFontA(kTextBoxFont, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);
  // Kept inside the box: a long name does not spill over the skin around it.
  RECT clip = {box.left, box.top, box.right + 1, box.bottom + 1};
  ExtTextOutA(dc, (box.left + box.right + 1) / 2, box.top, ETO_CLIPPED, &clip, text.c_str(),
              static_cast<UINT>(text.size()), nullptr);
  SetTextAlign(dc, oldAlign);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

}  // namespace quill
