// A second, deliberately plain model of the 256-colour reduction, written straight from
// the rules (slice sums recomputed cell by cell, two error rows, no tables), to check the
// production code against on many inputs.
#pragma once

#include <vector>

#include "ConversionFixtures.h"

namespace quill::test {

enum class ReferenceMode { Nearest, Ordered, Diffusion };

struct ReferenceReduction {
  std::vector<Rgb> table;
  std::vector<int> indices;  // row by row from the bottom row, left to right
};

// pixels: width x height colours, row by row from the bottom row.
ReferenceReduction ReferenceReduce(const std::vector<Rgb>& pixels, int width, int height,
                                   ReferenceMode mode);

}  // namespace quill::test
