// A finished picture as the file writers take it: 8-bit straight RGBA, rows top-down.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

struct Rgba8Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  const std::uint8_t* Pixel(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
  }
};

}  // namespace assets
