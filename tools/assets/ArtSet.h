// Everything drawn for the main window, made once and checked: the five skins, every face
// in every look, the two slider track pieces and the copies counter pictures. The data and
// resources commands write from it and the previews compose screenshots from it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Skins.h"
#include "image/Image.h"

namespace assets {

struct FacePicture {
  std::string fileName;  // "get1.bmp"
  Canvas picture;
};

struct ArtSet {
  std::map<Skin, Canvas> backgrounds;
  std::map<Skin, Canvas> skins;
  std::vector<FacePicture> faces;  // in archive order: by hot spot, then look
  Canvas marginTrack{0, 0};        // bitmap 9200
  Canvas stripTrack{0, 0};         // bitmap 9202
};

// Draws the set and checks it: faces shared by several hot spots come out the same on
// every skin they are used on, each normal face is the skin under it, the lit and pressed
// faces leave the corners they share with a neighbour alone, the slider tracks are the
// same under the thumb at every position, both vertical tracks match the one track piece,
// and the archive holds every face name of the hot-spot table. Prints what is wrong and
// returns false on any failure.
bool BuildArtSet(ArtSet* set);

// A picture as the program's 24-bit Image, laid over an opaque colour where it is clear.
quill::Image ToImage(const Canvas& canvas);

}  // namespace assets
