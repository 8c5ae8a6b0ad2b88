// Text in the program's typeface (Font.h): layout, a small hinter and rasterisation.
//
// The hinter works per glyph on what the glyph is made of: the x positions of its
// vertical strokes and the outer edges of its bowls, and the heights of its horizontal
// strokes, bowls and dots. Those are moved to pixel centres (or pixel edges for even
// stroke widths) and everything between them is stretched to follow, so stems, bars and
// baselines come out sharp at 9 to 14 pixels while curves stay anti-aliased. Every glyph
// starts on a whole pixel, and the same heights land on the same rows in every glyph.
#pragma once

#include <string>

#include "Canvas.h"

namespace assets {

struct TextStyle {
  double capHeight = 7;   // pixels from the baseline's centre line to the cap line's
  double weight = 1.35;   // stroke width in pixels
  double tracking = 0;    // extra pixels between glyphs
  bool hinted = true;
};

// The common sizes: small captions, button labels, headings and the album-strip title.
TextStyle CaptionText();   // about 10 px type
TextStyle LabelText();     // about 11 px type, semi-bold
TextStyle HeadingText();   // about 14 px type, bold

// Width of the ink from the first glyph's left edge to the last glyph's right edge.
double TextWidth(const std::string& text, const TextStyle& style);
// Ink above the baseline (cap height plus half a stroke) and below it (half a stroke, or
// the descenders when the text has any).
double TextAscent(const TextStyle& style);

// Coverage of the text in a mask of the given size: the ink starts at x, the baseline's
// centre line at baselineY. Characters the typeface lacks are left out (DrawText refuses
// them, so no label ships with a hole in it).
Mask TextMask(int width, int height, const std::string& text, const TextStyle& style, double x,
              double baselineY);

enum class Align { Left, Centre, Right };
// The left ink edge for text aligned at x.
double AlignedLeft(const std::string& text, const TextStyle& style, double x, Align align);

// Paints the text; returns false (with a message) for characters the typeface lacks.
bool DrawText(Canvas& canvas, const std::string& text, const TextStyle& style, double x,
              double baselineY, const Paint& paint, Align align = Align::Left,
              float opacity = 1.0f);

// True when every character of text has a glyph.
bool CanRender(const std::string& text);
// How many texts DrawText has refused since the tool started (the art set checks it is 0).
int RefusedTexts();

}  // namespace assets
