// Rotation: exact quarter turns and turns by any whole number of degrees, as pure
// functions from an Image to a new Image of the same kind and colour table, for 1-, 4-,
// 8- and 24-bit Images. Angles turn the picture clockwise as it appears on the screen.
// Each returns an empty Image for an empty or unsupported source, after Esc (polled once
// per output row) and after the "There is not enough memory." warning; progress is
// reported as "Processing" every 16 rows.
#pragma once

#include <cstdint>

#include "image/Image.h"
#include "ops/FixedPalette16.h"
#include "ops/GeometrySupport.h"

namespace quill {

// A quarter turn by 90 (clockwise), 180 or 270 (counter-clockwise) degrees: width and
// height swap for 90 and 270, every pixel is moved exactly. Empty for any other angle.
// The rectangle, when given, receives (0, 0, new width, new height).
Image RotateQuarter(const Image& source, int angle, ImageRect* rect = nullptr);

// A turn by any whole angle, taken modulo 360 with the sign kept (so -90 is turned by
// the general path, 450 as 90). 90, 180 and 270 are RotateQuarter; 0 is an exact copy;
// any other angle gives an Image large enough for the turned picture, whose uncovered
// corners take the fill colour (see RotationFillIndex for palette Images). 24-bit and
// gray Images are interpolated bilinearly in eighths of a pixel, other kinds take the
// nearest pixel. The rectangle, when given, receives (0, 0, new width, new height).
Image RotateImage(const Image& source, int angle, PaletteColour fill, ImageRect* rect = nullptr);

// The size RotateImage gives a width by height Image turned by a general angle.
void RotatedSize(std::int32_t width, std::int32_t height, int angle, std::int32_t* newWidth,
                 std::int32_t* newHeight);

// The colour-table index nearest a colour: for a gray Image trunc(0.3 red + 0.59 green +
// 0.11 blue + 0.5); otherwise the first entry with the smallest sum of absolute channel
// differences (0 for an Image without a table).
std::uint8_t NearestColourIndex(const ImageLock& image, PaletteColour colour);

// The fill value of a palette Image's rotation: the nearest index of the fill colour, but
// 0 for a 1-bit Image while QuietMode is set (a mask turned outside stays unselected).
std::uint8_t RotationFillIndex(const ImageLock& image, PaletteColour colour);

}  // namespace quill
