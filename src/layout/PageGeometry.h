// The printer's page as the layout reads it: printable size, resolution, the offset of
// the printable area from the paper's corner and the paper size, all in printer pixels
// (resolution in dots per inch). Every printer device-context request refreshes it; with
// no printer the defaults stand.
#pragma once

#include <cstdint>

namespace quill {

struct PageGeometry {
  std::int32_t width = 4800, height = 6120;            // printable area
  std::int32_t resolutionX = 600, resolutionY = 600;   // dots per inch
  std::int32_t offsetX = 0, offsetY = 0;               // printable area from the paper corner
  std::int32_t paperWidth = 5100, paperHeight = 6600;  // physical page
  bool operator==(const PageGeometry& o) const {
    return width == o.width && height == o.height && resolutionX == o.resolutionX &&
           resolutionY == o.resolutionY && offsetX == o.offsetX && offsetY == o.offsetY &&
           paperWidth == o.paperWidth && paperHeight == o.paperHeight;
  }
};

// The geometry without a printer: 4800 by 6120 printable at 600 by 600 dots per inch on a
// 5100 by 6600 paper, no offset.
inline PageGeometry DefaultPageGeometry() { return PageGeometry(); }

// What a printer reported, made safe to divide by: resolutions of 1 or less become 1, a
// printable side of 0 or less becomes 1, and the paper is never smaller than the
// printable area.
PageGeometry NormalisePageGeometry(const PageGeometry& reported);

}  // namespace quill
