// Resampling to a new size: a pure function from an Image to a new Image of the same
// kind and colour table. 24-bit and gray Images are interpolated bilinearly with weights
// in eighths; indexed and 1-bit Images take the nearest pixel, so their indices are never
// mixed.
#pragma once

#include <cstdint>

#include "image/Image.h"

namespace quill {

// A width by height copy of a 1-, 4-, 8- or 24-bit Image with both resolutions set to
// dotsPerInch (in pixels per metre; 0 for a negative value). Empty when a size is 0 or
// less, the source is empty or unsupported, after Esc (polled once per output row) and
// after the "There is not enough memory." warning. Progress: "Processing" every 16 rows.
Image ResampleImage(const Image& source, std::int32_t width, std::int32_t height, int dotsPerInch);

// Resolution conversions of the header fields: dots per inch d become trunc(0.5 + d x
// 39.37007874015747) pixels per metre, pixels per metre p become trunc(0.5 + p x 0.0254)
// dots per inch.
std::int32_t DpiToPixelsPerMetre(int dotsPerInch);
int PixelsPerMetreToDpi(std::int32_t pixelsPerMetre);

}  // namespace quill
