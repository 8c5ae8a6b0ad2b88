// The small pictures and texts the main window draws over its skin: the copies counter,
// pieces of slider track and the text boxes of the layout screen.
#pragma once

#include <windows.h>

#include <string>

#include "shell/HotSpotMap.h"

namespace quill {

// Bitmap resource 9300 + copies (9399 from 99 on), copied to the counter's place.
void DrawCopiesCounter(HDC dc, HINSTANCE instance, int copies);
// Repaints a piece of a slider's track from the 32 by 32 track picture (resource 9200 for
// the margin slider, 9202 for the vertical ones), tiled from the track's own start.
void DrawTrackPiece(HDC dc, HINSTANCE instance, int index, const ClientRect& piece);
// Fills the box black and writes the text in white 16-pixel Arial, centred on the box's
// middle with its top at the box's top.
void DrawTextBox(HDC dc, const ClientRect& box, const std::string& text);

}  // namespace quill
