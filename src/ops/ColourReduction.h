// Reduction of an RGB image to at most 256 colours: median cut over the 32 x 32 x 32
// level histogram, then every pixel mapped to the palette with no dithering, ordered
// dithering or error diffusion.
#pragma once

#include "image/Image.h"

namespace quill {

// The mapping of ReduceTo256Colours. The values are the program's mode numbers.
enum class DitherMode { None = 1, Ordered = 3, Diffusion = 2 };

// An 8-bit Image with one table entry per colour found (at most 256, by falling
// population), from an Rgb24 source; the source is not changed. Empty, without a message,
// for an empty source, another kind or an unknown mode; empty after the "There is not
// enough memory." warning when memory runs out; empty when Esc is pressed during the
// counting or mapping rows. Progress is reported as "Processing".
Image ReduceTo256Colours(const Image& source, DitherMode mode);

}  // namespace quill
