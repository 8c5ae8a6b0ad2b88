// The five skins of the main window and the button faces drawn on them.
//
// Each screen starts as a background (window gradient, pods, wells, captions, display
// boxes, slider grooves) drawn around the hot-spot table. A face is the background cut out
// at its hot spot with the button drawn on it in one look; the skin is the background with
// every button's normal face put in place (the empty-page skin shows the buttons that need
// a photo in their idle look), and without slider thumbs, which the program draws itself.
// So a normal face is exactly the skin under it, and lit and pressed faces differ from it
// only where the button is.
//
// Faces used at several places ("toggle", "up", "down", "scroll", the OK, Cancel and
// Save As buttons, the window buttons) sit on flat pod colour at every place, so one
// picture fits them all; the data command checks that it does.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Widgets.h"
#include "shell/ScreenState.h"

namespace assets {

enum class Skin { Layout, LayoutEmpty, Crop, Edit, Frame };
const std::vector<Skin>& AllSkins();
quill::ScreenState ScreenOf(Skin skin);
// "SLAYOUT.LOG" and the others, from the string table.
std::string SkinFileName(Skin skin);
// The hot spots a skin shows: the common ones that count on its screen and its range.
std::vector<int> SkinHotSpots(Skin skin);

Canvas DrawSkinBackground(Skin skin);

// The face of a hot spot in a look, drawn on the background of the skin it is used on:
// the size of the hot spot, or of the thumb for sliders (drawn on the track at the
// thumb's start position). Index 63 gives the plain background under the copies counter.
Canvas DrawFace(const Canvas& background, int index, ButtonLook look);
// A slider's track face: the piece of track under the thumb, the thumb's size.
Canvas DrawTrackFace(const Canvas& background, int index);

Canvas DrawSkin(Skin skin, const Canvas& background);

// The 32 by 32 pieces of slider track the program repaints a dragged thumb's trail with:
// bitmap 9200 (the margin slider) and 9202 (the vertical sliders).
Canvas MarginTrackPiece();
Canvas StripTrackPiece();

// The look a skin gives a button at rest: idle for the buttons that need a photo when the
// page is empty, normal otherwise.
ButtonLook RestingLook(Skin skin, int index);

}  // namespace assets
