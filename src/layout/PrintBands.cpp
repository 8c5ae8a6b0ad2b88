#include "layout/PrintBands.h"

namespace quill {

std::vector<PrintBand> PlanPrintBands(std::int32_t width, std::int32_t height, std::int32_t y,
                                      std::int32_t destHeight) {
  std::vector<PrintBand> bands;
  if (width <= 0 || height <= 0 || destHeight <= 0) return bands;
  const std::int64_t pixels = std::int64_t(width) * height;
  std::int64_t n = pixels < kBandPixels ? 1 : pixels / kBandPixels + 1;
  // A very wide picture has fewer rows than bands; a band without rows would leave its
  // share of the destination blank.
  if (n > height) n = height;
  const std::int64_t h = destHeight, rows = height;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t first = i * rows / n, next = (i + 1) * rows / n;
    const std::int64_t below = i * h / n, upTo = (i + 1) * h / n;
    bands.push_back({static_cast<std::int32_t>(first), static_cast<std::int32_t>(next - first),
                     static_cast<std::int32_t>(y + h - upTo), static_cast<std::int32_t>(upTo - below)});
  }
  return bands;
}

}  // namespace quill
