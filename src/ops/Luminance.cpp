/*
 * Computes the three weight tables at compile time, so Luminance() only hands out a reference to
 * constant data.
 */
#include "ops/Luminance.h"

namespace quill {
namespace {

constexpr int kRedWeight = 76, kGreenWeight = 150, kBlueWeight = 29;
static_assert(kRedWeight + kGreenWeight + kBlueWeight == 255,
              "a gray value must fit in a byte without clamping");

constexpr std::array<std::uint8_t, 256> WeightTable(int weight) {
  std::array<std::uint8_t, 256> table{};
  // Adding 127 rounds to the nearest integer: weight 76 at v = 2 gives 279 / 255 = 1.
  for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>((weight * v + 127) / 255);
  return table;
}

constexpr LuminanceTables kTables{WeightTable(kRedWeight), WeightTable(kGreenWeight),
                                  WeightTable(kBlueWeight)};

}  // namespace

const LuminanceTables& Luminance() { return kTables; }

}  // namespace quill
