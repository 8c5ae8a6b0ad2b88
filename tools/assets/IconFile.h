// The icon-directory layout shared by .ico and .cur files: a 6-byte directory header, one
// 16-byte entry per image, then each image as a 40-byte bitmap header, 32-bit BGRA rows
// bottom-up and a 1-bit AND mask (set where the pixel is transparent, for displays that
// ignore the alpha channel). Images are stored with straight alpha, as Windows expects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Rgba8Image.h"

namespace assets {

enum class IconFileType : std::uint16_t { Icon = 1, Cursor = 2 };

struct IconImage {
  Rgba8Image image;
  int hotX = 0, hotY = 0;  // cursors only
};

// Sizes 1 to 256 either way; anything else is refused with an empty result.
std::vector<std::uint8_t> EncodeIconFile(IconFileType type, const std::vector<IconImage>& images);

// Reads a file made by EncodeIconFile back, checking every field and offset. Returns the
// images, or fills error with what was wrong.
bool DecodeIconFile(const std::vector<std::uint8_t>& bytes, IconFileType expected,
                    std::vector<IconImage>& images, std::string& error);

// A written file read back must give exactly the images it was made from.
bool CheckIconFile(const std::vector<std::uint8_t>& bytes, IconFileType type,
                   const std::vector<IconImage>& images, std::string& error);

namespace iconfile {
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 256;
// Alpha below this leaves the pixel out of the AND-mask silhouette.
constexpr std::uint8_t kMaskAlphaThreshold = 128;
}  // namespace iconfile

}  // namespace assets
