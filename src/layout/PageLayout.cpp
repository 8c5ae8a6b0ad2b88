/*
 * Turns a printer page and a layout mode into candidate layouts, and a candidate into cell
 * rectangles for the printer, the preview and the size readouts. RecomputePage stores the
 * normalised geometry, rebuilds either the sheets or the packings and brings the selection and
 * strip page back into range. The cell and readout functions then read that stored state, so it
 * must be recomputed after a change of mode, family or printer. Packings come from PackInchGrid,
 * which runs PackPass repeatedly over one reused Grid.
 */
#include "layout/PageLayout.h"

#include <algorithm>
#include <limits>

namespace quill {

// The areas never rise along the table, which PackPass needs for its estimate of the pieces still
// to come. The closing 1 by 1 suits each packed mode, so a leftover square can always be filled.
const InchSize kStandardSizes[kStandardSizeCount] = {
    {10, 8}, {8, 10}, {8, 8}, {10, 6}, {6, 10}, {9, 6}, {6, 9}, {7, 7}, {8, 6}, {6, 8}, {6, 6},
    {7, 5},  {5, 7},  {5, 5}, {6, 4},  {4, 6},  {6, 3}, {3, 6}, {4, 4}, {5, 3}, {3, 5}, {4, 3},
    {3, 4},  {3, 3},  {4, 2}, {2, 4},  {3, 2},  {2, 3}, {2, 2}, {2, 1}, {1, 2}, {1, 1},
};

namespace {

// One past the last index, so it cannot be mistaken for a size.
constexpr int kNoSize = kStandardSizeCount;
constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max();
// The largest standard piece covers 80 squares, so a grid of more squares cannot be
// covered by 100 pieces: no packing of it would be kept.
constexpr int kMaxPackedSquares = kMaxPackedPieces * 80;
constexpr std::int64_t kTenthsPerInch = 10;
constexpr std::int64_t kReadoutByte = 255;
constexpr std::int64_t kReadoutPixels = 0xFFFF;

int SizeArea(int index) { return kStandardSizes[index].width * kStandardSizes[index].height; }

// Saturates at the 32-bit limits instead of wrapping, so an extreme page cannot flip the sign of a
// coordinate.
std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The inch grid of one packing pass: which squares are taken. The pieces themselves are
// recorded as they are placed, so the squares need no piece numbers.
class Grid {
 public:
  Grid(int columns, int rows) : columns_(columns), rows_(rows), taken_(std::size_t(columns) * rows) {}
  // The cursor only moves forward while pieces are placed, so it has to go back to the start
  // together with the squares.
  void clear() {
    std::fill(taken_.begin(), taken_.end(), 0);
    firstFree_ = 0;
  }

  // Places the first size from start on that suits the mode at its first free position,
  // scanning rows from the top and columns from the left. The size index, or kNoSize.
  int place(int start, int mode, PackedPiece* piece) {
    while (firstFree_ < taken_.size() && taken_[firstFree_]) ++firstFree_;
    if (firstFree_ == taken_.size()) return kNoSize;
    // A rectangle's top-left square comes first of its squares in scanning order, so no
    // position before the first free square can take one.
    const int fromRow = static_cast<int>(firstFree_ / columns_), fromColumn = static_cast<int>(firstFree_ % columns_);
    // Table order means a smaller size gets its turn only when the larger ones fit nowhere on the
    // grid.
    for (int s = start; s < kStandardSizeCount; ++s) {
      if (!SizeFitsMode(s, mode)) continue;
      const int w = kStandardSizes[s].width, h = kStandardSizes[s].height;
      if (w > columns_ || h > rows_) continue;
      // Only the first scanned row begins at the free square's column. With the first free square
      // at row 2, column 4, row 2 is scanned from column 4 and row 3 from column 0.
      for (int y = fromRow; y + h <= rows_; ++y)
        for (int x = y == fromRow ? fromColumn : 0; x + w <= columns_; ++x)
          if (free(x, y, w, h)) {
            fill(x, y, w, h);
            *piece = {x, y, x + w, y + h};
            return s;
          }
    }
    return kNoSize;
  }

 private:
  // Does no range check of its own: the loops in place keep the rectangle inside the grid, for
  // fill as well.
  bool free(int x, int y, int w, int h) const {
    for (int r = y; r < y + h; ++r)
      for (int c = x; c < x + w; ++c)
        if (taken_[std::size_t(r) * columns_ + c]) return false;
    return true;
  }
  void fill(int x, int y, int w, int h) {
    for (int r = y; r < y + h; ++r)
      for (int c = x; c < x + w; ++c) taken_[std::size_t(r) * columns_ + c] = 1;
  }

  int columns_, rows_;
  std::vector<std::uint8_t> taken_;
  // No square before this index is free; that holds because squares are not given back between two
  // clears.
  std::size_t firstFree_ = 0;
};

// One pass for start size i with at most limit pieces of that size. Returns the count of
// size-i pieces placed and fills layout when the pass is worth keeping.
std::int64_t PackPass(Grid& grid, int squares, int i, int mode, std::int64_t limit, PackedLayout* layout,
                      bool* keep) {
  // On an 8 by 10 grid in landscape mode, start size 8 by 8 places one such piece, then two of 4
  // by 2 in the remaining two rows: 64 + 8 + 8 = 80 squares.
  grid.clear();
  layout->clear();
  *keep = false;
  std::int64_t ofStart = 0;
  int area = 0, previous = -1, pieces = 0;
  bool doomed = false;
  // Pieces do not overlap, so the summed area reaches the number of squares exactly when the grid
  // is full.
  while (area < squares) {
    int start = previous < 0 ? i : previous;
    // At the limit the search moves past the start size for good, because later searches begin at
    // the size last placed.
    if (previous == i && ofStart >= limit) start = i + 1;
    if (start >= kStandardSizeCount) break;
    // Later pieces are never larger than the size the search starts at, so a pass that
    // cannot finish within 100 pieces will not be kept. Only its count of start-size
    // pieces still matters (it sets the next limit), and that count is final as soon as
    // the search has moved past the start size.
    if (!doomed && pieces + (squares - area + SizeArea(start) - 1) / SizeArea(start) > kMaxPackedPieces)
      doomed = true;
    if (doomed && start != i) return ofStart;
    PackedPiece piece;
    const int got = grid.place(start, mode, &piece);
    if (got == kNoSize) break;
    // The first piece must be of the start size, else the pass says nothing new.
    if (previous < 0 && got != i) return 0;
    if (doomed && got != i) return ofStart;
    // A doomed pass goes on only to count its start-size pieces; its layout will be dropped, so
    // nothing more is recorded.
    if (!doomed) layout->push_back(piece);
    ++pieces;
    area += SizeArea(got);
    if (got == i) ++ofStart;
    previous = got;
  }
  *keep = !doomed && !layout->empty() && static_cast<int>(layout->size()) <= kMaxPackedPieces;
  return ofStart;
}

// Multiplies before dividing so that only the result is cut to whole pixels: 750 of 5100 on a
// picture 234 wide gives 34, where dividing first would give 0.
std::int64_t ScaleTo(std::int64_t value, std::int64_t to, std::int64_t from) {
  return from > 0 ? value * to / from : 0;
}

std::uint32_t Tenths(std::int64_t pixels, std::int32_t resolution, int margin) {
  // The margin is a percentage, hence the further factor of 100 in the divisor. 2400 pixels at 600
  // dots per inch with margin 90 give 2400 * 90 / 6000 = 36, which is 3.6 inches.
  const std::int64_t t = pixels * 600 / resolution * margin / (600 * kTenthsPerInch);
  // The cap keeps the value within one byte, which LabelReadout relies on when it packs two of
  // them.
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(t, 0, kReadoutByte));
}

}  // namespace

// Squares pass both the landscape and the portrait test. An index outside the table or a mode
// without packings fits nothing.
bool SizeFitsMode(int sizeIndex, int mode) {
  if (sizeIndex < 0 || sizeIndex >= kStandardSizeCount) return false;
  const InchSize s = kStandardSizes[sizeIndex];
  switch (mode) {
    case kLandscapeMode: return s.height <= s.width;
    case kPortraitMode: return s.width <= s.height;
    case kMixedMode: return true;
    default: return false;
  }
}

InchGrid InchGridOf(const PageGeometry& raw) {
  const PageGeometry page = NormalisePageGeometry(raw);
  InchGrid g;
  // The default page gives 4800 / 600 = 8 columns and 6120 / 600 = 10 rows, with 120 pixels left
  // over in height and so a vertical offset of 60.
  g.columns = std::max(1, page.width / page.resolutionX);
  g.rows = std::max(1, page.height / page.resolutionY);
  // Negative when the page is narrower than an inch: 400 pixels at 600 dots per inch still get one
  // column, which starts at -100.
  g.offsetX = Clamp32((std::int64_t(page.width) - std::int64_t(page.resolutionX) * g.columns) / 2);
  g.offsetY = Clamp32((std::int64_t(page.height) - std::int64_t(page.resolutionY) * g.rows) / 2);
  return g;
}

std::vector<PackedLayout> PackInchGrid(int columns, int rows, int mode) {
  std::vector<PackedLayout> out;
  // The product is formed in 64 bits, so huge sides are turned away here before the int
  // multiplication below could overflow.
  if (columns < 1 || rows < 1 || std::int64_t(columns) * rows > kMaxPackedSquares) return out;
  if (mode != kMixedMode && mode != kLandscapeMode && mode != kPortraitMode) return out;
  const int squares = columns * rows;
  Grid grid(columns, rows);
  PackedLayout layout;
  for (int i = 0; i < kStandardSizeCount && static_cast<int>(out.size()) < kMaxCandidates; ++i) {
    if (!SizeFitsMode(i, mode)) continue;
    std::int64_t limit = kUnlimited;
    // Each round caps the start size at half of what the last one placed. If 4 by 4 fits four
    // times, the passes run without a cap, then with 2, then with 1. A pass that is not kept still
    // returns its count, so smaller caps are tried after it.
    for (;;) {
      bool keep = false;
      const std::int64_t placed = PackPass(grid, squares, i, mode, limit, &layout, &keep);
      if (keep) {
        out.push_back(layout);
        if (static_cast<int>(out.size()) == kMaxCandidates) break;
      }
      limit = placed / 2;
      // A count of 0 or 1 leaves nothing to halve, and the last size has no smaller one to fill
      // the squares that a cap would leave open.
      if (limit < 1 || i == kStandardSizeCount - 1) break;
    }
  }
  return out;
}

std::vector<LabelSheet> UniformGrids(const PageGeometry& raw) {
  const PageGeometry page = NormalisePageGeometry(raw);
  const InchGrid g = InchGridOf(page);
  const std::int64_t usableW = std::int64_t(page.resolutionX) * g.columns;
  const std::int64_t usableH = std::int64_t(page.resolutionY) * g.rows;
  std::vector<LabelSheet> out;
  for (int i = 1; i <= kMaxGridCells; ++i)
    for (int j = 1; j <= kMaxGridCells; ++j) {
      const std::int64_t w = usableW / i, h = usableH / j;
      // On the default page the usable area is 4800 by 6000. One column by two rows gives cells of
      // 4800 by 3000 and stays; three rows give 4800 by 2000 and are left out, since 2 * 2000 <
      // 4800.
      if (2 * h < w || 2 * w < h || w < 1 || h < 1) continue;
      LabelSheet s;
      // Measured from the paper's corner like the other sheet positions; PrinterCells takes the
      // printing offset off later. The default page gives x = 150 and y = 300.
      s.x = Clamp32((page.paperWidth - usableW) / 2);
      s.y = Clamp32((page.paperHeight - usableH) / 2);
      // With the pitch equal to the cell size, neighbouring cells touch without a gap.
      s.w = s.pitchX = Clamp32(w);
      s.h = s.pitchY = Clamp32(h);
      s.columns = i;
      s.rows = j;
      out.push_back(s);
    }
  return out;
}

int CandidateCount(const PageLayout& page) {
  return static_cast<int>(UsesSheets(page.mode) ? page.sheets.size() : page.packed.size());
}

int StripPageCount(const PageLayout& page) {
  const int n = CandidateCount(page);
  // Five candidates need one page and six need two; with none the strip still has one page, so
  // page 0 stays valid.
  return n > 0 ? (n - 1) / kStripSlots + 1 : 1;
}

int RecomputePage(PageLayout& page, const PageGeometry& printer, const ProfileText& labelFile) {
  page.geometry = NormalisePageGeometry(printer);
  // Both lists are emptied, so the one the new mode does not use holds nothing from the mode
  // before.
  page.sheets.clear();
  page.packed.clear();
  if (page.mode == kLabelMode) {
    const std::vector<LabelFamily> families = ReadLabelFamilies(labelFile);
    const int family = std::clamp(page.family, 0, static_cast<int>(families.size()) - 1);
    page.sheets = ReadLabelSheets(labelFile, families[family].prefix, page.geometry);
  } else if (page.mode == kOneSizeMode) {
    page.sheets = UniformGrids(page.geometry);
  } else {
    const InchGrid g = InchGridOf(page.geometry);
    page.packed = PackInchGrid(g.columns, g.rows, page.mode);
  }
  const int count = CandidateCount(page);
  // With 12 candidates a selection of 20 becomes 11. With none it becomes 0, which names no
  // candidate, so readers of the selection must still check it against the count.
  if (page.selected >= count || page.selected < 0) page.selected = std::max(0, count - 1);
  const int pages = StripPageCount(page);
  // The strip page is limited on its own; it is not moved to the page that holds the selected
  // candidate.
  if (page.stripPage >= pages || page.stripPage < 0) page.stripPage = pages - 1;
  return pages;
}

int SetLayoutMode(PageLayout& page, int mode, const PageGeometry& printer, const ProfileText& labelFile) {
  // An ignored mode still leads to the recompute, so the candidates and the returned page count
  // match the given printer either way.
  if (mode >= kLabelMode && mode <= kOneSizeMode) page.mode = mode;
  return RecomputePage(page, printer, labelFile);
}

// Candidates do not depend on the margin, so no recompute is needed.
void SetMargin(PageLayout& page, int margin) { page.margin = std::clamp(margin, kMinMargin, kMaxMargin); }

std::vector<PageRect> PrinterCells(const PageLayout& page, int candidate) {
  std::vector<PageRect> cells;
  if (candidate < 0 || candidate >= CandidateCount(page)) return cells;
  const PageGeometry& g = page.geometry;
  if (UsesSheets(page.mode)) {
    const LabelSheet& s = page.sheets[candidate];
    for (std::int64_t r = 0; r < s.rows && cells.size() < kPageCells; ++r)
      for (std::int64_t c = 0; c < s.columns && cells.size() < kPageCells; ++c) {
        // Sheet positions count from the paper's corner and printer pixels from the printable
        // area, so a cell in the unprintable border gets negative coordinates.
        const std::int64_t x = s.x + c * s.pitchX - g.offsetX, y = s.y + r * s.pitchY - g.offsetY;
        cells.push_back({Clamp32(x), Clamp32(y), Clamp32(x + s.w), Clamp32(y + s.h)});
      }
    return cells;
  }
  // The stored geometry yields the same grid the packing was made for. Its offset already counts
  // from the printable area, so no printing offset is taken off: on the default page a piece from
  // 0,0 to 8,8 becomes 0, 60, 4800, 4860.
  const InchGrid grid = InchGridOf(g);
  for (const PackedPiece& p : page.packed[candidate])
    cells.push_back({Clamp32(grid.offsetX + std::int64_t(p.x0) * g.resolutionX),
                     Clamp32(grid.offsetY + std::int64_t(p.y0) * g.resolutionY),
                     Clamp32(grid.offsetX + std::int64_t(p.x1) * g.resolutionX),
                     Clamp32(grid.offsetY + std::int64_t(p.y1) * g.resolutionY)});
  return cells;
}

PageRect PreviewRect(const PageGeometry& raw, std::int32_t clientWidth, std::int32_t clientHeight) {
  const PageGeometry page = NormalisePageGeometry(raw);
  std::int64_t w, h;
  // The printable area decides which side is fixed, the paper the proportions. The default page in
  // a 300 by 301 client gets height 293 and width 293 * 5100 / 6600 = 226, placed at 37, 4.
  if (page.width > page.height) {
    w = clientWidth - 8;
    h = w * page.paperHeight / page.paperWidth;
  } else {
    h = clientHeight - 8;
    w = h * page.paperWidth / page.paperHeight;
  }
  w = std::max<std::int64_t>(w, 1);
  h = std::max<std::int64_t>(h, 1);
  return RectAt(Clamp32((clientWidth - w) / 2), Clamp32((clientHeight - h) / 2), Clamp32(w), Clamp32(h));
}

std::vector<PageRect> PreviewCells(const PageLayout& page, int candidate, const PageRect& paper) {
  std::vector<PageRect> cells;
  if (candidate < 0 || candidate >= CandidateCount(page)) return cells;
  const PageGeometry& g = page.geometry;
  const std::int64_t pw = paper.width(), ph = paper.height();
  // A rectangle in paper pixels onto the picture of the paper.
  auto onPaper = [&](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    // Each edge is scaled by itself rather than as a position plus a scaled width, so cells that
    // touch on paper still share an edge after rounding.
    return PageRect{Clamp32(paper.left + ScaleTo(x0, pw, g.paperWidth)),
                    Clamp32(paper.top + ScaleTo(y0, ph, g.paperHeight)),
                    Clamp32(paper.left + ScaleTo(x1, pw, g.paperWidth)),
                    Clamp32(paper.top + ScaleTo(y1, ph, g.paperHeight))};
  };
  if (UsesSheets(page.mode)) {
    const LabelSheet& s = page.sheets[candidate];
    for (std::int64_t r = 0; r < s.rows && cells.size() < kPageCells; ++r)
      for (std::int64_t c = 0; c < s.columns && cells.size() < kPageCells; ++c) {
        // The picture shows the whole paper, so the printing offset is not taken off here as it is
        // in PrinterCells.
        const std::int64_t x = s.x + c * s.pitchX, y = s.y + r * s.pitchY;
        cells.push_back(onPaper(x, y, x + s.w, y + s.h));
      }
    return cells;
  }
  // Paper pixels of the inch grid, taking the printable area as centred on the paper.
  const InchGrid grid = InchGridOf(g);
  // The default page gives 0 + 150 across and 60 + 240 = 300 down, the same corner UniformGrids
  // uses.
  const std::int64_t gx = grid.offsetX + (std::int64_t(g.paperWidth) - g.width) / 2;
  const std::int64_t gy = grid.offsetY + (std::int64_t(g.paperHeight) - g.height) / 2;
  for (const PackedPiece& p : page.packed[candidate])
    cells.push_back(onPaper(gx + std::int64_t(p.x0) * g.resolutionX, gy + std::int64_t(p.y0) * g.resolutionY,
                            gx + std::int64_t(p.x1) * g.resolutionX, gy + std::int64_t(p.y1) * g.resolutionY));
  return cells;
}

PageRect FitPhoto(std::int64_t pw, std::int64_t ph, const PageRect& area) {
  const std::int64_t aw = std::max<std::int64_t>(area.width(), 0), ah = std::max<std::int64_t>(area.height(), 0);
  if (pw <= 0 || ph <= 0) return area;
  std::int64_t w, h;
  // Compares the two proportions by cross-multiplying, which avoids rounding. A 3000 by 2000 photo
  // in a 2400 by 3000 area takes the full width, becomes 1600 high and starts 700 down.
  if (pw * ah < ph * aw) {
    h = ah;
    w = pw * ah / ph;
  } else {
    w = aw;
    h = ph * aw / pw;
  }
  return RectAt(Clamp32(area.left + (aw - w) / 2), Clamp32(area.top + (ah - h) / 2), Clamp32(w), Clamp32(h));
}

PageRect MarginArea(const PageRect& cell, int margin) {
  // A 600 by 400 cell at margin 90 leaves 540 by 360, set in by 30 and 20.
  const std::int64_t w = std::int64_t(cell.width()) * margin / 100, h = std::int64_t(cell.height()) * margin / 100;
  return RectAt(Clamp32(cell.left + (cell.width() - w) / 2), Clamp32(cell.top + (cell.height() - h) / 2), Clamp32(w),
                Clamp32(h));
}

std::uint32_t LabelReadout(const PageLayout& page, std::int32_t photoWidth, std::int32_t photoHeight) {
  if (!UsesSheets(page.mode) || page.selected < 0 || page.selected >= CandidateCount(page)) return 0;
  const LabelSheet& s = page.sheets[page.selected];
  // Only the fitted size matters, so the label is placed at the origin. With no photo FitPhoto
  // returns the label itself: 2400 by 3000 at 600 dots per inch and margin 100 reads 40 and 50,
  // packed as 10290.
  const PageRect fitted = FitPhoto(photoWidth, photoHeight, RectAt(0, 0, s.w, s.h));
  const std::uint32_t w = Tenths(fitted.width(), page.geometry.resolutionX, page.margin);
  const std::uint32_t h = Tenths(fitted.height(), page.geometry.resolutionY, page.margin);
  return (w << 8) | h;
}

bool PackedReadoutFor(const PageLayout& page, int cell, std::int32_t photoWidth, std::int32_t photoHeight,
                      PackedReadout* out) {
  if (UsesSheets(page.mode) || page.selected < 0 || page.selected >= CandidateCount(page)) return false;
  const PackedLayout& layout = page.packed[page.selected];
  if (cell < 0 || cell >= static_cast<int>(layout.size())) return false;
  const PackedPiece& p = layout[cell];
  const std::uint32_t w = static_cast<std::uint32_t>(p.x1 - p.x0), h = static_cast<std::uint32_t>(p.y1 - p.y0);
  // The height is in the upper byte here, the reverse of LabelReadout, and the margin plays no
  // part. A piece 4 wide and 2 high gives 2 * 256 + 4 = 516.
  out->inches = (h << 8) | w;
  if (photoWidth > 0 && photoHeight > 0) {
    // Without the cap a width above 65535 would spill into the half that holds the height.
    const auto pw = static_cast<std::uint32_t>(std::min<std::int64_t>(photoWidth, kReadoutPixels));
    const auto ph = static_cast<std::uint32_t>(std::min<std::int64_t>(photoHeight, kReadoutPixels));
    out->photo = (ph << 16) | pw;
  } else {
    out->photo = (h << 16) | w;
  }
  return true;
}

}  // namespace quill
