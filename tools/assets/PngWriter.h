// PNG previews of the generated art for development: 8-bit RGBA, deflate "stored"
// blocks (no compression), which every viewer reads. Not used for anything shipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Rgba8Image.h"

namespace assets {

std::vector<std::uint8_t> EncodePng(const Rgba8Image& image);
bool WritePng(const std::string& path, const Rgba8Image& image);

// The checksums PNG and zlib need, exposed for the self-check.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

}  // namespace assets
