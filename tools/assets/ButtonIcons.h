// The icons on the buttons: white silhouettes drawn into a box of `size` pixels around a
// centre, on whatever canvas the button is painted on. Details are cut out of the shapes
// (negative space) rather than drawn in a second colour, so the icons stay one clean
// shape on every body colour and read at 10 pixels as well as at 40.
#pragma once

#include "Widgets.h"

namespace assets {

enum class IconKind {
  Tips, Help, Minimise, Exit,
  ClearPage, GetPhotos, Crop, Effects, Frame,
  Cycle, Plus, Minus, PrinterSetup, Printer,
  Up, Down, Cancel, SaveAs, Check,
  Left, Right, MoveUp, MoveDown, ZoomIn, ZoomOut, RotateLeft, RotateRight,
};

IconFn MakeIcon(IconKind kind);

// An icon with a word under it (the print and OK buttons have room for one): the icon in
// the upper part of the box, the word in label type below.
IconFn WithWord(IconKind kind, const char* word, double iconShare);

}  // namespace assets
