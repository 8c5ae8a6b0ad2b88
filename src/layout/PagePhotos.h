// The page's photo list: which photo each of the 100 cells shows, the page clipboard of
// Cut and Copy, the selected cell that new photos go to, and the rule that a photo no cell
// shows any more leaves the program (its document is closed).
//
// The photos are the Images of the documents; the page only refers to them. Whatever
// closes or replaces a document's Image tells the page (ForgetPhoto, ReplacePhoto), so a
// cell never refers to a freed Image.
#pragma once

#include <array>

#include "shell/Platform.h"

namespace quill {

using PhotoHandle = BlockHandle;

constexpr int kPhotoCells = 100;
constexpr int kNoCell = 100;  // hover and drag source when there is none
// The extra value of a page command that means "the selected cell".
constexpr int kSelectedCellCommand = 100;

// What the page asks of the documents that own its photos.
class PhotoOwners {
 public:
  virtual ~PhotoOwners() = default;
  // No cell and not the page clipboard shows the photo any more: its document is closed
  // (which may ask to save it first, and may be refused).
  virtual void PhotoLeftPage(PhotoHandle photo) = 0;
};

struct PagePhotos {
  std::array<PhotoHandle, kPhotoCells> cells{};
  PhotoHandle clipboard = nullptr;
  int selected = 0;         // where new photos go and what the accelerators act on
  int hover = kNoCell;      // cell under the mouse
  int commandCell = 0;      // cell the cell menu was opened on
  int dragSource = kNoCell; // cell where the left button went down on a photo
  bool dragging = false;    // the left button is down in the page view
  PhotoHandle touchUp = nullptr;  // the photo handed to the crop, edit and frame screens
};

bool PageIsEmpty(const PagePhotos& page);
// Whether a cell or the page clipboard shows the photo.
bool PageShows(const PagePhotos& page, PhotoHandle photo);
// The photo of a cell, null for an empty cell or a cell outside the list.
PhotoHandle PhotoInCell(const PagePhotos& page, int cell);

// A new photo: on an empty page it fills every cell; otherwise it replaces the photo of
// the selected cell (which is released). The selected cell then moves on by one, from 99
// back to 0.
void PlacePhoto(PagePhotos& page, PhotoHandle photo, PhotoOwners& owners);
// The same with cell standing in for the selected cell, which does not move (the rotated
// photo of the cell menu takes the place of the original).
void PlacePhotoInCell(PagePhotos& page, int cell, PhotoHandle photo, PhotoOwners& owners);
// Closes the photo's document unless a cell or the page clipboard still shows it.
void ReleasePhoto(PagePhotos& page, PhotoHandle photo, PhotoOwners& owners);

// Empties every cell and the page clipboard and selects cell 0 (the caller closes the
// documents).
void EmptyPage(PagePhotos& page);
// Empties the selected cell and releases its photo; whether it had one.
bool RemoveSelectedPhoto(PagePhotos& page, PhotoOwners& owners);
// Get Photos that opened exactly one file keeps the selection on the new photo.
void StepSelectionBack(PagePhotos& page);
// A page of fewer cells than the selection: the last cell becomes selected.
void ClampSelection(PagePhotos& page, int cellCount);

// The cell a page command acts on: the selected cell for the extra value 100, else the
// cell the menu was opened on.
int CommandTarget(const PagePhotos& page, int extra);
// Cut: the clipboard's photo is released (after the clipboard is cleared), then the
// cell's photo moves into the clipboard and the cell is empty.
void CutCell(PagePhotos& page, int cell, PhotoOwners& owners);
// Copy: as Cut, but the cell keeps its photo.
void CopyCell(PagePhotos& page, int cell, PhotoOwners& owners);
// Paste: the cell's photo is released and the cell shows the clipboard's (the clipboard
// keeps it); with an empty clipboard the cell ends empty.
void PasteCell(PagePhotos& page, int cell, PhotoOwners& owners);

// A photo dragged from source onto another cell: with copyOver (Ctrl) the target's photo
// is released and the target shows the source's; without it the two swap, so onto an
// empty cell the photo is copied. False when nothing changed.
bool DropPhoto(PagePhotos& page, int source, int target, bool copyOver, PhotoOwners& owners);

// Left button down over a cell (kNoCell outside every cell): dragging starts, and a cell
// with a photo becomes the drag source.
void PressCell(PagePhotos& page, int cell);
// Left button up over a cell, Ctrl held or not: the drop of a drag source, then the cell
// under the mouse becomes selected.
struct ReleaseResult {
  bool dropped = false;      // photos moved: source and target need repainting
  int source = kNoCell, target = kNoCell;
  bool selectionMoved = false;
  int previousSelected = 0;
  bool hadDragSource = false;  // the arrow cursor comes back
};
ReleaseResult ReleaseCell(PagePhotos& page, int cell, bool ctrl, PhotoOwners& owners);

// A document closed by other means: every cell and the clipboard forget its photo.
void ForgetPhoto(PagePhotos& page, PhotoHandle photo);
// A document whose Image was replaced (an image command on it): the cells and the
// clipboard that showed the old Image show the new one.
void ReplacePhoto(PagePhotos& page, PhotoHandle before, PhotoHandle after);

}  // namespace quill
