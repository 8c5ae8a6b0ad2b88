/*
 * Turns packed sizes into the readout text: both functions unpack a width and a height and let
 * Inches format them to one decimal.
 */
#include "shell/PhotoSizeText.h"

#include <cstdio>

namespace quill {
namespace {

constexpr const char* kPhotoSizeLead = " Photo Size: ";

std::string Inches(double width, double height) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f\"x%.1f\"", width, height);
  return text;
}

}  // namespace

std::string LabelPhotoSizeText(std::uint32_t packedTenths, const std::string& name) {
  // Each dimension is one byte of tenths: 0x283C gives 40 and 60, so 4.0"x6.0".
  const double width = ((packedTenths >> 8) & 0xFF) / 10.0;
  const double height = (packedTenths & 0xFF) / 10.0;
  const std::string size = Inches(width, height);
  return name.empty() ? kPhotoSizeLead + size : name + ", " + size;
}

std::string PackedPhotoSizeText(std::uint32_t packedInches, std::uint32_t packedPhoto, int margin) {
  const double areaWidth = packedInches & 0xFF;
  const double areaHeight = (packedInches >> 8) & 0xFF;
  const double photoWidth = packedPhoto & 0xFFFF;
  const double photoHeight = (packedPhoto >> 16) & 0xFFFF;
  double width = 0, height = 0;
  // A zero pixel dimension skips the fit, which would divide by it, and reads 0.0"x0.0".
  if (photoWidth > 0 && photoHeight > 0) {
    // Cross-multiplying compares the aspect ratios without dividing. A 1000x1500 photo in a 5x7
    // piece gives 7000 < 7500, so the height limits: 7 high, 7000 / 1500 = 4.67 wide.
    if (photoWidth * areaHeight < photoHeight * areaWidth) {
      height = areaHeight;
      width = photoWidth * areaHeight / photoHeight;
    } else {
      width = areaWidth;
      height = photoHeight * areaWidth / photoWidth;
    }
  }
  return kPhotoSizeLead + Inches(width * margin / 100.0, height * margin / 100.0);
}

}  // namespace quill
