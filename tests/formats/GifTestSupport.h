// GIF files built in the tests: any header, tables, blocks before the image descriptor and
// code stream, with a code stream made by an encoder independent of the program's (only
// literal codes, the table cleared before it would widen), and a walker that follows a
// code stream the way a decoder counts its table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quill::test {

using Rgb = std::array<std::uint8_t, 3>;

struct GifSpec {
  std::string signature = "GIF89a";
  std::uint16_t screenWidth = 0, screenHeight = 0;  // 0: the picture's
  int globalBits = 0;            // 1 to 8; 0: no global table
  std::vector<Rgb> globalTable;  // padded with black to 2^globalBits
  std::uint8_t screenTableField = 0;  // low 3 bits of the screen flags when there is no table
  std::vector<std::uint8_t> beforeImage;  // extensions and whatever else precedes 0x2C
  std::uint16_t left = 0, top = 0, width = 4, height = 3;
  bool interlaced = false;
  int localBits = 0;
  std::vector<Rgb> localTable;
  int minCodeSize = 8;
  std::vector<std::uint8_t> codes;  // the code bytes, split into sub-blocks by BuildGif
  std::size_t blockSize = 255;
  bool terminator = true;  // the 0 block after the data
  bool trailer = true;
};

std::vector<std::uint8_t> BuildGif(const GifSpec& shape);

// Codes that a GIF decoder turns into values: clear, literals (a clear before the table
// would need a wider code), end. minCodeSize 2 to 8.
std::vector<std::uint8_t> LiteralCodes(const std::vector<std::uint8_t>& values, int minCodeSize,
                                       bool withEnd = true);

// An extension block: introducer, label and the data in sub-blocks of up to 255 bytes.
std::vector<std::uint8_t> Extension(std::uint8_t label, const std::vector<std::uint8_t>& data);

// Follows a GIF code stream (sub-blocks joined), keeping the table size and code width as
// a decoder does, without building strings.
struct CodeWalk {
  std::vector<int> codes;        // every code read, up to the end code
  std::vector<int> freeAtClear;  // the decoder's next free code at each clear but the first
  int widest = 0;
  bool endSeen = false;
};
CodeWalk WalkGifCodes(const std::vector<std::uint8_t>& codes, int minCodeSize);

// The code bytes of a GIF file's first image (sub-block lengths removed), and its minimum
// code size; false when the file is not laid out as the writer lays it out.
bool WrittenGifCodes(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>* codes,
                     int* minCodeSize);

}  // namespace quill::test
