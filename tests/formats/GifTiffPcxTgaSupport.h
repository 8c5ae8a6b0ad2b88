// What the GIF, TIFF, PCX and TGA tests share: reading through CurrentFileName, the
// soundness check of a returned Image, truncation sweeps, pictures of every kind, pixel
// comparison, and the peers that only these formats need (giflib, libtiff).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/FileIO.h"
#include "formats/PeerTools.h"
#include "formats/ReadResult.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill::test {

using PathReader = ReadResult (*)(OwnerWindow);
using BytesReader = ReadResult (*)(const std::uint8_t*, std::size_t);

// Puts path into CurrentFileName (as given) and runs the reader, as the program opens a
// file.
ReadResult ReadThroughPath(const std::string& path, PathReader reader);

// An Image the rest of the program can rely on: one of its depths, the header fields
// matching the result, the rows inside the block, every index inside the table.
void ExpectSoundImage(const ReadResult& r);

// While it lives, allocations beyond limit bytes fail as if memory had run out (the other
// seams stay as they were), so that damaged sizes cost no real memory.
class BlockLimit {
 public:
  explicit BlockLimit(std::size_t limit);
  ~BlockLimit();
  BlockLimit(const BlockLimit&) = delete;
  BlockLimit& operator=(const BlockLimit&) = delete;

 private:
  class Blocks;
  Platform saved_;
  Blocks* blocks_;
};

// Reads every prefix of file (lengths 0 to size - 1, stepping by stride): each gives a
// failure without an Image, or a sound Image. Runs under a BlockLimit of 4 MB.
void ExpectTruncationsSafe(const std::vector<std::uint8_t>& file, BytesReader read,
                           std::size_t stride = 1);

// A width x height picture of a kind with a full table (256, 16 or 2 entries; Gray8 the
// identity ramp), areas of equal pixels and noise, and a resolution of 300 dpi.
Image KindPicture(ImageKind kind, int width, int height, unsigned seed);

// Empty when both Images have the same size and every pixel shows the same colour;
// otherwise where they first differ.
std::string ColourDifference(const Image& a, const Image& b);
// The same for the indices of two palette Images of one depth (table contents aside).
std::string IndexDifference(const Image& a, const Image& b);

// Bytes a writer puts into a MemoryFile, with its result.
template <typename Writer>
std::vector<std::uint8_t> WrittenBytes(Writer write, int* result) {
  MemoryFile file;
  *result = write(file);
  return file.contents();
}

// The kinds, with their names for traces.
struct KindCase {
  ImageKind kind;
  const char* name;
};
extern const KindCase kAllKinds[5];

// Peers beyond ImageMagick and Pillow: false when the tool is missing.
bool HaveGiflib();
bool HaveLibtiffTools();
// giflib's gif2rgb: the logical screen as red, green, blue.
bool DecodeWithGiflib(const std::string& path, RgbPicture* out);
// libtiff through netpbm's tifftopnm.
bool DecodeWithLibtiff(const std::string& path, RgbPicture* out);
// ImageMagick with -auto-orient, which version 6 needs to show bottom-up TGA files upright.
bool DecodeWithImageMagickOriented(const std::string& path, RgbPicture* out);
// Runs a shell command; true on exit status 0.
bool RunTool(const std::string& command);

}  // namespace quill::test
