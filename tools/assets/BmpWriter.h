// 24-bit Windows bitmaps (skins and button faces): the picture laid over an opaque
// background, since the format has no alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Colour.h"
#include "Rgba8Image.h"

namespace assets {

std::vector<std::uint8_t> EncodeBmp24(const Rgba8Image& image, Rgba background = Rgb8(255, 255, 255));
bool WriteBmp24(const std::string& path, const Rgba8Image& image, Rgba background = Rgb8(255, 255, 255));

namespace bmpfile {
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch
}  // namespace bmpfile

}  // namespace assets
