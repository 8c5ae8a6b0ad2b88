// Builders for BMP files in memory, a run-length encoder for known pictures, and pixel
// access on Images, for the BMP tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/Image.h"

namespace quill::test {

constexpr std::uint32_t kUseRowBytes = 0xFFFFFFFFu;

// Everything a test may want to get wrong in a BMP file. Defaults: a 40-byte header,
// 4 x 2 pixels at 8 bits, no table, offsets consistent.
struct BmpSpec {
  std::uint32_t headerSize = 40;  // 12, 40, 52, 56, 108, 124 or a wrong value
  std::int32_t width = 4;
  std::int32_t height = 2;  // negative: top-down
  std::uint16_t planes = 1;
  std::uint16_t bits = 8;
  std::uint32_t compression = 0;
  std::uint32_t imageBytesField = kUseRowBytes;  // kUseRowBytes: the size of pixels
  std::int32_t xResolution = 2835, yResolution = 2835;
  std::uint32_t coloursUsed = 0, coloursImportant = 0;
  // Colour masks: inside headers of 52 bytes and more, behind a 40-byte header when
  // masksBehindHeader is set.
  std::array<std::uint32_t, 3> masks = {0, 0, 0};
  bool masksBehindHeader = false;
  // Colour entries as written (blue, green, red, reserved; 3 bytes each for a 12-byte
  // header).
  std::vector<std::array<std::uint8_t, 4>> palette;
  std::uint32_t gapBeforePixels = 0;  // junk bytes (0xEE) between table and pixels
  bool zeroPixelOffset = false;       // write 0 as the pixel offset
  std::vector<std::uint8_t> pixels;   // the pixel data exactly as stored in the file
};

std::vector<std::uint8_t> BuildBmp(const BmpSpec& shape);
// Offset of the pixel data BuildBmp writes.
std::uint32_t PixelOffsetOf(const BmpSpec& shape);

// A palette of n entries, entry i = (blue i, green 255 - i, red i / 2, reserved 0).
std::vector<std::array<std::uint8_t, 4>> TestPalette(int n);

// Uncompressed bottom-up rows of an index picture given top row first (indices per
// pixel, packed at bits 1, 4 or 8 with rows padded to 4 bytes).
std::vector<std::uint8_t> PackRows(const std::vector<std::vector<std::uint8_t>>& topDown,
                                   int bits);

// A picture of indices (top row first) made of runs of equal values and stretches of
// varying values, and its 8- or 4-bit run-length encoding: runs become run codes,
// stretches absolute copies, every row ends with an end-of-line code and the picture
// with end-of-bitmap.
struct RlePicture {
  std::vector<std::vector<std::uint8_t>> rows;  // top row first
  std::vector<std::uint8_t> encoded;
};
RlePicture MakeRlePicture(int width, int height, int bits, std::uint32_t seed);

// Pixel access on an Image, rows counted from the top.
std::uint8_t IndexAt(const Image& image, int x, int yFromTop);
// Blue, green, red of a pixel, through the colour table for palette Images.
std::array<std::uint8_t, 3> ColourAt(const Image& image, int x, int yFromTop);

// Raw header field of an Image.
std::uint32_t HeaderField32(const Image& image, std::size_t offset);

// Writes bytes to a file; false when it cannot.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
// A fresh path in the test temporary folder.
std::string TempPath(const std::string& name);

}  // namespace quill::test
