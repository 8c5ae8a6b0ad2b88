// The program's own cursors, drawn on the pixel grid: hard edges, a black outline one
// pixel wide around a white body, no anti-aliasing (cursors are shown over anything).
#pragma once

#include <string>

#include "Canvas.h"

namespace assets {

struct CursorArt {
  Canvas picture;
  int hotX, hotY;
};

constexpr int kCursorSize = 32;

// Cursor 902, the print placement preview: a four-way move arrow, hot spot at its centre.
CursorArt DrawPlacementCursor();

// The hands: 913 an open hand with spread fingers (panning a view), 928 an open hand
// ready to take hold (over something that can be dragged: the crop rectangle, the
// framed photo, the selected page cell), 929 the closed hand that holds it while dragging.
enum class Hand { Pan, Grab, Grabbing };
CursorArt DrawHandCursor(Hand hand);

// placement.cur, hand.cur (913), grab.cur (928) and grabbing.cur (929).
bool WriteCursors(const std::string& dir);

}  // namespace assets
