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

// placement.cur.
bool WriteCursors(const std::string& dir);

}  // namespace assets
