// The program's typeface for button labels, captions and titles: a monoline sans drawn as
// centre lines (straight strokes and elliptical arcs) that the text renderer strokes at
// any weight. Glyphs are designed in font units with the baseline at 0 and y upwards; the
// stroke is centred on the lines, so ink reaches half a stroke beyond them.
#pragma once

#include <vector>

#include "Geometry.h"

namespace assets {

namespace font {
constexpr double kCapHeight = 700;
constexpr double kXHeight = 500;
constexpr double kAscender = 730;
constexpr double kDescender = -200;
constexpr double kSpaceWidth = 240;
}  // namespace font

// One stroke of a glyph: a primitive the hinter understands (so it can find the glyph's
// stems and the heights of its horizontal strokes), flattened on demand.
struct GlyphStroke {
  enum class Kind { Polyline, Arc, Dot } kind;
  std::vector<Point> points;           // Polyline: its corners
  Point centre{};                      // Arc and Dot
  double rx = 0, ry = 0;               // Arc radii
  double fromDegrees = 0, toDegrees = 0;  // Arc: 0 = +x, 90 = up, either direction
};

struct Glyph {
  double width = 0;  // extent of the centre lines from x = 0
  std::vector<GlyphStroke> strokes;
};

// The glyph of a character, or nullptr when the typeface has none (space has an empty
// glyph of the space width).
const Glyph* FindGlyph(char c);

// Extra space between two glyphs (negative to tuck them together), in font units: the
// optical side bearings of round and open sides plus a few kerning pairs.
double Kerning(char left, char right);

}  // namespace assets
