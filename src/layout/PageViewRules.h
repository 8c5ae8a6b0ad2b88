// What the page view draws and where the mouse is, apart from the window itself: the
// cell under a point, the cursor over it, and the pictures of the cells in the preview.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/PageLayout.h"
#include "layout/PagePhotos.h"

namespace quill {

// The page view's client area (300 by 301 pixels on the layout screen).
constexpr int kPageViewWidth = 300;
constexpr int kPageViewHeight = 301;
// The inset of a cell inside which the mouse finds it.
constexpr int kCellHitInset = 2;

// The first cell whose rectangle, shrunk by 2 pixels on every side, contains the point
// strictly; kNoCell when none does.
int CellAt(const std::vector<PageRect>& cells, std::int32_t x, std::int32_t y);

enum class PageCursor { Unchanged, Grab, Grabbing };
// Over a cell with a photo: the closed hand while dragging, the open hand over the
// selected cell; elsewhere the class cursor stays.
PageCursor CursorOver(const PagePhotos& page, int cell);

// How one cell is drawn in the preview.
struct CellPicture {
  PageRect area;     // the share of the cell the photo may use (the margin)
  bool photo = false;
  PageRect picture;  // with a photo: where its resampled copy goes (one pixel up and left
                     // of the fit into the area less 2 pixels a side, two pixels larger)
  PageRect blank;    // without: the white, black-outlined box one pixel inside the area
};
CellPicture PreviewCellPicture(const PageRect& cell, int margin, std::int32_t photoWidth, std::int32_t photoHeight);

// The cell whose photo the readout describes: the hovered one, else the selected one.
int ReadoutCell(const PagePhotos& page);

}  // namespace quill
