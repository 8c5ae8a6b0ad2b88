// The pictures of the main window: the skin of the current screen (one 640 by 480 BMP in
// the program directory) and the button faces of "Buttons.ui", drawn in their four looks
// and faded from lit back to normal.
#pragma once

#include <windows.h>

#include "album/ButtonFaces.h"
#include "image/Image.h"
#include "shell/HotSpotMap.h"
#include "shell/ScreenState.h"

namespace quill {

// The skin's string id: 300 "SLAYOUT.LOG", 305 "SLAYOUTD.LOG" for the empty page, 302
// to 304 for the crop, edit and frame screens; 0 for the reserved screen.
int SkinStringId(ScreenState screen, bool pageEmpty);

// Draws a packed Image with its top-left corner at (x, y), through the colour cube where
// one exists. False for an empty Image.
bool DrawImageAt(HDC dc, const Image& image, int x, int y);

class SkinArt {
 public:
  SkinArt() = default;
  SkinArt(const SkinArt&) = delete;
  SkinArt& operator=(const SkinArt&) = delete;
  ~SkinArt() { Free(); }

  // "Buttons.ui", found by the system's search for a bare file name (the program
  // directory first). True when every entry was read; the faces read before a failure
  // stay usable.
  bool LoadFaces();
  // The same from a path (tests).
  bool LoadFaces(const char* path);
  // Frees the skin held, then reads the screen's skin with QuietMode set (a missing skin
  // gives no message and no skin). CurrentFileName is kept as it was.
  void LoadSkin(ScreenState screen, bool pageEmpty);
  void Free();

  const Image& skin() const { return skin_; }
  const ButtonFaceArchive& faces() const { return faces_; }

  // A hot spot's face in a look at (x, y); false when the face is missing or cannot be
  // decoded.
  bool DrawFace(HDC dc, int index, FaceLook look, int x, int y) const;
  // Fades the face at (x, y) from lit to normal, every step drawn, paced so the change is
  // seen; the pulse of "Get Photos" takes single steps.
  void FadeFace(HDC dc, int index, int x, int y, bool pulse) const;

 private:
  Image skin_;
  ButtonFaceArchive faces_;
};

}  // namespace quill
