// Checks of the drawing library and writers against known answers (areas of rasterised
// shapes, published checksums, file sizes). Run by `quillora-assets selftest` and by
// check-resources.sh; prints each failure and returns false if any.
#pragma once

namespace assets {

bool RunSelfTest();

}  // namespace assets
