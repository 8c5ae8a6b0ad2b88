// What the kind conversions and the colour reduction share: a checked view of the source
// block, the result header built from the source header, colour-table and index reads,
// and the per-row Esc poll with progress.
#pragma once

#include <cstdint>

#include "image/Image.h"
#include "ops/FixedPalette16.h"
#include "tools/StatusHelpers.h"

namespace quill {

// The kind of a source Image, or None when it is empty or its block does not hold the
// header, table and rows its header claims (so no conversion reads past the block).
ImageKind ConversionSourceKind(const ImageLock& source);

// A new Image of the source's size whose 40-byte header is a copy of the source header
// with bits per pixel, colours used and image bytes set for the new depth (width, height,
// compression and resolution stay). The colour table and rows are zero. Empty when memory
// runs out (after AllocBlock's warning).
Image NewImageFromHeader(const ImageLock& source, int bitsPerPixel, int colours);

// The source colour table as 256 colours; entries beyond the table read as black.
void ReadColourTable(const ImageLock& source, PaletteColour (&table)[256]);

// Writes a colour table entry as blue, green, red, 0.
inline void PutColour(const ImageLock& image, int index, std::uint8_t red, std::uint8_t green,
                      std::uint8_t blue) {
  std::uint8_t* e = image.colour(index);
  e[0] = blue;
  e[1] = green;
  e[2] = red;
  e[3] = 0;
}

// The colour-table index of pixel x in a 1-, 4- or 8-bit row (high nibble and most
// significant bit first).
inline std::uint8_t IndexAt(const std::uint8_t* row, int bitsPerPixel, std::int32_t x) {
  switch (bitsPerPixel) {
    case 8: return row[x];
    case 4: return static_cast<std::uint8_t>((x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
    default: return static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
  }
}

// Rows between two progress reports.
constexpr std::int32_t kProgressRowInterval = 32;

// Called at the start of every row of a row loop: polls Esc once and, every 32 rows,
// reports progress first + row x span / height percent. False when Esc was pressed.
bool ContinueRow(std::int32_t row, std::int32_t height, Activity activity, int first, int span);

}  // namespace quill

namespace quill {

// Calls f(x, red, green, blue) for every pixel of a 24-bit row (blue, green, red bytes)
// or of a 1-, 4- or 8-bit row through its colour table.
template <typename F>
void ForEachRowColour(const std::uint8_t* row, int bitsPerPixel, std::int32_t width,
                      const PaletteColour (&table)[256], F&& f) {
  if (bitsPerPixel == 24) {
    for (std::int32_t x = 0; x < width; ++x, row += 3) f(x, row[2], row[1], row[0]);
    return;
  }
  for (std::int32_t x = 0; x < width; ++x) {
    const PaletteColour& c = table[IndexAt(row, bitsPerPixel, x)];
    f(x, c.red, c.green, c.blue);
  }
}

}  // namespace quill
