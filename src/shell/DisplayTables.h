// The display colour tables built at start-up: gamma correction, the ordered-dither
// tables of 8-bit and 4-bit displays, and the 216-colour cube.
#pragma once

#include <array>
#include <cstdint>

#include "shell/Platform.h"

namespace quill {

struct GammaTables {
  std::array<std::array<std::uint8_t, 256>, 3> channel;  // red, green, blue
};

// Entry i = integer part of 0.5 + 255 x (i / 255) ^ (1 / g); gammas already clamped.
GammaTables BuildGammaTables(double gammaRed, double gammaGreen, double gammaBlue);

// The 8 by 8 threshold matrix, row by row.
extern const std::uint8_t kBayerMatrix[64];

// Three tables of 256 x 64 entries, one block; index n x 64 + k.
constexpr std::size_t kDitherTableEntries = 256 * 64;
constexpr std::size_t kDitherBlockContent = 3 * kDitherTableEntries;  // + 10 spare

// The dither tables for a display depth of 8 or less, in one block from AllocBlock, or
// nullptr when the depth is above 8 or memory runs out.
BlockHandle BuildDitherTables(const GammaTables& gamma, int displayDepth);

// The dithered palette index of a pixel at pattern cell c, from the three tables.
inline int DitherIndex(const std::uint8_t* tables, int r, int g, int b, int cell) {
  return tables[r * 64 + cell] + tables[kDitherTableEntries + g * 64 + cell] +
         tables[2 * kDitherTableEntries + b * 64 + cell];
}

struct PaletteEntry {
  std::uint8_t red, green, blue, flags;
};
// Entry i: red (i mod 6) x 51, green ((i / 6) mod 6) x 51, blue (i / 36) x 51.
std::array<PaletteEntry, 216> ColourCubeEntries();

}  // namespace quill
