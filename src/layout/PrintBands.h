// How a large Image is cut for printing: a picture of 2^20 pixels or more is stretched
// in horizontal bands, so no single stretch hands the printer driver more than about a
// megapixel.
#pragma once

#include <cstdint>
#include <vector>

namespace quill {

constexpr std::int64_t kBandPixels = 1 << 20;

// One stretch: stored rows [firstRow, firstRow + rows) (rows count from the bottom of the
// picture) into destination rows [top, top + height) of the full width.
struct PrintBand {
  std::int32_t firstRow, rows;
  std::int32_t top, height;
};

// The bands of a width by height Image drawn into destination rows [y, y + destHeight):
// one for fewer than 2^20 pixels, else n = pixels / 2^20 + 1 (at most one per row).
// Band i takes rows i x H / n to (i + 1) x H / n and covers ((i + 1) x h) / n - (i x h) / n
// destination rows; band 0 ends at y + h and the bands climb from there. Empty for an
// empty picture or destination.
std::vector<PrintBand> PlanPrintBands(std::int32_t width, std::int32_t height, std::int32_t y,
                                      std::int32_t destHeight);

}  // namespace quill
