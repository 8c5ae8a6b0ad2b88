// Kind conversions: pure functions from an Image to a new Image of another kind; the
// source is never changed. Each returns an empty Image, without a message, for an empty
// source or a kind it does not accept; an empty Image after the "There is not enough
// memory." warning when memory runs out; and an empty Image when Esc is pressed during
// its row loop. Progress is reported as "Converting".
#pragma once

#include "image/Image.h"

namespace quill {

// Gray8, Indexed256, Indexed16 or BlackWhite1 to Rgb24; indices beyond the colour table
// read as black.
Image ConvertToRgb24(const Image& source);

// Rgb24, Gray8, Indexed256, Indexed16 or BlackWhite1 to Gray8 (gray values from the
// luminance tables).
Image ConvertToGray(const Image& source);

// Rgb24, Gray8, Indexed256 or Indexed16 to BlackWhite1 with the table black, white: a
// pixel is white when its gray value is 128 or more.
Image ConvertToBlackWhite(const Image& source);

// Any 8-bit Image (Gray8 or Indexed256) to an 8-bit Image with the same pixel bytes and
// the heat table: black through red and yellow to white.
Image ConvertGrayToIndexed(const Image& source);

// Rgb24, Gray8 or Indexed256 to Indexed16 with the fixed 16-colour table, by binary
// Floyd-Steinberg error diffusion per channel (only black and the seven full-intensity
// colours occur).
Image ConvertTo16Colours(const Image& source);

// Whether a kind-conversion command (350 to 354) applies to an Image of this kind; false
// for every other command and for ImageKind::None.
bool ConversionAccepts(int command, ImageKind kind);

// What a kind-conversion command makes of the Image: 350 black and white, 351 gray, 352
// 16 colours, 353 the heat table for Gray8 or 256 colours with ordered dithering for
// Rgb24, 354 RGB. Empty when ConversionAccepts says no, and on the failures above.
Image ConvertForCommand(int command, const Image& source);

}  // namespace quill
