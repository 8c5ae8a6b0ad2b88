/*
 * Holds the typeface as a table of hand-placed strokes and answers two questions: which glyph a
 * character has, and how far a pair of characters moves together. BuildTable composes glyphs from
 * the small stroke makers, and Table runs it once and keeps the result. Kerning never looks at the
 * strokes: it adds up fixed corrections chosen by character. A new or reshaped glyph therefore
 * needs its place in RightSide and LeftSide set by hand.
 */
#include "Font.h"

#include <array>
#include <initializer_list>

namespace assets {
namespace {

using Kind = GlyphStroke::Kind;

GlyphStroke Poly(std::initializer_list<Point> points) {
  GlyphStroke s{Kind::Polyline, points};
  return s;
}
GlyphStroke Line(double x0, double y0, double x1, double y1) { return Poly({{x0, y0}, {x1, y1}}); }
// Angles are those of the ellipse's parameter: angle t is the point (cx + rx cos t, cy + ry sin
// t). The order of the two angles gives the direction, so 90 to -90 runs clockwise through the
// right side, while 90 to 270 would run through the left.
GlyphStroke Arc(double cx, double cy, double rx, double ry, double from, double to) {
  GlyphStroke s{Kind::Arc, {}};
  s.centre = {cx, cy};
  s.rx = rx;
  s.ry = ry;
  s.fromDegrees = from;
  s.toDegrees = to;
  return s;
}
GlyphStroke Ring(double cx, double cy, double rx, double ry) { return Arc(cx, cy, rx, ry, 0, 360); }
GlyphStroke Dot(double x, double y) {
  GlyphStroke s{Kind::Dot, {}};
  s.centre = {x, y};
  return s;
}

// Heights the strokes keep to, so that the hinter puts them on the same pixel rows in
// every glyph: cap and x-height bars, the middle bars of the capitals and of "e".
constexpr double C = font::kCapHeight;
constexpr double X = font::kXHeight;
constexpr double A = font::kAscender;
constexpr double D = font::kDescender;
constexpr double kCapBar = 350;  // E, F, H, B, P, R middle strokes
constexpr double kBarA = 230;    // the bar of A sits low, as in most sans faces
constexpr double kXBar = 250;    // the bar of e

struct Entry {
  char c;
  Glyph glyph;
};

std::vector<Entry> BuildTable() {
  std::vector<Entry> t;
  auto add = [&](char c, double width, std::initializer_list<GlyphStroke> strokes) {
    t.push_back({c, Glyph{width, std::vector<GlyphStroke>(strokes)}});
  };

  // The width comes to 240 - 120 = 120 units, and there are no strokes.
  add(' ', font::kSpaceWidth - 120, {});

  // Capitals: cap height 700, bowls as half ellipses.
  add('A', 540, {Poly({{0, 0}, {270, C}, {540, 0}}), Line(88, kBarA, 452, kBarA)});
  // The bowls meet at the middle bar: the upper one spans 525 - 175 = 350 to 700, the lower one 0
  // to 350. The lower one is wider, reaching 280 + 190 = 470 against 425.
  add('B', 470, {Poly({{0, 0}, {0, C}, {250, C}}), Arc(250, 525, 175, 175, 90, -90),
                 Poly({{250, kCapBar}, {0, kCapBar}}), Line(250, kCapBar, 280, kCapBar),
                 Arc(280, 175, 190, 175, 90, -90), Line(280, 0, 0, 0)});
  // Going up from 45 to 315 passes through 90, 180 and 270, which leaves the gap on the right.
  add('C', 600, {Arc(340, 350, 340, 350, 45, 315)});
  add('D', 560, {Poly({{210, 0}, {0, 0}, {0, C}, {210, C}}), Arc(210, 350, 350, 350, 90, -90)});
  add('E', 450, {Poly({{450, C}, {0, C}, {0, 0}, {450, 0}}), Line(0, kCapBar, 390, kCapBar)});
  add('F', 430, {Poly({{430, C}, {0, C}, {0, 0}}), Line(0, kCapBar, 380, kCapBar)});
  // The arc ends at 360 degrees, the point (680, 350), exactly where the bar starts.
  add('G', 660, {Arc(340, 350, 340, 350, 45, 360), Line(680, 350, 400, 350)});
  add('H', 540, {Line(0, 0, 0, C), Line(540, 0, 540, C), Line(0, kCapBar, 540, kCapBar)});
  add('I', 0, {Line(0, 0, 0, C)});
  // The hook starts at angle 0, the foot of the stem at (330, 200), and runs through the bottom to
  // (0, 200).
  add('J', 330, {Line(330, C, 330, 200), Arc(165, 200, 165, 200, 0, -180)});
  add('K', 480, {Line(0, 0, 0, C), Poly({{470, C}, {0, 230}}), Line(155, 395, 490, 0)});
  add('L', 420, {Poly({{0, C}, {0, 0}, {420, 0}})});
  add('M', 660, {Poly({{0, 0}, {0, C}, {330, 130}, {660, C}, {660, 0}})});
  add('N', 540, {Poly({{0, 0}, {0, C}, {540, 0}, {540, C}})});
  add('O', 720, {Ring(360, 350, 360, 350)});
  // The bowl's lower end is at 520 - 180 = 340, so the closing bar lies there and not at kCapBar.
  add('P', 450, {Poly({{0, 0}, {0, C}, {270, C}}), Arc(270, 520, 180, 180, 90, -90),
                 Line(270, 340, 0, 340)});
  add('Q', 720, {Ring(360, 350, 360, 350), Line(450, 170, 660, -60)});
  add('R', 480, {Poly({{0, 0}, {0, C}, {270, C}}), Arc(270, 525, 175, 175, 90, -90),
                 Line(270, kCapBar, 0, kCapBar), Line(250, kCapBar, 480, 0)});
  // The upper arc turns counter-clockwise and ends at the height 528 - 172 = 356; the lower one
  // starts at 178 + 178 = 356 and turns clockwise. Changing one radius or centre alone would break
  // the spine.
  add('S', 490, {Arc(245, 528, 230, 172, 25, 270), Arc(250, 178, 250, 178, 90, -155)});
  add('T', 520, {Line(0, C, 520, C), Line(260, C, 260, 0)});
  add('U', 540, {Line(0, C, 0, 250), Arc(270, 250, 270, 250, 180, 360), Line(540, 250, 540, C)});
  add('V', 560, {Poly({{0, C}, {280, 0}, {560, C}})});
  add('W', 820, {Poly({{0, C}, {195, 0}, {410, 600}, {625, 0}, {820, C}})});
  add('X', 540, {Line(0, 0, 540, C), Line(0, C, 540, 0)});
  add('Y', 560, {Poly({{0, C}, {280, 330}, {560, C}}), Line(280, 330, 280, 0)});
  add('Z', 500, {Poly({{20, C}, {500, C}, {0, 0}, {500, 0}})});

  // Lower case: x-height 500, ascenders 730, descenders 200; single-storey a and g.
  add('a', 450, {Ring(225, 250, 225, 250), Line(450, X, 450, 0)});
  add('b', 460, {Line(0, A, 0, 0), Ring(235, 250, 225, 250)});
  add('c', 430, {Arc(240, 250, 240, 250, 48, 312)});
  add('d', 460, {Ring(225, 250, 225, 250), Line(460, A, 460, 0)});
  // The arc starts at the right end of the bar, (470, 250), goes over the top and stops at 318
  // degrees, leaving the opening below the bar.
  add('e', 470, {Line(0, kXBar, 470, kXBar), Arc(235, 250, 235, 250, 0, 318)});
  // The hook leaves the stem at (110, 560) and peaks at 560 + 170 = 730, the ascender height.
  add('f', 300, {Line(110, 0, 110, 560), Arc(270, 560, 160, 170, 180, 55), Line(0, X, 290, X)});
  // The tail starts at the foot of the stem, (450, -10), and its lowest point is -10 - 190 = -200,
  // the descender.
  add('g', 450, {Ring(225, 250, 225, 250), Line(450, X, 450, -10), Arc(225, -10, 225, 190, 0, -158)});
  // The arch runs from 180 to 0 over the top, peaking at 285 + 215 = 500, the x-height. Centre and
  // radius have to change together to keep that sum.
  add('h', 430, {Line(0, A, 0, 0), Arc(215, 285, 215, 215, 180, 0), Line(430, 285, 430, 0)});
  add('i', 0, {Line(0, 0, 0, X), Dot(0, 690)});
  add('j', 170, {Line(170, X, 170, -40), Arc(30, -40, 140, 160, 0, -160), Dot(170, 690)});
  add('k', 400, {Line(0, A, 0, 0), Poly({{380, X}, {0, 170}}), Line(125, 275, 410, 0)});
  add('l', 0, {Line(0, A, 0, 0)});
  add('m', 680, {Line(0, 0, 0, X), Arc(170, 330, 170, 170, 180, 0), Line(340, 330, 340, 0),
                 Arc(510, 330, 170, 170, 180, 0), Line(680, 330, 680, 0)});
  add('n', 430, {Line(0, 0, 0, X), Arc(215, 285, 215, 215, 180, 0), Line(430, 285, 430, 0)});
  add('o', 500, {Ring(250, 250, 250, 250)});
  add('p', 460, {Line(0, X, 0, D), Ring(235, 250, 225, 250)});
  add('q', 460, {Ring(225, 250, 225, 250), Line(460, X, 460, D)});
  // Only a quarter of an arch, from (0, 250) on the stem up to (270, 500).
  add('r', 270, {Line(0, 0, 0, X), Arc(270, 250, 270, 250, 180, 90)});
  // Built like the capital: both arcs meet at the height 372 - 128 = 122 + 122 = 244.
  add('s', 390, {Arc(195, 372, 178, 128, 28, 270), Arc(200, 122, 190, 122, 90, -152)});
  add('t', 290, {Line(110, 650, 110, 130), Arc(250, 130, 140, 130, 180, 300), Line(0, X, 280, X)});
  add('u', 430, {Line(0, X, 0, 215), Arc(215, 215, 215, 215, 180, 360), Line(430, X, 430, 0)});
  add('v', 460, {Poly({{0, X}, {230, 0}, {460, X}})});
  add('w', 680, {Poly({{0, X}, {165, 0}, {340, 450}, {515, 0}, {680, X}})});
  add('x', 440, {Line(0, 0, 440, X), Line(0, X, 440, 0)});
  add('y', 460, {Line(0, X, 230, 0), Line(460, X, 140, D)});
  add('z', 420, {Poly({{10, X}, {420, X}, {0, 0}, {420, 0}})});

  // Figures: all 500 wide so that numbers line up (the copies counter needs it).
  add('0', 460, {Ring(230, 350, 230, 350)});
  add('1', 460, {Poly({{100, 540}, {280, C}, {280, 0}})});
  // The arc ends at -38 degrees, which is 225 + 215 * 0.788 = 394 across and 495 - 205 * 0.616 =
  // 369 up, the first corner of the polyline.
  add('2', 460, {Arc(225, 495, 215, 205, 158, -38), Poly({{394, 369}, {0, 0}, {460, 0}})});
  // The short line at 360 bridges the two bowls, whose centres lie 10 units apart.
  add('3', 460, {Arc(225, 530, 205, 170, 150, -90), Line(225, 360, 235, 360),
                 Arc(235, 180, 225, 180, 90, -152)});
  add('4', 460, {Poly({{370, 0}, {370, C}, {0, 200}, {460, 200}})});
  add('5', 460, {Poly({{420, C}, {60, C}, {35, 384}}), Arc(235, 220, 235, 220, 131, -152)});
  add('6', 460, {Ring(230, 220, 230, 220), Line(360, C, 40, 300)});
  add('7', 460, {Poly({{0, C}, {460, C}, {140, 0}})});
  add('8', 460, {Ring(230, 530, 190, 170), Ring(230, 182, 225, 182)});
  // This is the 6 given half a turn about (230, 350): its line end (360, 700) becomes (100, 0). A
  // change to one figure belongs in the other as well.
  add('9', 460, {Ring(230, 480, 230, 220), Line(100, 0, 420, 400)});

  // Punctuation and signs.
  add('.', 0, {Dot(0, 0)});
  add(',', 60, {Dot(60, 0), Line(60, 0, 0, -140)});
  add(':', 0, {Dot(0, 0), Dot(0, 430)});
  add(';', 60, {Dot(60, 430), Dot(60, 0), Line(60, 0, 0, -140)});
  add('!', 0, {Line(0, C, 0, 220), Dot(0, 0)});
  // The hook ends at (285, 364), where the polyline takes over, as in the 2.
  add('?', 380, {Arc(190, 520, 190, 180, 160, -60), Poly({{285, 364}, {190, 300}, {190, 210}}),
                 Dot(190, 0)});
  add('\'', 0, {Line(0, C, 0, 500)});
  add('"', 150, {Line(0, C, 0, 500), Line(150, C, 150, 500)});
  add('-', 260, {Line(0, 290, 260, 290)});
  add('+', 440, {Line(0, 300, 440, 300), Line(220, 80, 220, 520)});
  add('=', 420, {Line(0, 200, 420, 200), Line(0, 400, 420, 400)});
  add('/', 340, {Line(0, -80, 340, 740)});
  add('%', 620, {Ring(120, 555, 110, 145), Ring(500, 145, 110, 145), Line(30, 0, 590, C)});
  add('(', 180, {Arc(330, 270, 330, 480, 112, 248)});
  // The left bracket mirrored within the width of 180: the centre moves from 330 to 180 - 330 =
  // -150, and the angle 112 becomes 180 - 112 = 68.
  add(')', 180, {Arc(-150, 270, 330, 480, 68, -68)});
  return t;
}

// Built on the first call and never changed afterwards, which keeps the pointers FindGlyph hands
// out valid.
const std::vector<Entry>& Table() {
  static const std::vector<Entry> table = BuildTable();
  return table;
}

}  // namespace

// A linear search by exact character; the table keeps ownership of the glyph.
const Glyph* FindGlyph(char c) {
  for (const Entry& e : Table())
    if (e.c == c) return &e.glyph;
  return nullptr;
}

namespace {

// Round and open sides look farther from their neighbours than straight stems at the same
// distance, so they are moved in: bowls a little, diagonals and overhanging bars more.
double RightSide(char c) {
  // Only the right edge counts here: b and p are listed for their bowls, while d and q, which end
  // in a stem, appear only in LeftSide.
  switch (c) {
    case 'o': case 'b': case 'p': case 'e': case 'c': case 'O': case 'C': case 'D': case 'G':
    case 'Q': case 's': case 'S': case '0': case '6': case '8': case '9': case '3': case '5':
      return -45;
    case 'v': case 'w': case 'y': case 'x': case 'k': case 'V': case 'W': case 'Y': case 'X':
    case 'A': case 'K': return -55;
    case 'r': case 'f': case 'T': case 'F': case 'L': case 'P': case '7': return -50;
    default: return 0;
  }
}
double LeftSide(char c) {
  switch (c) {
    case 'o': case 'a': case 'c': case 'd': case 'e': case 'g': case 'q': case 'O': case 'C':
    case 'G': case 'Q': case 's': case 'S': case '0': case '6': case '8': case '9': case '3':
    case '2': return -45;
    case 'v': case 'w': case 'y': case 'x': case 'V': case 'W': case 'Y': case 'X': case 'A':
    case 'T': case 'J': case 'Z': case 'z': case '7': return -55;
    // The crossbars of t and f start at 0, left of the stem at 110, so these two move in a little.
    case 't': case 'f': return -25;
    default: return 0;
  }
}

}  // namespace

double Kerning(char left, char right) {
  // Spaces take no correction, so a word gap stays the same beside round and straight letters.
  if (left == ' ' || right == ' ') return 0;
  // For "To" this is -50 - 45 = -95, and the pair below adds -45, giving -140. For "HI" it is 0.
  double optical = RightSide(left) + LeftSide(right);
  struct Pair {
    char l, r;
    double units;
  };
  // Order and case matter: "AT" and "TA" are separate entries. A pair not listed keeps the optical
  // correction alone.
  static const Pair kPairs[] = {
      {'T', 'a', -45}, {'T', 'e', -45}, {'T', 'o', -45}, {'T', 'r', -35}, {'T', 'u', -35},
      {'T', 'y', -30}, {'T', 'i', -10}, {'T', 'A', -30}, {'A', 'T', -30}, {'L', 'T', -40},
      {'A', 'V', -30}, {'V', 'A', -30}, {'A', 'v', -15}, {'V', 'a', -25}, {'V', 'e', -25},
      {'V', 'o', -25}, {'P', 'a', -20}, {'P', 'o', -20}, {'P', 'h', -5}, {'F', 'a', -20},
      {'F', 'r', -15}, {'r', '.', -30}, {'r', ',', -30}, {'y', '.', -25}, {'v', '.', -25},
      {'L', 'y', -20}, {'Y', 'o', -35}, {'Y', 'a', -35}, {'f', 'o', -10}, {'f', 'a', -10},
      {'r', 'a', -10}, {'k', 'e', -10}, {'k', 'o', -10},
  };
  for (const Pair& p : kPairs)
    if (p.l == left && p.r == right) return optical + p.units;
  return optical;
}

}  // namespace assets
