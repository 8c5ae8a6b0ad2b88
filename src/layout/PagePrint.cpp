/*
 * Works out where photos land on the printer page as pixel rectangles; nothing is drawn here. The
 * margin settings become a pixel shift through the printer's resolution, and the planner adds that
 * shift after centring a fitted photo in its cell. Positions are summed in 64 bits and clamped to
 * 32 at the end.
 */
#include "layout/PagePrint.h"

#include <algorithm>
#include <limits>

namespace quill {
namespace {

std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

PrintOffsets PrintOffsetsFor(int leftMargin64ths, int topMargin64ths, const PageGeometry& raw) {
  const PageGeometry page = NormalisePageGeometry(raw);
  // With a resolution of 600 pixels per inch, a left margin of 32 shifts by 32 x 600 / 64 = 300
  // pixels.
  return {Clamp32(std::int64_t(leftMargin64ths) * page.resolutionX / kMarginKeyUnitsPerInch),
          Clamp32(std::int64_t(topMargin64ths) * page.resolutionY / kMarginKeyUnitsPerInch)};
}

PrintOffsets ReadPrintOffsets(SettingsStore& settings, const PageGeometry& page) {
  return PrintOffsetsFor(settings.readNamedInt(kLeftMarginKey, 0), settings.readNamedInt(kTopMarginKey, 0), page);
}

std::vector<PrintPlacement> PlanPagePrint(const PageLayout& page, const std::vector<PhotoSize>& photos,
                                          const PrintOffsets& offsets) {
  std::vector<PrintPlacement> out;
  const std::vector<PageRect> cells = PrinterCells(page, page.selected);
  for (std::size_t i = 0; i < cells.size() && i < photos.size(); ++i) {
    if (photos[i].empty()) continue;
    const PageRect& cell = cells[i];
    const PageRect area = MarginArea(cell, page.margin);
    const PageRect fitted = FitPhoto(photos[i].width, photos[i].height, area);
    // A photo fitted to 300 pixels in a cell from 100 to 1100 starts at 100 + (1000 - 300) / 2 =
    // 450, before the offset.
    const std::int64_t x = cell.left + (std::int64_t(cell.width()) - fitted.width()) / 2 + offsets.left;
    const std::int64_t y = cell.top + (std::int64_t(cell.height()) - fitted.height()) / 2 + offsets.top;
    out.push_back({static_cast<int>(i), {Clamp32(x), Clamp32(y), Clamp32(x + fitted.width()),
                                         Clamp32(y + fitted.height())}});
  }
  return out;
}

}  // namespace quill
