// Mirror flips: pure functions from an Image to a new Image of the same kind, size and
// colour table, for 1-, 4-, 8- and 24-bit Images. Each returns an empty Image for an
// empty or unsupported source, after Esc (polled once per row) and after the "There is
// not enough memory." warning. Progress is reported as "Processing".
#pragma once

#include "image/Image.h"

namespace quill {

// Output row i is source row (height - 1 - i), byte for byte.
Image FlipVertical(const Image& source);

// Every row reversed; packed pixels are unpacked and repacked in the same order, and the
// unused bits of a row's last byte are 0.
Image FlipHorizontal(const Image& source);

}  // namespace quill
