// The geometry rules of the program's own controls: panel margins, tooltip placement
// and the angle dial.
#pragma once

namespace quill {

// Style bits of the "superwnd" panel (low word of the window style).
namespace panel {
constexpr unsigned kFontMask = 0x0003;
constexpr unsigned kPlacementMask = 0x000C;
constexpr unsigned kPlaceLeft = 0x0, kPlaceRight = 0x4, kPlaceTop = 0x8, kPlaceBottom = 0xC;
constexpr unsigned kFrameMask = 0x0070;
constexpr unsigned kFrameNone = 0x00, kFrameWell = 0x10, kFrameRaised = 0x20, kFrameSunken = 0x30,
                   kFrameGroove = 0x40, kFrameRidge = 0x50, kFrameDashed = 0x60, kFrameGroup = 0x70;
constexpr unsigned kInset = 0x0080;
constexpr unsigned kParentDraws = 0x0100;
constexpr unsigned kReportPress = 0x1000;
}  // namespace panel

// The panel margin: 0 without the inset bit, else height / 10 + 1, at most 8.
int PanelMargin(unsigned style, int clientHeight);
// Caption font height of styles 1 to 3 (0: the parent's font).
int PanelFontHeight(unsigned style);

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

// The window tip: at x unless it would pass 640, then ending at 640; 20 below y unless
// it would pass 480, then 20 above.
Point WindowTipPosition(int x, int y, int textWidth, int textHeight);
// The cell tip, in cell coordinates before conversion: centred, 5 above the bottom.
Point CellTipPosition(int cellWidth, int cellHeight, int textWidth, int textHeight);
// The cell tip's x in the parent, lowered so that the tip ends 2 pixels inside it.
int ClampCellTipX(int parentX, int parentClientWidth, int textWidth);

// The angle dial: the direction of (dx, dy) from the centre, screen y downwards, 0 to the
// right, counted anticlockwise, 0 to 359.
int DialAngle(int dx, int dy);
// The needle's end relative to the centre for a stored position (dx, dy): 0.8 r along it,
// or straight right when there is no position.
Point DialNeedle(int dx, int dy, int radius, bool hasPosition);

}  // namespace quill
