// The display copies the touch-up screens, the templates and the slide show draw: a
// gamma-corrected 24-bit Image that fits a box, by nearest-pixel sampling.
#pragma once

#include <cstdint>

#include "image/Image.h"
#include "shell/DisplayTables.h"

namespace quill {

// The size a width by height picture takes in a box without being enlarged, keeping its
// aspect (integer arithmetic); each side at least 1 pixel. False for an empty box or
// picture.
bool FitSize(std::int32_t width, std::int32_t height, std::int32_t boxWidth, std::int32_t boxHeight,
             std::int32_t* fitWidth, std::int32_t* fitHeight);

// A 24-bit copy of a 1-, 4-, 8- or 24-bit Image fitted into the box (FitSize), every
// component passed through its gamma table; the source header's other fields are kept and
// the copy has no colour table. Empty for an empty or unsupported source or box, after Esc
// (polled once per row) and after the "There is not enough memory." warning.
Image FitImageForDisplay(const Image& source, std::int32_t boxWidth, std::int32_t boxHeight,
                         const GammaTables& gamma);

}  // namespace quill
