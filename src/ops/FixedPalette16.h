// The fixed 16-colour table of 4-bit conversions: the eight dark colours (0 to 7), light
// gray (8) and the eight full-intensity colours (9 to 15).
#pragma once

#include <array>
#include <cstdint>

namespace quill {

struct PaletteColour {
  std::uint8_t red, green, blue;
};

extern const std::array<PaletteColour, 16> kFixedPalette16;

// Index of the full-intensity colour with the given channels on: 0 (black) when none is
// on, otherwise 8 + 1 (red) + 2 (green) + 4 (blue).
constexpr int FullIntensityIndex(bool red, bool green, bool blue) {
  return (red || green || blue) ? 8 + (red ? 1 : 0) + (green ? 2 : 0) + (blue ? 4 : 0) : 0;
}

}  // namespace quill
