/*
 * Makes pictures, runs readers on whole and cut files, and compares the resulting Images with each
 * other or with what outside tools decode. The checks report through GoogleTest, while the
 * comparisons return a text that is empty when nothing differs. Readers run against process-wide
 * state: the path in CurrentFileName and the installed Platform, which BlockLimit swaps for its
 * lifetime. The tool functions go through the shell and bring each result into an RgbPicture; on
 * Windows they are stubs that return false.
 */
#include "formats/GifTiffPcxTgaSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

#include "formats/BmpTestSupport.h"
#include "shell/ProcessState.h"

namespace quill::test {

const KindCase kAllKinds[5] = {
    {ImageKind::Gray8, "Gray8"},
    {ImageKind::Rgb24, "Rgb24"},
    {ImageKind::Indexed256, "Indexed256"},
    {ImageKind::Indexed16, "Indexed16"},
    {ImageKind::BlackWhite1, "BlackWhite1"},
};

// The path must be shorter than kPathCapacity, because strcpy also writes the closing zero. One
// that is too long fails the test and gives a default ReadResult without calling the reader.
// CurrentFileName keeps the path afterwards.
ReadResult ReadThroughPath(const std::string& path, PathReader reader) {
  if (path.size() >= kPathCapacity) {
    ADD_FAILURE() << "path too long for CurrentFileName: " << path;
    return ReadResult();
  }
  std::strcpy(CurrentFileName, path.c_str());
  return reader(nullptr);
}

// The order matters: depth, size, block size and table size are asserted before the pixel loop,
// which relies on them to stay inside the block. A failed ASSERT leaves only this function, so a
// caller that loops has to ask HasFatalFailure itself.
void ExpectSoundImage(const ReadResult& r) {
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r.image);
  ImageLock lock(r.image);
  const int bits = lock.bitsPerPixel();
  ASSERT_TRUE(bits == 1 || bits == 4 || bits == 8 || bits == 24) << bits;
  EXPECT_EQ(Get32(lock.header() + bih::kSize), bih::kInfoHeaderSize);
  EXPECT_EQ(lock.width(), r.width);
  EXPECT_EQ(lock.height(), r.height);
  ASSERT_GT(r.width, 0);
  ASSERT_GT(r.height, 0);
  EXPECT_EQ(lock.headerBytes(), r.headerBytes);
  EXPECT_EQ(Get32(lock.header() + bih::kCompression), 0u);
  // Multiplied in 64 bits, so that a large stride and height cannot wrap to a small number that
  // would pass the size check below.
  const std::uint64_t rows = std::uint64_t(lock.stride()) * std::uint32_t(lock.height());
  EXPECT_EQ(Get32(lock.header() + bih::kImageBytes), rows);
  ASSERT_GE(lock.blockSize(), r.headerBytes + rows);
  if (bits == 24) {
    EXPECT_EQ(lock.coloursUsed(), 0u);
    return;
  }
  ASSERT_GE(lock.coloursUsed(), 1u);
  ASSERT_LE(lock.coloursUsed(), 1u << bits);
  const std::uint32_t colours = lock.coloursUsed();
  for (int y = 0; y < r.height; ++y) {
    const std::uint8_t* row = lock.rowFromTop(y);
    for (int x = 0; x < r.width; ++x) {
      // Palette pixels are packed from the high end of each byte: at 4 bits an even x is the upper
      // half, and at 1 bit x = 10 is bit 5 of byte 1.
      const std::uint32_t v = bits == 8 ? row[x] : bits == 4 ? ((x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4)
                                                         : (row[x / 8] >> (7 - (x & 7))) & 1;
      ASSERT_LT(v, colours) << "pixel " << x << "," << y;
    }
  }
}

// Passes each call on to the inner blocks except an allocation above the limit, which gets
// nullptr. The limit applies to a single request, not to the sum. Handles are the inner ones, so a
// block can outlive the limit and be released through the restored platform.
class BlockLimit::Blocks final : public MemoryBlocks {
 public:
  Blocks(MemoryBlocks* inner, std::size_t limit) : inner_(inner), limit_(limit) {}
  BlockHandle allocate(std::size_t bytes) override { return bytes > limit_ ? nullptr : inner_->allocate(bytes); }
  void* lock(BlockHandle b) override { return inner_->lock(b); }
  void unlock(BlockHandle b) override { inner_->unlock(b); }
  void release(BlockHandle b) override { inner_->release(b); }
  std::size_t size(BlockHandle b) override { return inner_->size(b); }

 private:
  MemoryBlocks* inner_;
  std::size_t limit_;
};

// saved_ is declared before blocks_ and so is filled first, which the wrapper needs to find the
// inner blocks. Limits may nest if they end in reverse order, since each puts back the platform it
// found.
BlockLimit::BlockLimit(std::size_t limit) : saved_(CurrentPlatform()), blocks_(new Blocks(saved_.blocks, limit)) {
  Platform p = saved_;
  p.blocks = blocks_;
  InstallPlatform(p);
}

BlockLimit::~BlockLimit() {
  // Restored before the delete, so that the installed platform does not point at a destroyed
  // wrapper.
  InstallPlatform(saved_);
  delete blocks_;
}

// stride must not be 0, or the loop would not advance. With a larger stride only the lengths 0,
// stride, 2 * stride and so on are tried.
void ExpectTruncationsSafe(const std::vector<std::uint8_t>& file, BytesReader read,
                           std::size_t stride) {
  BlockLimit limit(std::size_t(4) << 20);
  for (std::size_t n = 0; n < file.size(); n += stride) {
    SCOPED_TRACE("first " + std::to_string(n) + " bytes");
    ReadResult r = read(file.data(), n);
    // A prefix may succeed, for instance when only bytes after the picture data are cut off.
    if (r.ok()) {
      ExpectSoundImage(r);
    } else {
      EXPECT_FALSE(r.image);
    }
    // One broken prefix ends the sweep, instead of repeating much the same failure for each longer
    // one.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The table and the noise draw from one generator in a fixed order, so the same arguments give the
// same picture, and an added or moved rng call changes the pictures for a given seed.
Image KindPicture(ImageKind kind, int width, int height, unsigned seed) {
  int bits = 24, colours = 0;
  switch (kind) {
    case ImageKind::Gray8: bits = 8; colours = 256; break;
    case ImageKind::Indexed256: bits = 8; colours = 256; break;
    case ImageKind::Indexed16: bits = 4; colours = 16; break;
    case ImageKind::BlackWhite1: bits = 1; colours = 2; break;
    default: break;
  }
  Image image = Image::Create(width, height, bits, colours);
  ImageLock lock(image);
  std::mt19937 rng(seed);
  for (int i = 0; i < colours; ++i) {
    std::uint8_t* e = lock.colour(i);
    if (kind == ImageKind::Gray8) {
      std::memset(e, i, 3);
    } else if (kind == ImageKind::BlackWhite1) {
      std::memset(e, i ? 255 : 0, 3);
    } else {
      e[0] = static_cast<std::uint8_t>(rng());
      // 7 is odd, so i * 7 modulo 256 differs for each i below 256: 37 gives 259, stored as 3.
      e[1] = static_cast<std::uint8_t>(i * 7);  // keeps entries distinct
      e[2] = static_cast<std::uint8_t>(rng());
    }
  }
  // Values stay below the number of table entries, so that each index is valid.
  const int top = bits == 24 ? 256 : colours;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = lock.rowFromTop(y);
    for (int x = 0; x < width; ++x) {
      // Flat blocks, ramps and noise, so that runs and strings of every length occur.
      const bool noisy = ((x / 9) + (y / 5)) % 3 == 0;
      const bool flat = ((x / 9) + (y / 5)) % 3 == 1;
      // The picture is cut into cells of 9 x 5 pixels that take turns as noise, flat and ramp. In
      // the top row x = 9 to 17 is flat with value 5 at salt 0 and 256 levels, and x = 18 to 26
      // runs from 18 to 26. The salt sets the three channels of a 24-bit pixel apart.
      auto value = [&](int salt) {
        if (noisy) return static_cast<int>(rng() % top);
        if (flat) return ((x / 9) * 5 + (y / 5) * 3 + salt) % top;
        return (x + 2 * y + salt) % top;
      };
      switch (bits) {
        case 24:
          row[3 * x] = static_cast<std::uint8_t>(value(0));
          row[3 * x + 1] = static_cast<std::uint8_t>(value(80));
          row[3 * x + 2] = static_cast<std::uint8_t>(value(160));
          break;
        case 8: row[x] = static_cast<std::uint8_t>(value(0)); break;
        // Neighbours share a byte, so each value is merged with OR, which needs rows that start
        // out as zero.
        case 4: row[x / 2] |= static_cast<std::uint8_t>(value(0) << ((x & 1) ? 0 : 4)); break;
        case 1: row[x / 8] |= static_cast<std::uint8_t>(value(0) << (7 - (x & 7))); break;
      }
    }
  }
  // Pixels per metre: 300 / 0.0254 is about 11811.
  lock.setResolution(11811, 11811);
  return image;
}

namespace {

std::string SizeDifference(const Image& a, const Image& b) {
  ImageLock la(a), lb(b);
  if (la.width() == lb.width() && la.height() == lb.height()) return std::string();
  std::ostringstream s;
  s << "size " << la.width() << "x" << la.height() << " against " << lb.width() << "x" << lb.height();
  return s.str();
}

}  // namespace

// Compares colours as shown, so Images of different depth or with reordered tables can be equal.
// The sizes are compared first because the loop takes its bounds from a and uses them for b too.
std::string ColourDifference(const Image& a, const Image& b) {
  if (!a || !b) return "an Image is missing";
  std::string size = SizeDifference(a, b);
  if (!size.empty()) return size;
  ImageLock lock(a);
  for (int y = 0; y < lock.height(); ++y)
    for (int x = 0; x < lock.width(); ++x) {
      const auto ca = ColourAt(a, x, y), cb = ColourAt(b, x, y);
      if (ca != cb) {
        std::ostringstream s;
        s << "pixel " << x << "," << y << " from the top: blue, green, red " << int(ca[0]) << ","
          << int(ca[1]) << "," << int(ca[2]) << " against " << int(cb[0]) << "," << int(cb[1])
          << "," << int(cb[2]);
        return s.str();
      }
    }
  return std::string();
}

std::string IndexDifference(const Image& a, const Image& b) {
  if (!a || !b) return "an Image is missing";
  std::string size = SizeDifference(a, b);
  if (!size.empty()) return size;
  ImageLock la(a), lb(b);
  // Unlike colours, indices are compared only at equal depth; a different depth is itself reported
  // as the difference.
  if (la.bitsPerPixel() != lb.bitsPerPixel())
    return "depth " + std::to_string(la.bitsPerPixel()) + " against " + std::to_string(lb.bitsPerPixel());
  for (int y = 0; y < la.height(); ++y)
    for (int x = 0; x < la.width(); ++x)
      if (IndexAt(a, x, y) != IndexAt(b, x, y))
        return "index at " + std::to_string(x) + "," + std::to_string(y) + ": " +
               std::to_string(IndexAt(a, x, y)) + " against " + std::to_string(IndexAt(b, x, y));
  return std::string();
}

#if defined(_WIN32)
bool RunTool(const std::string&) { return false; }
bool DecodeWithImageMagickOriented(const std::string&, RgbPicture*) { return false; }
bool HaveGiflib() { return false; }
bool HaveLibtiffTools() { return false; }
bool DecodeWithGiflib(const std::string&, RgbPicture*) { return false; }
bool DecodeWithLibtiff(const std::string&, RgbPicture*) { return false; }
#else
namespace {

// Appends to out, and may leave partial output there when it returns false. The added redirection
// binds to the last command of a pipeline only, so earlier ones need their own.
bool Capture(const std::string& command, std::vector<std::uint8_t>* out) {
  std::FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return false;
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out->insert(out->end(), buf, buf + n);
  return pclose(p) == 0;
}

bool ParseP6(const std::vector<std::uint8_t>& bytes, RgbPicture* out) {
  std::size_t pos = 0;
  auto token = [&]() {
    while (pos < bytes.size() && std::isspace(bytes[pos])) ++pos;
    std::string t;
    while (pos < bytes.size() && !std::isspace(bytes[pos])) t += static_cast<char>(bytes[pos++]);
    return t;
  };
  if (token() != "P6") return false;
  // The two declarators are evaluated in order, so the first token is the width.
  const int w = std::atoi(token().c_str()), h = std::atoi(token().c_str());
  if (token() != "255" || w <= 0 || h <= 0) return false;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more would swallow
  // pixel bytes that happen to have a whitespace value, such as 32.
  ++pos;
  const std::size_t need = std::size_t(w) * h * 3;
  if (bytes.size() < pos + need) return false;
  out->width = w;
  out->height = h;
  out->rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                  bytes.begin() + static_cast<std::ptrdiff_t>(pos + need));
  return true;
}

}  // namespace

bool RunTool(const std::string& command) {
  // The parentheses make the redirection cover a whole chain of commands joined by &&.
  return std::system(("( " + command + " ) >/dev/null 2>&1").c_str()) == 0;
}

bool HaveGiflib() {
  // Static, so the shell is asked once per process and later calls reuse the answer.
  static const bool have = RunTool("command -v gif2rgb");
  return have;
}

bool HaveLibtiffTools() {
  static const bool have = RunTool("command -v tiffinfo && command -v tiffcp && command -v tifftopnm");
  return have;
}

// The raw output of gif2rgb has no header, so the size comes from the text of giftext and is then
// checked against the byte count: a 4 x 3 screen must give 36 bytes.
bool DecodeWithGiflib(const std::string& path, RgbPicture* out) {
  const std::string raw = TempPath("giflib.rgb");
  std::vector<std::uint8_t> info;
  // giftext gives the screen size that gif2rgb's output has.
  if (!Capture("giftext " + Quoted(path), &info)) return false;
  const std::string text(info.begin(), info.end());
  const std::size_t at = text.find("Screen Size - Width = ");
  if (at == std::string::npos) return false;
  int w = 0, h = 0;
  if (std::sscanf(text.c_str() + at, "Screen Size - Width = %d, Height = %d", &w, &h) != 2) return false;
  if (!RunTool("gif2rgb -1 -o " + Quoted(raw) + " " + Quoted(path))) return false;
  std::vector<std::uint8_t> rgb = ReadFileBytes(raw);
  std::remove(raw.c_str());
  if (w <= 0 || h <= 0 || rgb.size() != std::size_t(w) * h * 3) return false;
  out->width = w;
  out->height = h;
  out->rgb = std::move(rgb);
  return true;
}

// Alpha is dropped and the depth set to 8 because ParseP6 accepts only three channels with a
// maximum of 255.
bool DecodeWithImageMagickOriented(const std::string& path, RgbPicture* out) {
  std::vector<std::uint8_t> bytes;
  return HaveImageMagick() &&
         Capture("convert " + Quoted(path) + " -auto-orient -alpha off -depth 8 ppm:-", &bytes) &&
         ParseP6(bytes, out);
}

bool DecodeWithLibtiff(const std::string& path, RgbPicture* out) {
  std::vector<std::uint8_t> bytes;
  // ppmtoppm turns the grey or bilevel output of tifftopnm into P6. The pipeline reports the
  // status of ppmtoppm alone, so the check by ParseP6 is what catches output cut short by a
  // failing tifftopnm.
  return Capture("tifftopnm " + Quoted(path) + " 2>/dev/null | ppmtoppm", &bytes) && ParseP6(bytes, out);
}
#endif

}  // namespace quill::test
