// The scan converter: paths to anti-aliased coverage masks.
#pragma once

#include "Mask.h"
#include "Path.h"

namespace assets {

enum class FillRule { NonZero, EvenOdd };

// Every contour counts as closed. Coverage is exact across each sub-scanline and sampled
// on kSubScanlines rows per pixel, so vertical and horizontal edges on whole pixel
// positions come out fully crisp (what the hinted small icons rely on).
Mask Rasterize(const Path& path, int width, int height, FillRule rule = FillRule::NonZero);

constexpr int kSubScanlines = 32;

}  // namespace assets
