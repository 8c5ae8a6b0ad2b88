/*
 * Builds the lookup tables that reduce gamma correction and dithering to a few additions per
 * pixel. The tables of BuildGammaTables feed BuildDitherTables, whose entries are already scaled
 * per channel so that DitherIndex can sum them: by 1, 6 and 36 at 8 bits, matching the entry order
 * of ColourCubeEntries, and one bit per channel at other depths.
 */
#include "shell/DisplayTables.h"

#include <cmath>

#include "shell/Helpers.h"

namespace quill {

const std::uint8_t kBayerMatrix[64] = {
    0,  32, 8,  40, 2,  34, 10, 42,  //
    48, 16, 56, 24, 50, 18, 58, 26,  //
    12, 44, 4,  36, 14, 46, 6,  38,  //
    60, 28, 52, 20, 62, 30, 54, 22,  //
    3,  35, 11, 43, 1,  33, 9,  41,  //
    51, 19, 59, 27, 49, 17, 57, 25,  //
    15, 47, 7,  39, 13, 45, 5,  37,  //
    63, 31, 55, 23, 61, 29, 53, 21,
};

GammaTables BuildGammaTables(double gammaRed, double gammaGreen, double gammaBlue) {
  GammaTables t;
  const double gammas[3] = {gammaRed, gammaGreen, gammaBlue};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) {
      // The ends stay fixed for a positive gamma: 0 gives 0.5, cut to 0, and 255 gives 255.5, cut
      // to 255.
      double v = 0.5 + 255.0 * std::pow(i / 255.0, 1.0 / gammas[c]);
      t.channel[c][i] = static_cast<std::uint8_t>(static_cast<int>(v));
    }
  return t;
}

namespace {

int Level(int v) { return v / 51; }
// Scales the remainder 0 to 50 to 0 to 63, the range of the matrix. For 128, Level is 2 and
// Fraction is 26 x 65 / 51 = 33, so 33 of the 64 cells show level 3.
int Fraction(int v) { return (v % 51) * 65 / 51; }
int Threshold16(int v) { return (25 + 13 * v) / 51; }

}  // namespace

BlockHandle BuildDitherTables(const GammaTables& gamma, int displayDepth) {
  if (displayDepth > 8) return nullptr;
  BlockHandle block = AllocBlock(kDitherBlockContent);
  if (!block) return nullptr;
  MemoryBlocks& blocks = *CurrentPlatform().blocks;
  auto* t = static_cast<std::uint8_t*>(blocks.lock(block));
  std::uint8_t* t0 = t;
  std::uint8_t* t1 = t + kDitherTableEntries;
  std::uint8_t* t2 = t + 2 * kDitherTableEntries;
  for (int n = 0; n < 256; ++n) {
    const int r = gamma.channel[0][n], g = gamma.channel[1][n], b = gamma.channel[2][n];
    for (int k = 0; k < 64; ++k) {
      const int m = kBayerMatrix[k];
      const std::size_t at = static_cast<std::size_t>(n) * 64 + k;
      if (displayDepth == 8) {
        t0[at] = static_cast<std::uint8_t>(Level(r) + (m < Fraction(r) ? 1 : 0));
        t1[at] = static_cast<std::uint8_t>(6 * (Level(g) + (m < Fraction(g) ? 1 : 0)));
        // 255 has level 5 and fraction 0, so the largest sum is 5 + 30 + 180 = 215, the last cube
        // entry.
        t2[at] = static_cast<std::uint8_t>(36 * (Level(b) + (m < Fraction(b) ? 1 : 0)));
      } else {
        t0[at] = m < Threshold16(r) ? 1 : 0;
        t1[at] = m < Threshold16(g) ? 2 : 0;
        t2[at] = m < Threshold16(b) ? 4 : 0;
      }
    }
  }
  blocks.unlock(block);
  return block;
}

std::array<PaletteEntry, 216> ColourCubeEntries() {
  std::array<PaletteEntry, 216> p{};
  for (int i = 0; i < 216; ++i)
    p[i] = {static_cast<std::uint8_t>((i % 6) * 51), static_cast<std::uint8_t>((i / 6 % 6) * 51),
            static_cast<std::uint8_t>((i / 36) * 51), 0};
  return p;
}

}  // namespace quill
