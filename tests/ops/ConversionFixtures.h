// Small Images of every kind for the conversion tests, built pixel by pixel, and the
// reads that check them. Coordinates count rows from the bottom, as the rows are stored.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "image/Image.h"

namespace quill::test {

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);

using ColourFn = std::function<Rgb(int x, int y)>;
using IndexFn = std::function<int(int x, int y)>;

// Resolution every fixture carries, so tests can see it copied.
constexpr std::int32_t kFixtureXResolution = 2835, kFixtureYResolution = 3780;

Image MakeRgb(int width, int height, const ColourFn& colour);
// A gray value per pixel.
Image MakeRgbGray(int width, int height, const std::function<int(int x, int y)>& value);
// A 1-, 4- or 8-bit Image with the given table and indices.
Image MakeIndexed(int bitsPerPixel, int width, int height, const std::vector<Rgb>& table,
                  const IndexFn& index);
// An 8-bit Image with the identity gray table.
Image MakeGray(int width, int height, const std::function<int(int x, int y)>& value);

int PixelIndex(const Image& image, int x, int y);
// The pixel's colour, through the table for palette Images.
Rgb PixelColour(const Image& image, int x, int y);
std::vector<Rgb> ColourTable(const Image& image);
// The whole allocated block, to show a source was not touched.
std::vector<std::uint8_t> BlockBytes(const Image& image);

}  // namespace quill::test
