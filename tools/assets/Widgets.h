// The building blocks of the skins and faces: the window background, control pods, wells
// around the views, the dark display boxes, slider tracks and thumbs, and the round jewel
// buttons in their looks. Everything draws in the coordinates of the canvas it is given,
// so a face is drawn on a small canvas cut from the skin's background at its hot spot.
#pragma once

#include <functional>

#include "Canvas.h"
#include "Text.h"
#include "Theme.h"
#include "shell/HotSpotMap.h"

namespace assets {

// The pixel-space rectangle covering a client rectangle (edges included).
inline Rect ToRect(const quill::ClientRect& r) {
  return {double(r.left), double(r.top), double(r.Width()), double(r.Height())};
}

// The window background: the vertical gradient of the theme, over the whole canvas as if
// it were the 640 by 480 window seen through the given offset.
void FillBase(Canvas& canvas, double offsetY = 0);

// A raised control pod with a flat face.
void DrawPod(Canvas& canvas, const Rect& r, double radius);
// A recessed frame whose opening is `hole` (a child window covers the opening; it is
// filled with the well's floor colour so that a slow paint shows nothing bright).
void DrawWell(Canvas& canvas, const Rect& hole, double lip, double radius);
// The frame around one of the program's black text boxes or the copies counter; the box
// itself is filled black.
void DrawDisplayBox(Canvas& canvas, const Rect& box);

// Captions: light text with a soft shadow beneath it.
bool DrawCaption(Canvas& canvas, const std::string& text, double x, double baseline,
                 const TextStyle& style, Rgba colour, Align align = Align::Left);

enum class ButtonLook { Normal, Lit, Pressed, Idle };

// An icon in the canvas's coordinates: coverage of what is drawn in white on the body.
using IconFn = std::function<Mask(int width, int height, Point centre, double size)>;

struct RoundButton {
  Point centre;
  double radius;              // outer edge of the rim
  theme::BodyColours body;
  IconFn icon;
  double iconSize;            // the box the icon is drawn in, in pixels
  double iconDy = 0;          // icon moved down (positive) from the centre
  double glowReach = 2;       // how far past the rim the glow of a lit button may reach
};

void DrawRoundButton(Canvas& canvas, const RoundButton& button, ButtonLook look);

// A pill-shaped button (the about window's web-site button): the same rim, body, gloss
// and looks as the round buttons, in a rounded rectangle.
void DrawPillButton(Canvas& canvas, const Rect& r, const theme::BodyColours& body,
                    const IconFn& content, ButtonLook look);

// Slider tracks: a groove along the axis, uniform along it, running past both ends of the
// track rectangle by `overrun` pixels with rounded ends.
constexpr double kGrooveWidth = 6;
void DrawHorizontalGroove(Canvas& canvas, const Rect& track, double overrun);
void DrawVerticalGroove(Canvas& canvas, const Rect& track, double overrun);
// A thumb of kThumbLength along the track; the last row (horizontal) or column (vertical)
// of its face is left to the track, since dragging repaints only 32 rows or columns.
void DrawThumb(Canvas& canvas, const Rect& face, bool horizontal, ButtonLook look);

}  // namespace assets
