// Luminance of a colour for the gray and black-and-white conversions: three 256-entry
// weight tables in integer arithmetic (weights 76, 150 and 29 out of 255), summed.
#pragma once

#include <array>
#include <cstdint>

namespace quill {

struct LuminanceTables {
  std::array<std::uint8_t, 256> red{};
  std::array<std::uint8_t, 256> green{};
  std::array<std::uint8_t, 256> blue{};
};

// Entry v of a table with weight w is (w x v + 127) / 255, truncating.
const LuminanceTables& Luminance();

// The gray value of a colour: the sum of its three table entries. The weights add up to
// 255, so the sum never exceeds 255.
inline std::uint8_t GrayValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const LuminanceTables& t = Luminance();
  return static_cast<std::uint8_t>(t.red[red] + t.green[green] + t.blue[blue]);
}

}  // namespace quill
