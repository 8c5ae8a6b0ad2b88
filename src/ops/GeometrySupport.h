// What the geometric operations share: the checked view of a source block, the result
// Image with the source's header and colour table at a new size, packed-index access and
// the per-row Esc poll with "Processing" progress.
#pragma once

#include <cstdint>

#include "image/Image.h"

namespace quill {

// The rectangle an operation reports for its result: (0, 0, width, height).
struct ImageRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ImageRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// The bit depth of a source the geometric operations accept (1, 4, 8 or 24), or 0 when
// the Image is empty, compressed, of another depth, or its block does not hold the
// header, colour table and rows its header claims (so no operation reads past it).
int GeometrySourceBits(const ImageLock& source);

// A new Image of width by height whose 40-byte header and colour table are copies of the
// source's, with width, height and image bytes set for the new size. Rows are zero, so
// packed writes can OR into them and padding stays 0. Empty when the size does not fit
// or memory runs out (after the warning).
Image NewImageLike(const ImageLock& source, std::int32_t width, std::int32_t height);

// Colour-table index of pixel x of a 1-, 4- or 8-bit row, high nibble and most
// significant bit first.
inline std::uint8_t PackedIndex(const std::uint8_t* row, int bits, std::int32_t x) {
  switch (bits) {
    case 8: return row[x];
    case 4: return static_cast<std::uint8_t>((x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
    default: return static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
  }
}

// Sets pixel x of a zero-filled 1-, 4- or 8-bit row.
inline void PutPackedIndex(std::uint8_t* row, int bits, std::int32_t x, std::uint8_t v) {
  switch (bits) {
    case 8: row[x] = v; break;
    case 4: row[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? (v & 0x0F) : (v << 4)); break;
    default:
      if (v & 1) row[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
      break;
  }
}

// Rows between two progress reports of the geometric operations.
constexpr std::int32_t kGeometryProgressRows = 16;

// Called at the start of every output row: polls Esc once and, every 16 rows, reports
// "Processing" at row x 100 / rows per cent. False when Esc was pressed.
bool ContinueGeometryRow(std::int32_t row, std::int32_t rows);

// Ends the progress report; passes the result through (empty after Esc or a failure).
Image FinishGeometry(Image result);

}  // namespace quill
