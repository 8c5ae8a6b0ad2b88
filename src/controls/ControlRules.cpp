/*
 * Works out positions, margins and angles from plain numbers, without window handles or state. The
 * window procedures measure first, call these functions and do the drawing themselves.
 */
#include "controls/ControlRules.h"

#include <cmath>

namespace quill {

int PanelMargin(unsigned style, int clientHeight) {
  if (!(style & panel::kInset)) return 0;
  // A height of 45 gives 5; from 70 upwards the margin stays 8.
  int m = clientHeight / 10 + 1;
  return m > 8 ? 8 : m;
}

int PanelFontHeight(unsigned style) {
  switch (style & panel::kFontMask) {
    case 1: return 14;
    case 2: return 20;
    case 3: return 40;
    default: return 0;
  }
}

Point WindowTipPosition(int x, int y, int textWidth, int textHeight) {
  Point p;
  p.x = x + textWidth <= 640 ? x : 640 - textWidth;
  p.y = y + 20 + textHeight <= 480 ? y + 20 : y - 20;
  return p;
}

Point CellTipPosition(int cellWidth, int cellHeight, int textWidth, int textHeight) {
  return {(cellWidth - textWidth) / 2, cellHeight - textHeight - 5};
}

int ClampCellTipX(int parentX, int parentClientWidth, int textWidth) {
  int limit = parentClientWidth - textWidth - 2;
  return parentX > limit ? limit : parentX;
}

int DialAngle(int dx, int dy) {
  // This avoids a division by zero; a negative dy points up on the screen.
  if (dx == 0) return dy < 0 ? 90 : 270;
  // The dial's own conversion factor, kept so that angles near the half-degree
  // boundaries come out as they always have.
  const double g = std::atan(static_cast<double>(dy) / dx) * 57.29582790879778;
  // For (10, 10) g is 45 and the result 315; for (10, -10) it is 45. The split at 0.5 keeps 360
  // from appearing.
  if (dx > 0) return g >= 0.5 ? 360 - static_cast<int>(g + 0.5) : static_cast<int>(0.5 - g);
  return g >= 0.5 ? 180 - static_cast<int>(g + 0.5) : 180 - static_cast<int>(g - 0.5);
}

Point DialNeedle(int dx, int dy, int radius, bool hasPosition) {
  // At the centre the length is 0 and cannot be divided by.
  if (!hasPosition || (dx == 0 && dy == 0)) return {radius, 0};
  const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
  const double k = 0.8 * radius / length;
  return {static_cast<int>(k * dx), static_cast<int>(k * dy)};
}

}  // namespace quill
