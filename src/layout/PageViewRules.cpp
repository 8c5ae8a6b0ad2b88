/*
 * Answers questions for the page view without touching a window: which cell a point hits, which
 * cursor belongs there, how a cell is laid out in the preview and which cell the readout
 * describes.
 */
#include "layout/PageViewRules.h"

namespace quill {

int CellAt(const std::vector<PageRect>& cells, std::int32_t x, std::int32_t y) {
  for (std::size_t i = 0; i < cells.size() && i < static_cast<std::size_t>(kPhotoCells); ++i) {
    const PageRect& c = cells[i];
    // A cell from 10 to 50 is hit for x from 13 to 47.
    if (x > c.left + kCellHitInset && x < c.right - kCellHitInset && y > c.top + kCellHitInset &&
        y < c.bottom - kCellHitInset)
      return static_cast<int>(i);
  }
  return kNoCell;
}

PageCursor CursorOver(const PagePhotos& page, int cell) {
  if (!PhotoInCell(page, cell)) return PageCursor::Unchanged;
  if (page.dragging) return PageCursor::Grabbing;
  return cell == page.selected ? PageCursor::Grab : PageCursor::Unchanged;
}

CellPicture PreviewCellPicture(const PageRect& cell, int margin, std::int32_t photoWidth, std::int32_t photoHeight) {
  CellPicture p;
  p.area = MarginArea(cell, margin);
  if (photoWidth > 0 && photoHeight > 0) {
    const PageRect inner{p.area.left + 2, p.area.top + 2, p.area.right - 2, p.area.bottom - 2};
    const PageRect fit = FitPhoto(photoWidth, photoHeight, inner);
    p.photo = true;
    // An area from 0 to 100 has an inner width of 96; a photo that fills it is drawn from 1 to 99,
    // 98 pixels wide.
    p.picture = {fit.left - 1, fit.top - 1, fit.left - 1 + fit.width() + 2, fit.top - 1 + fit.height() + 2};
  } else {
    p.blank = {p.area.left + 1, p.area.top + 1, p.area.right - 1, p.area.bottom - 1};
  }
  return p;
}

int ReadoutCell(const PagePhotos& page) { return page.hover != kNoCell ? page.hover : page.selected; }

}  // namespace quill
