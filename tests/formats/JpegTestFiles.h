// JPEG fixtures made at test time with the library's own compressor, a reference decode
// through the library without the program's code, and temporary files for the reader.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/Image.h"

namespace quill::test {

enum class JpegSpace {
  Gray,        // 1 component
  YCbCr,       // 3 components from RGB input, the usual colour file
  Rgb,         // 3 components stored as RGB (Adobe transform 0)
  AdobeCmyk,   // 4 components with the Adobe marker, transform 0
  AdobeYcck,   // 4 components with the Adobe marker, transform 2
  TwoChannel,  // 2 components of unknown meaning
};

struct JpegSpec {
  int width = 16;
  int height = 16;
  JpegSpace space = JpegSpace::YCbCr;
  int quality = 90;
  bool progressive = false;
  bool jfif = true;  // only for Gray and YCbCr; the others never carry a JFIF marker
  int densityUnit = 0;
  int xDensity = 1;
  int yDensity = 1;
};

// Input sample c of pixel (x, y), top-down, in the input colour space of the shape (gray;
// R, G, B; C, M, Y, K as stored).
using SampleFn = std::function<std::uint8_t(int x, int y, int c)>;
std::uint8_t PatternSample(int x, int y, int c);

std::vector<std::uint8_t> EncodeJpeg(const JpegSpec& shape, const SampleFn& sample = PatternSample);

// The library's own decode in its default output colour space: samples top-down and
// interleaved, components per pixel. ok is false when the library raised a fatal error.
struct JpegPicture {
  bool ok = false;
  int width = 0;
  int height = 0;
  int components = 0;
  bool jfif = false;
  int densityUnit = 0;
  int xDensity = 0;
  int yDensity = 0;
  std::vector<std::uint8_t> samples;
  std::vector<std::vector<std::uint16_t>> quantTables;  // natural order, as defined
  std::uint8_t at(int x, int y, int c) const {
    return samples[(std::size_t(y) * width + x) * components + c];
  }
};
JpegPicture DecodeJpegReference(const std::vector<std::uint8_t>& bytes);

// A file in the temporary folder, short enough for CurrentFileName, removed on destruction.
class TempFile {
 public:
  explicit TempFile(const std::string& suffix = ".jpg");
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();
  const char* path() const { return path_.c_str(); }
  void write(const std::vector<std::uint8_t>& bytes) const;
  void write(const std::string& text) const;
  std::vector<std::uint8_t> read() const;

 private:
  std::string path_;
};

// Byte offsets of every marker FF xx (xx not 00, not FF) in a file.
std::vector<std::size_t> FindMarkers(const std::vector<std::uint8_t>& bytes, std::uint8_t code);

// Pixel (x, y) from the top of an Image as blue, green, red (24 bits) or gray (8 bits).
const std::uint8_t* PixelFromTop(const ImageLock& lock, int x, int y);

}  // namespace quill::test
