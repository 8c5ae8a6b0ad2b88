/*
 * Turns one row of a photo into one row of display pixels, and works out where the photo lies in
 * the window. PlaceView fixes the zoom and offsets, RowPosition uses them to find the source row
 * for a client row, and RenderViewRow fills a buffer of ViewRowBytes. The ViewOutput from
 * ChooseViewOutput steers the palette, the row size and the rendering alike, so it has to be
 * chosen before them. Gamma reaches indexed pictures through the palette and undithered 24-bit
 * ones through the pixels.
 */
#include "image/ViewRendering.h"

#include <cstring>

#include "image/Image.h"

namespace quill {
namespace {

// Six levels per channel, 0 to 255, in steps of 51.
constexpr int kCubeLevel = 51;

int IndexAt(const std::uint8_t* row, int bits, int x) {
  switch (bits) {
    case 8: return row[x];
    // The left pixel of a pair sits in the high half: x = 5 reads the low half of byte 2.
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    default: return 0;
  }
}

void PutIndex(std::uint8_t* row, int bits, int x, int value) {
  switch (bits) {
    case 8: row[x] = static_cast<std::uint8_t>(value); break;
    case 4:
      if (x & 1)
        row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0xF0) | (value & 0x0F));
      else
        row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0x0F) | ((value & 0x0F) << 4));
      break;
    case 1: {
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      if (value & 1)
        row[x >> 3] |= bit;
      else
        row[x >> 3] &= static_cast<std::uint8_t>(~bit);
      break;
    }
    default: break;
  }
}

// Raw red, green and blue of a source pixel, for the dithered output.
void SourceColour(const ViewRowSource& s, int x, int* r, int* g, int* b) {
  if (s.bitsPerPixel == 24) {
    const std::uint8_t* p = s.pixels + 3 * x;
    *b = p[0];
    *g = p[1];
    *r = p[2];
    return;
  }
  const int i = IndexAt(s.pixels, s.bitsPerPixel, x);
  if (i < s.colourCount && s.colourTable) {
    const std::uint8_t* c = s.colourTable + 4 * i;
    *b = c[0];
    *g = c[1];
    *r = c[2];
  } else {
    *r = *g = *b = 0;  // an index beyond the table reads as black
  }
}

}  // namespace

ViewPlacement PlaceView(ViewMode mode, int zoom, int width, int height, int clientWidth,
                        int clientHeight, int scrollX, int scrollY) {
  ViewPlacement p;
  p.zoom = mode == ViewMode::Scrolled ? zoom : CentredPainterZoom(zoom, width, height);
  p.zoomedWidth = ZoomedLength(width, p.zoom);
  p.zoomedHeight = ZoomedLength(height, p.zoom);
  if (mode == ViewMode::Scrolled) {
    p.offsetX = scrollX;
    p.offsetY = scrollY;
  } else {
    // Negative when the picture is smaller than the client: 300 in 500 gives -100, and the covered
    // part then runs from 100 to 400.
    p.offsetX = (p.zoomedWidth - clientWidth) / 2;
    p.offsetY = (p.zoomedHeight - clientHeight) / 2;
  }
  p.covered = {-p.offsetX, -p.offsetY, p.zoomedWidth - p.offsetX, p.zoomedHeight - p.offsetY};
  return p;
}

ViewRowPosition RowPosition(const ViewPlacement& placement, const ViewRect& drawn, int clientY) {
  ViewRowPosition r;
  // The row must lie within the covered part, as SourceCoordinate takes no negative values. Client
  // row 10 with offset 25 at zoom 1 is zoomed row 35 and source row 17.
  r.zoomedY = clientY + placement.offsetY;
  r.sourceRowFromTop = SourceCoordinate(r.zoomedY, placement.zoom);
  r.zoomedX0 = drawn.left + placement.offsetX;
  return r;
}

bool ChooseViewOutput(int displayDepth, int imageBits, int imageColours, ViewOutput* out) {
  if (imageBits != 1 && imageBits != 4 && imageBits != 8 && imageBits != 24) return false;
  // Displays of more than 8 bits take every Image at its own depth.
  ViewOutput o;
  o.bitsPerPixel = imageBits;
  if (imageBits != 24) {
    o.palette = ViewPaletteKind::ImageTable;
    o.paletteEntries = imageColours;
  }
  // An 8-bit display shows 24-bit pictures through the cube; below 8 bits both deep kinds drop to
  // 4 bits, while 1- and 4-bit pictures keep their own depth and table.
  if (displayDepth == 8 && imageBits == 24) {
    o.bitsPerPixel = 8;
    o.dither = true;
    o.palette = ViewPaletteKind::ColourCube;
    o.paletteEntries = kColourCubeEntries;
  } else if (displayDepth < 8 && (imageBits == 24 || imageBits == 8)) {
    o.bitsPerPixel = 4;
    o.dither = true;
    o.lookUpColours = imageBits == 8;
    o.palette = ViewPaletteKind::EightColours;
    o.paletteEntries = kEightColourEntries;
  }
  *out = o;
  return true;
}

PaletteEntry EightColourEntry(int i) {
  return {static_cast<std::uint8_t>((i & 1) ? 255 : 0), static_cast<std::uint8_t>((i & 2) ? 255 : 0),
          static_cast<std::uint8_t>((i & 4) ? 255 : 0), 0};
}

std::vector<PaletteEntry> ViewPaletteEntries(const ViewOutput& output,
                                             const std::uint8_t* colourTable, int colourCount,
                                             const GammaTables& gamma) {
  std::vector<PaletteEntry> e;
  switch (output.palette) {
    case ViewPaletteKind::None: break;
    case ViewPaletteKind::ImageTable:
      for (int i = 0; i < colourCount && colourTable; ++i) {
        const std::uint8_t* c = colourTable + 4 * i;
        // The table stores blue first and the palette red first, hence the crossed indexes.
        // RenderViewRow copies plain indexes, so gamma for these pictures has to be applied here.
        e.push_back({gamma.channel[0][c[2]], gamma.channel[1][c[1]], gamma.channel[2][c[0]], 0});
      }
      break;
    case ViewPaletteKind::ColourCube:
      // Red varies fastest: entry 40 is 4 + 6 x 0 + 36 x 1, or red 204, green 0, blue 51.
      for (int i = 0; i < kColourCubeEntries; ++i)
        e.push_back({static_cast<std::uint8_t>((i % 6) * kCubeLevel),
                     static_cast<std::uint8_t>(((i / 6) % 6) * kCubeLevel),
                     static_cast<std::uint8_t>((i / 36) * kCubeLevel), 0});
      break;
    case ViewPaletteKind::EightColours:
      for (int i = 0; i < kEightColourEntries; ++i) e.push_back(EightColourEntry(i));
      break;
  }
  return e;
}

std::size_t ViewRowBytes(const ViewOutput& output, int count) {
  return count > 0 ? RowStride(output.bitsPerPixel, static_cast<std::uint32_t>(count)) : 0;
}

void RenderViewRow(const ViewRowSource& source, const ViewOutput& output, int zoom, int x0,
                   int zoomedY, int count, const GammaTables& gamma,
                   const std::uint8_t* ditherTables, std::uint8_t* dest) {
  // Clears the padding too, which the loops below do not reach.
  std::memset(dest, 0, ViewRowBytes(output, count));
  if (output.dither) {
    for (int k = 0; k < count; ++k) {
      const int zx = x0 + k;
      int r, g, b;
      SourceColour(source, SourceCoordinate(zx, zoom), &r, &g, &b);
      // The cell comes from the zoomed position, not the client one, so the pattern moves with the
      // picture when it scrolls, and the pixels of one magnified block can differ.
      const int index = DitherIndex(ditherTables, r, g, b, DitherCell(zx, zoomedY));
      PutIndex(dest, output.bitsPerPixel, k, index);
    }
    return;
  }
  if (output.bitsPerPixel == 24) {
    const auto& red = gamma.channel[0];
    const auto& green = gamma.channel[1];
    const auto& blue = gamma.channel[2];
    for (int k = 0; k < count; ++k) {
      const std::uint8_t* p = source.pixels + 3 * SourceCoordinate(x0 + k, zoom);
      dest[3 * k] = blue[p[0]];
      dest[3 * k + 1] = green[p[1]];
      dest[3 * k + 2] = red[p[2]];
    }
    return;
  }
  // Past the dither branch the output has the source's depth, so at 1:1 the indexes can be copied
  // as they are.
  if (zoom == 0 && output.bitsPerPixel == 8) {
    std::memcpy(dest, source.pixels + x0, static_cast<std::size_t>(count));
    return;
  }
  for (int k = 0; k < count; ++k)
    PutIndex(dest, output.bitsPerPixel, k,
             IndexAt(source.pixels, source.bitsPerPixel, SourceCoordinate(x0 + k, zoom)));
}

}  // namespace quill
