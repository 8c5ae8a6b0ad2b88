// Printing the page: where each cell's photo lands on the printer page. The Windows
// program draws the placements through the printer record (layout/win32/Printer.h).
#pragma once

#include <cstdint>
#include <vector>

#include "layout/PageLayout.h"
#include "shell/Settings.h"

namespace quill {

constexpr const char* kTopMarginKey = "TOPMARGIN";
constexpr const char* kLeftMarginKey = "LEFTMARGIN";
constexpr int kMarginKeyUnitsPerInch = 64;
// The print job's name, string 2552 "Quillora Document".
constexpr int kPrintDocumentNameId = 2552;

// The extra shift of every photo on the paper, in printer pixels: "TOPMARGIN" and
// "LEFTMARGIN" of section "USER" are in 1/64 inch (default 0, negative values shift up
// and left).
struct PrintOffsets {
  std::int32_t left = 0, top = 0;
};
PrintOffsets PrintOffsetsFor(int leftMargin64ths, int topMargin64ths, const PageGeometry& page);
PrintOffsets ReadPrintOffsets(SettingsStore& settings, const PageGeometry& page);

// The pixel size of the photo in each cell, 0 by 0 for an empty cell.
struct PhotoSize {
  std::int32_t width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

// One photo on the printer page: the cell it belongs to and the rectangle it is
// stretched into.
struct PrintPlacement {
  int cell;
  PageRect dest;
};

// The photos of the selected candidate in printer pixels: each cell's photo fitted into
// the cell scaled by the margin, centred in the cell and shifted by the offsets. Cells
// beyond the photo list and empty cells print nothing.
std::vector<PrintPlacement> PlanPagePrint(const PageLayout& page, const std::vector<PhotoSize>& photos,
                                          const PrintOffsets& offsets);

}  // namespace quill
