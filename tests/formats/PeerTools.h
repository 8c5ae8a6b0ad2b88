// Reference decoders and encoders for differential tests: ImageMagick and Pillow, run as
// outside programs. Every function reports false when the tool is not installed (and in
// the Windows build, whose tests run under Wine without them), so callers skip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/Image.h"

namespace quill::test {

// Red, green, blue bytes, top row first.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

bool HaveImageMagick();
bool HavePillow();

// The picture as the tool decodes the file (alpha dropped).
bool DecodeWithImageMagick(const std::string& path, RgbPicture* out);
bool DecodeWithPillow(const std::string& path, RgbPicture* out);

// Runs "convert ARGS" / a Python snippet with Pillow imported as Image; true on exit 0.
bool RunImageMagick(const std::string& args);
bool RunPillow(const std::string& script, const std::string& args);

// A binary PPM of a picture, as input for the tools.
bool WritePpm(const std::string& path, const RgbPicture& picture);

RgbPicture PictureOf(const Image& image);
// Empty when both are the same; otherwise where and how they first differ.
std::string FirstDifference(const RgbPicture& ours, const RgbPicture& peer);

// Single-quoted for the shell.
std::string Quoted(const std::string& s);

}  // namespace quill::test
