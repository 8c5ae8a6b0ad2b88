/*
 * Paints a dark glass panel with a centred number, from the back forward: glass, reflection, a
 * blurred glow of the figures, then the sharp figures.
 */
#include "Counter.h"

#include <algorithm>
#include <string>

#include "Text.h"
#include "Theme.h"
#include "shell/ScreenGeometry.h"

namespace assets {

Canvas DrawCounter(int copies) {
  const int w = quill::kCopiesCounterWidth, h = quill::kCopiesCounterHeight;
  Canvas c(w, h, theme::kDisplayGlass);
  // A faint reflection across the upper half of the glass.
  c.FillPath(Path().AddRect({0, 0, double(w), h * 0.45}),
             Paint::Linear({0, 0}, {0, h * 0.45}, {{0, Rgb8(60, 80, 140, 70)}, {1, Rgb8(60, 80, 140, 0)}}));
  // Counts outside the range still give a picture: 120 is drawn as 99 and -3 as 0.
  std::string text = std::to_string(std::clamp(copies, 0, 99));
  TextStyle digits{10.0, 1.9, 0.2, true};
  Mask ink = TextMask(w, h, text, digits, AlignedLeft(text, digits, w / 2.0, Align::Centre), 13.5);
  c.Fill(ink.Blurred(1.2), theme::kDisplayInk, 0.45f);
  c.Fill(ink, Rgb8(214, 244, 255));
  return c;
}

}  // namespace assets
