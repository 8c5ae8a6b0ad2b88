// The geometry of the printed page: the layout modes, the candidate layouts of each
// (label sheets, packings of standard photo sizes on the inch grid, uniform grids), the
// cells of a candidate on the printer page and in the on-screen preview, the fit of a
// photo into a cell, and the photo-size readouts.
//
//   PageLayout page;                                  // "Landscape Photos", margin 100
//   int stripPages = RecomputePage(page, PrinterPageGeometry(), labelFile);
//   std::vector<PageRect> cells = PreviewCells(page, page.selected, PreviewRect(page.geometry, 300, 301));
#pragma once

#include <cstdint>
#include <vector>

#include "layout/LabelFile.h"
#include "layout/PageGeometry.h"

namespace quill {

// The layout modes the layout kinds stand for (the kinds are in shell/LayoutKinds.h).
enum LayoutMode : int {
  kLabelMode = 0,      // the label sheets of the current family
  kMixedMode = 1,      // packings with every standard size
  kLandscapeMode = 2,  // packings with landscape and square sizes
  kPortraitMode = 3,   // packings with portrait and square sizes
  kOneSizeMode = 4,    // uniform grids of 1 to 6 by 1 to 6 cells
};
constexpr int kStartLayoutMode = kLandscapeMode;

constexpr int kPageCells = 100;       // the most cells a page has
constexpr int kMaxCandidates = 200;   // the most candidates of a mode
constexpr int kMaxPackedPieces = 100;
constexpr int kMinMargin = 80, kMaxMargin = 100;
constexpr int kStripSlots = 5;        // candidates on one page of the layout-sample strip
constexpr int kMaxGridCells = 6;      // uniform grids: up to 6 across and 6 down

// A rectangle, right and bottom exclusive.
struct PageRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool operator==(const PageRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
inline PageRect RectAt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return {x, y, x + w, y + h};
}

// The standard photo sizes of the packings, in inches, largest area first.
struct InchSize {
  int width, height;
};
constexpr int kStandardSizeCount = 32;
extern const InchSize kStandardSizes[kStandardSizeCount];
// Whether a size may be used in a packed mode: landscape sizes are not taller than wide,
// portrait sizes not wider than high, the mixed mode takes all.
bool SizeFitsMode(int sizeIndex, int mode);

// The whole inches of the printable area (at least 1 each way), centred in it.
struct InchGrid {
  int columns = 1, rows = 1;
  std::int32_t offsetX = 0, offsetY = 0;  // of the grid within the printable area
};
InchGrid InchGridOf(const PageGeometry& page);

// One candidate of the packed modes: pieces in whole inches on the inch grid, x1 and y1
// exclusive, in placing order.
struct PackedPiece {
  int x0, y0, x1, y1;
  bool operator==(const PackedPiece& o) const {
    return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
  }
};
using PackedLayout = std::vector<PackedPiece>;

// The packings of a columns by rows inch grid for mode 1, 2 or 3, at most 200. For each
// start size the sheet is packed with as many pieces of that size as fit, then with half
// as many, a quarter and so on down to one, the rest filled greedily with the same or
// smaller sizes; packings of more than 100 pieces are not kept.
std::vector<PackedLayout> PackInchGrid(int columns, int rows, int mode);

// The uniform grids of mode 4: i columns by j rows of the usable inch area, i and j from
// 1 to 6, leaving out grids whose cells are more than twice as long as wide; placed in the
// middle of the paper.
std::vector<LabelSheet> UniformGrids(const PageGeometry& page);

// The page's layout state: the printer's page, the mode, the label family, the candidates
// of the mode, the selected one, the strip page showing and the margin percentage.
struct PageLayout {
  PageGeometry geometry;
  int mode = kStartLayoutMode;
  int family = 0;     // label family of the label mode
  int selected = 0;   // candidate
  int stripPage = 0;  // page of the layout-sample strip
  int margin = kMaxMargin;
  std::vector<LabelSheet> sheets;     // label and one-size modes
  std::vector<PackedLayout> packed;   // packed modes
};

// Modes 0 and 4 keep their candidates as label sheets and share every later step.
inline bool UsesSheets(int mode) { return mode == kLabelMode || mode == kOneSizeMode; }
int CandidateCount(const PageLayout& page);
// Pages of the layout-sample strip: (candidates - 1) / 5 + 1.
int StripPageCount(const PageLayout& page);

// Rebuilds the candidates of the current mode for a printer page (made safe first), with
// the label sheets of the current family from the label file; keeps the selected
// candidate when it is still in range, else selects the last one, and keeps the strip page
// below the page count. Returns the number of strip pages.
int RecomputePage(PageLayout& page, const PageGeometry& printer, const ProfileText& labelFile);
// A new mode (0 to 4; others are ignored), then the recompute.
int SetLayoutMode(PageLayout& page, int mode, const PageGeometry& printer, const ProfileText& labelFile);
// The margin percentage, limited to 80 to 100.
void SetMargin(PageLayout& page, int margin);

// The cells of candidate k in printer pixels, at most 100, row by row for sheets and in
// piece order for packings: label and grid cells relative to the printable area (the
// paper's corner shifted by the printing offset), packed cells on the inch grid. Empty when
// the candidate does not exist.
std::vector<PageRect> PrinterCells(const PageLayout& page, int candidate);

// The page on screen inside a client area: cw - 8 wide when the printable area is wider
// than high, else ch - 8 high, with the paper's proportions, centred.
PageRect PreviewRect(const PageGeometry& page, std::int32_t clientWidth, std::int32_t clientHeight);
// The cells of candidate k scaled into a picture of the paper (the preview or a miniature
// of the strip); packed cells are placed as if the printable area were centred on the
// paper.
std::vector<PageRect> PreviewCells(const PageLayout& page, int candidate, const PageRect& paper);

// A photo of pw by ph fitted into an area without distortion and centred in it (integer
// arithmetic: the full height when the photo is relatively taller, else the full width).
// An empty photo fills the area.
PageRect FitPhoto(std::int64_t photoWidth, std::int64_t photoHeight, const PageRect& area);
// The share of a cell a photo may use: width and height scaled by the margin percentage,
// centred in the cell.
PageRect MarginArea(const PageRect& cell, int margin);

// The readout of the label and grid modes (message 5033): the photo (0 by 0 for none)
// fitted into the selected candidate's label, or the label itself, in tenths of an inch
// scaled by the margin, packed as (width << 8) | height; each side at most 255.
std::uint32_t LabelReadout(const PageLayout& page, std::int32_t photoWidth, std::int32_t photoHeight);
// The readout of the packed modes (message 5034) for a cell of the selected candidate:
// the piece in whole inches as (height << 8) | width and the photo as (height << 16) |
// width in pixels, or the piece's inches again when the cell has no photo. False when the
// candidate has no such cell.
struct PackedReadout {
  std::uint32_t inches = 0, photo = 0;
};
bool PackedReadoutFor(const PageLayout& page, int cell, std::int32_t photoWidth, std::int32_t photoHeight,
                      PackedReadout* out);

}  // namespace quill
