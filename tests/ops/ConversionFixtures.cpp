/*
 * Builds small test pictures by asking a caller's function for each pixel, and reads pixels,
 * tables and raw bytes back for comparison. Rows are written and read through rowFromBottom, so y
 * 0 is the bottom row on both sides. Pixels and table entries are stored blue, green, red, and the
 * swap to and from Rgb is done here. The builders return the empty Image if creation fails, before
 * locking it. The readers check no coordinates, so x and y must lie inside the picture.
 */
#include "ConversionFixtures.h"

#include <cstring>
#include <ostream>

namespace quill::test {

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

namespace {

void SetResolution(const Image& image) {
  ImageLock lock(image);
  lock.setResolution(kFixtureXResolution, kFixtureYResolution);
}

}  // namespace

Image MakeRgb(int width, int height, const ColourFn& colour) {
  Image image = Image::Create(width, height, 24, 0);
  if (!image) return image;
  SetResolution(image);
  ImageLock lock(image);
  // Bottom row first and left to right: a colour function that draws random numbers gives the same
  // picture for a seed only while this order stands.
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = lock.rowFromBottom(y);
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      row[3 * x] = static_cast<std::uint8_t>(c.blue);
      row[3 * x + 1] = static_cast<std::uint8_t>(c.green);
      row[3 * x + 2] = static_cast<std::uint8_t>(c.red);
    }
  }
  return image;
}

Image MakeRgbGray(int width, int height, const std::function<int(int x, int y)>& value) {
  return MakeRgb(width, height, [&](int x, int y) {
    const int v = value(x, y);
    return Rgb{v, v, v};
  });
}

Image MakeIndexed(int bitsPerPixel, int width, int height, const std::vector<Rgb>& table,
                  const IndexFn& index) {
  Image image = Image::Create(width, height, bitsPerPixel, static_cast<int>(table.size()));
  if (!image) return image;
  SetResolution(image);
  ImageLock lock(image);
  for (std::size_t i = 0; i < table.size(); ++i) {
    std::uint8_t* e = lock.colour(static_cast<int>(i));
    e[0] = static_cast<std::uint8_t>(table[i].blue);
    e[1] = static_cast<std::uint8_t>(table[i].green);
    e[2] = static_cast<std::uint8_t>(table[i].red);
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = lock.rowFromBottom(y);
    for (int x = 0; x < width; ++x) {
      const int v = index(x, y);
      switch (bitsPerPixel) {
        case 8: row[x] = static_cast<std::uint8_t>(v); break;
        // Even x takes the high nibble, so values 1 and 2 at x 0 and 1 give 0x12. The OR only sets
        // bits: the row must start zeroed, and v must stay below 16 or it spills into the
        // neighbour.
        case 4: row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4); break;
        case 1: if (v) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8)); break;
      }
    }
  }
  return image;
}

Image MakeGray(int width, int height, const std::function<int(int x, int y)>& value) {
  std::vector<Rgb> ramp;
  for (int i = 0; i < 256; ++i) ramp.push_back({i, i, i});
  return MakeIndexed(8, width, height, ramp, value);
}

int PixelIndex(const Image& image, int x, int y) {
  ImageLock lock(image);
  const std::uint8_t* row = lock.rowFromBottom(y);
  switch (lock.bitsPerPixel()) {
    case 8: return row[x];
    case 4: return x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    // The leftmost pixel is the top bit: x 10 is in byte 1, shifted down by 7 - 2 = 5.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    default: return -1;
  }
}

Rgb PixelColour(const Image& image, int x, int y) {
  ImageLock lock(image);
  if (lock.bitsPerPixel() == 24) {
    const std::uint8_t* p = lock.rowFromBottom(y) + 3 * x;
    return {p[2], p[1], p[0]};
  }
  // PixelIndex locks the Image again while this lock is held, so locks on one Image have to nest.
  const int i = PixelIndex(image, x, y);
  // Depths without an index (-1) and indices past the table read as black, so bytes beyond the
  // last entry are not taken for a colour.
  if (i < 0 || static_cast<std::uint32_t>(i) >= lock.coloursUsed()) return {0, 0, 0};
  const std::uint8_t* e = lock.colour(i);
  return {e[2], e[1], e[0]};
}

std::vector<Rgb> ColourTable(const Image& image) {
  ImageLock lock(image);
  std::vector<Rgb> table;
  for (std::uint32_t i = 0; i < lock.coloursUsed() && i < 256; ++i) {
    const std::uint8_t* e = lock.colour(static_cast<int>(i));
    table.push_back({e[2], e[1], e[0]});
  }
  return table;
}

std::vector<std::uint8_t> BlockBytes(const Image& image) {
  ImageLock lock(image);
  const std::uint8_t* p = lock.header();
  return std::vector<std::uint8_t>(p, p + lock.blockSize());
}

}  // namespace quill::test
