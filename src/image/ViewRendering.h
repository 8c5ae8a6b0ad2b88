// What the view painter computes before anything reaches the screen: where the zoomed
// picture lies in the client, which pixel format and palette the display needs, and the
// pixels of one output row (zoom sampling, gamma, ordered dither). The Windows painter
// only transfers these rows, so every pixel it draws is decided here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/ViewGeometry.h"
#include "shell/DisplayTables.h"

namespace quill {

enum class ViewMode { Scrolled, Centred, FullScreen };

// Where the zoomed picture lies: zoomed x = client x + offsetX (the same for y); covered
// is the client rectangle the zoomed picture occupies.
struct ViewPlacement {
  int zoom = 0;
  int offsetX = 0, offsetY = 0;
  int zoomedWidth = 0, zoomedHeight = 0;
  ViewRect covered;
};
// Scrolled: the record's zoom, offset = the scroll positions. Centred and full screen: the
// zoom at most 15 and its magnification limited, offset ((W - cw) / 2, (H - ch) / 2)
// halved towards zero, so a small picture sits centred in a margin.
ViewPlacement PlaceView(ViewMode mode, int zoom, int width, int height, int clientWidth,
                        int clientHeight, int scrollX, int scrollY);

// Where one client row of the drawn area comes from: the zoomed row, the source row
// counted from the top, and the zoomed column of the drawn area's left edge.
struct ViewRowPosition {
  int zoomedY = 0;
  int sourceRowFromTop = 0;
  int zoomedX0 = 0;
};
ViewRowPosition RowPosition(const ViewPlacement& placement, const ViewRect& drawn, int clientY);

enum class ViewPaletteKind { None, ImageTable, ColourCube, EightColours };

struct ViewOutput {
  int bitsPerPixel = 24;     // of the output rows: 1, 4, 8 or 24
  bool dither = false;       // ordered dither into the cube or the eight colours
  bool lookUpColours = false;  // 8-bit source indices looked up in its table, then dithered
  ViewPaletteKind palette = ViewPaletteKind::None;
  int paletteEntries = 0;
};
constexpr int kColourCubeEntries = 216;
constexpr int kEightColourEntries = 8;

// The output format for a display depth and the Image's bits per pixel and table size;
// false for a depth the painter does not draw.
bool ChooseViewOutput(int displayDepth, int imageBits, int imageColours, ViewOutput* out);

// Entry i of the eight-colour palette: red 255 when bit 0 is set, green bit 1, blue bit 2.
PaletteEntry EightColourEntry(int i);

// The logical palette a view realises: the Image's table through the gamma tables, the
// 216 cube levels (no gamma), or the eight colours. Empty when none is needed.
// colourTable holds colourCount entries of blue, green, red, reserved.
std::vector<PaletteEntry> ViewPaletteEntries(const ViewOutput& output,
                                             const std::uint8_t* colourTable, int colourCount,
                                             const GammaTables& gamma);

// The cell of the 8 x 8 dither pattern at a zoomed position: it follows the picture, so
// scrolling moves the pattern with it.
inline int DitherCell(int zoomedX, int zoomedY) { return (zoomedX & 7) + 8 * (zoomedY & 7); }

// One source row of the Image being painted.
struct ViewRowSource {
  const std::uint8_t* pixels = nullptr;  // the row's pixel bytes
  int bitsPerPixel = 24;
  int width = 0;
  const std::uint8_t* colourTable = nullptr;  // blue, green, red, reserved
  int colourCount = 0;
};

// Bytes of an output row of count pixels (padded to 4 bytes as device rows are).
std::size_t ViewRowBytes(const ViewOutput& output, int count);

// Renders count output pixels of the zoomed row zoomedY, starting at zoomed column x0,
// into dest (ViewRowBytes long). Column k shows source column SourceCoordinate(x0 + k);
// dithered pixels use pattern cell DitherCell(x0 + k, zoomedY). ditherTables is needed
// only for dithered output.
void RenderViewRow(const ViewRowSource& source, const ViewOutput& output, int zoom, int x0,
                   int zoomedY, int count, const GammaTables& gamma,
                   const std::uint8_t* ditherTables, std::uint8_t* dest);

}  // namespace quill
