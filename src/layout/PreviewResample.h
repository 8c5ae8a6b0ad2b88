// The copy of a page photo that the page view draws: the nearest stored pixel for every
// pixel of the cell's on-screen size.
#pragma once

#include <cstdint>

#include "image/Image.h"

namespace quill {

// A width by height 24-bit copy of a 24-bit Image: destination column i and row j take
// source column i x source width / width and row j x source height / height (rows as
// stored, bottom up). The header keeps the source's values but its size. Empty for an
// empty or non-24-bit source, a size of 0 or less, and when memory runs out (after the
// warning).
Image PreviewResample(const Image& source, std::int32_t width, std::int32_t height);

}  // namespace quill
