/*
 * Tracks which photo handle stands in each page cell, on the clipboard and in touchUp, and tells
 * the owners when a photo has left the page. One handle may stand in several places, so
 * ReleasePhoto reports it only when no cell and no clipboard holds it any more. Code that drops a
 * handle must therefore clear its place first and release afterwards. EmptyPage, ForgetPhoto and
 * ReplacePhoto change handles without telling the owners.
 */
#include "layout/PagePhotos.h"

#include <algorithm>

namespace quill {
namespace {

bool InList(int cell) { return cell >= 0 && cell < kPhotoCells; }

// Takes the photo out of a cell and then releases it: a release while the cell still
// showed it would keep the photo for ever.
void EmptyCell(PagePhotos& page, int cell, PhotoOwners& owners) {
  const PhotoHandle old = page.cells[cell];
  page.cells[cell] = nullptr;
  if (old) ReleasePhoto(page, old, owners);
}

// On a page with no photo in its cells, the first one goes into every cell; after that only the
// selected cell changes. A photo on the clipboard alone still counts as an empty page.
void PutIntoSelected(PagePhotos& page, PhotoHandle photo, PhotoOwners& owners) {
  if (PageIsEmpty(page)) {
    page.cells.fill(photo);
    return;
  }
  const int cell = std::clamp(page.selected, 0, kPhotoCells - 1);
  const PhotoHandle old = page.cells[cell];
  page.cells[cell] = photo;
  if (old && old != photo) ReleasePhoto(page, old, owners);
}

}  // namespace

bool PageIsEmpty(const PagePhotos& page) {
  return std::all_of(page.cells.begin(), page.cells.end(), [](PhotoHandle p) { return p == nullptr; });
}

// touchUp is not looked at, so a photo held only there counts as gone and ReleasePhoto clears it.
bool PageShows(const PagePhotos& page, PhotoHandle photo) {
  if (!photo) return false;
  if (page.clipboard == photo) return true;
  return std::find(page.cells.begin(), page.cells.end(), photo) != page.cells.end();
}

PhotoHandle PhotoInCell(const PagePhotos& page, int cell) { return InList(cell) ? page.cells[cell] : nullptr; }

void PlacePhoto(PagePhotos& page, PhotoHandle photo, PhotoOwners& owners) {
  if (!photo) return;
  PutIntoSelected(page, photo, owners);
  // Moves on even after the first photo has filled the page, so the next one replaces the
  // following cell; after the last cell it starts again at 0.
  page.selected = std::clamp(page.selected, 0, kPhotoCells - 1) + 1;
  if (page.selected >= kPhotoCells) page.selected = 0;
}

void PlacePhotoInCell(PagePhotos& page, int cell, PhotoHandle photo, PhotoOwners& owners) {
  if (!photo || !InList(cell)) return;
  // PutIntoSelected works on the selected cell, so the selection is lent to it and put back. On an
  // empty page the photo still fills every cell, not just this one.
  const int selected = page.selected;
  page.selected = cell;
  PutIntoSelected(page, photo, owners);
  page.selected = selected;
}

void ReleasePhoto(PagePhotos& page, PhotoHandle photo, PhotoOwners& owners) {
  if (!photo || PageShows(page, photo)) return;
  if (page.touchUp == photo) page.touchUp = nullptr;
  owners.PhotoLeftPage(photo);
}

void EmptyPage(PagePhotos& page) {
  page.cells.fill(nullptr);
  page.clipboard = nullptr;
  page.touchUp = nullptr;
  page.selected = 0;
  page.dragSource = kNoCell;
}

bool RemoveSelectedPhoto(PagePhotos& page, PhotoOwners& owners) {
  if (!InList(page.selected) || !page.cells[page.selected]) return false;
  EmptyCell(page, page.selected, owners);
  return true;
}

void StepSelectionBack(PagePhotos& page) { page.selected = page.selected > 0 ? page.selected - 1 : kPhotoCells - 1; }

void ClampSelection(PagePhotos& page, int cellCount) {
  // With 4 cells a selection of 7 becomes 3; a count of 0 leaves it alone.
  if (cellCount > 0 && page.selected >= cellCount) page.selected = std::min(cellCount, kPhotoCells) - 1;
}

int CommandTarget(const PagePhotos& page, int extra) {
  return extra == kSelectedCellCommand ? page.selected : page.commandCell;
}

void CutCell(PagePhotos& page, int cell, PhotoOwners& owners) {
  if (!InList(cell)) return;
  const PhotoHandle held = page.clipboard;
  // The clipboard must be empty before the release, or PageShows would still find the old photo
  // there. The cut photo only changes place and needs no release.
  page.clipboard = nullptr;
  if (held) ReleasePhoto(page, held, owners);
  page.clipboard = page.cells[cell];
  page.cells[cell] = nullptr;
}

void CopyCell(PagePhotos& page, int cell, PhotoOwners& owners) {
  if (!InList(cell)) return;
  const PhotoHandle held = page.clipboard;
  page.clipboard = nullptr;
  if (held) ReleasePhoto(page, held, owners);
  page.clipboard = page.cells[cell];
}

void PasteCell(PagePhotos& page, int cell, PhotoOwners& owners) {
  if (!InList(cell)) return;
  // The clipboard still holds its photo during this release, so pasting over the same photo does
  // not report it as gone. An empty clipboard just empties the cell.
  EmptyCell(page, cell, owners);
  page.cells[cell] = page.clipboard;
}

bool DropPhoto(PagePhotos& page, int source, int target, bool copyOver, PhotoOwners& owners) {
  if (!InList(source) || !InList(target) || source == target || !page.cells[source]) return false;
  const PhotoHandle moving = page.cells[source], old = page.cells[target];
  page.cells[target] = moving;
  // Copying over may push the old photo off the page, so it is released. Otherwise an occupied
  // target swaps with the source and both photos stay; with an empty target the source keeps its
  // photo too.
  if (copyOver) {
    if (old && old != moving) ReleasePhoto(page, old, owners);
  } else if (old) {
    page.cells[source] = old;
  }
  return true;
}

void PressCell(PagePhotos& page, int cell) {
  page.dragging = true;
  // Pressing an empty cell still sets dragging, but leaves no source, so ReleaseCell will drop
  // nothing.
  page.dragSource = InList(cell) && page.cells[cell] ? cell : kNoCell;
}

ReleaseResult ReleaseCell(PagePhotos& page, int cell, bool ctrl, PhotoOwners& owners) {
  ReleaseResult r;
  page.dragging = false;
  if (page.dragSource != kNoCell) {
    r.hadDragSource = true;
    if (InList(cell) && cell != page.dragSource) {
      r.dropped = DropPhoto(page, page.dragSource, cell, ctrl, owners);
      r.source = page.dragSource;
      r.target = cell;
    }
    page.dragSource = kNoCell;
  }
  // Runs after a drop as well as after a plain click: pressing filled cell 2 and releasing on cell
  // 5 drops the photo there and then selects cell 5.
  if (InList(cell) && cell != page.selected) {
    r.selectionMoved = true;
    r.previousSelected = page.selected;
    page.selected = cell;
  }
  return r;
}

void ForgetPhoto(PagePhotos& page, PhotoHandle photo) {
  if (!photo) return;
  for (PhotoHandle& p : page.cells)
    if (p == photo) p = nullptr;
  if (page.clipboard == photo) page.clipboard = nullptr;
  if (page.touchUp == photo) page.touchUp = nullptr;
}

// A null replacement empties each place that held the old photo.
void ReplacePhoto(PagePhotos& page, PhotoHandle before, PhotoHandle after) {
  if (!before || before == after) return;
  for (PhotoHandle& p : page.cells)
    if (p == before) p = after;
  if (page.clipboard == before) page.clipboard = after;
  if (page.touchUp == before) page.touchUp = after;
}

}  // namespace quill
