/*
 * Holds the table in the order FullIntensityIndex counts on: red with green gives 8 + 1 + 2 = 11,
 * yellow.
 */
#include "ops/FixedPalette16.h"

namespace quill {

const std::array<PaletteColour, 16> kFixedPalette16 = {{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128},   {0, 128, 128}, {128, 128, 128},
    {192, 192, 192}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
}};

}  // namespace quill
