// The TIFF reader and writer: byte orders, colour maps and ramps, layouts refused, strips
// and rows per strip, LZW with and without differencing, damaged strips, resolution, the
// camera conversion, the written layout, round trips, failures and truncations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "TestSupport.h"
#include "formats/BmpTestSupport.h"
#include "formats/GifTiffPcxTgaSupport.h"
#include "formats/Tiff.h"
#include "formats/TiffLzw.h"
#include "formats/TiffTestSupport.h"
#include "shell/StringTable.h"

namespace quill::test {
namespace {

ReadResult Read(const std::vector<std::uint8_t>& bytes) { return ReadTiffBytes(bytes.data(), bytes.size()); }

// Packed rows, top first, each (width x bits + 7) / 8 bytes, value(x, y) per pixel (per
// sample for 24 bits: value(3x + c, y)).
std::vector<std::uint8_t> Rows(int width, int height, int bits, const std::function<int(int, int)>& value) {
  // Rows end on a byte boundary with no further padding: 13 pixels of 1 bit take 2 bytes, 9 pixels
  // of 4 bits take 5.
  const int rowBytes = (width * bits + 7) / 8;
  std::vector<std::uint8_t> out(std::size_t(rowBytes) * height, 0);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = out.data() + std::size_t(y) * rowBytes;
    if (bits == 24 || bits == 8) {
      for (int i = 0; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(value(i, y));
    } else if (bits == 4) {
      // The left pixel of a pair takes the high half of the byte. ORing relies on the buffer
      // starting out zeroed, and the mask keeps a wide value out of its neighbour's half.
      for (int x = 0; x < width; ++x) row[x / 2] |= static_cast<std::uint8_t>((value(x, y) & 15) << ((x & 1) ? 0 : 4));
    } else {
      // The leftmost pixel is the top bit. Depths of 16 or 32 bits also land here and leave most
      // of the row zero, which is enough for layouts that are to be refused, as the strip still
      // has its full size.
      for (int x = 0; x < width; ++x) row[x / 8] |= static_cast<std::uint8_t>((value(x, y) & 1) << (7 - (x & 7)));
    }
  }
  return out;
}

// Deterministic, so expected pixels can be worked out again: (2, 3) gives 10 + 33 + 6 = 49. The
// result stays within 0 to 255, and Rows keeps only the low bits at 1 and 4 bits.
int Pattern(int x, int y) { return (x * 5 + y * 11 + (x * y) % 7) & 0xFF; }

// Builds the map plane by plane, all reds, then all greens, then all blues, as TIFF stores it.
// Each 8-bit component is scaled by 256 into the high byte of a 16-bit value, so 80 becomes 20480.
std::vector<std::uint32_t> ColorMap(int entries, const std::function<int(int, int)>& component) {
  std::vector<std::uint32_t> map;
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < entries; ++i) map.push_back(static_cast<std::uint32_t>(component(i, c)) * 256);
  return map;
}

// Each component has its own slope and start, so exchanged planes give other colours: entry 10 is
// 30, 80, 130.
int MapComponent(int i, int c) { return (i * (c + 3) + 40 * c) & 0xFF; }

// One uncompressed strip holds the whole picture, and the 0 for rows per strip leaves that tag
// out. Nothing checks that the arguments fit together, which lets the table below ask for layouts
// to be refused.
TiffSpec Picture(int w, int h, int bps, int samples, int photometric, bool big = false) {
  TiffSpec s;
  s.bigEndian = big;
  s.fields = PictureFields(w, h, bps, samples, 1, photometric, 0);
  s.strips = {Rows(w, h, bps * samples, Pattern)};
  return s;
}

// The map has as many entries as asked for, whatever the depth, so it can be shorter than the
// pixel values need. Tag 320 lies above Picture's tags, so appending it keeps the directory
// ascending.
TiffSpec Palette(int w, int h, int bits, bool big, int entries) {
  TiffSpec s = Picture(w, h, bits, 1, 3, big);
  s.fields.push_back({320, kTShort, ColorMap(entries, MapComponent)});
  return s;
}

// The name is more than a label: the test searches it for "WhiteIsZero" and "gray" to choose the
// expected colours, so rewording a case can change its outcome. The kind and the colour count are
// compared only when the status is Ok.
struct ReaderCase {
  const char* what;
  std::function<TiffSpec()> shape;
  ReadStatus status;
  ImageKind kind;
  std::uint32_t colours;
};

// Replaces the whole field, type and count included, if the tag is present; otherwise adds it and
// sorts by tag. It works on its own copy, so calls can be nested and the caller's spec stays as it
// was.
TiffSpec With(TiffSpec s, TiffField f) {
  for (auto& existing : s.fields)
    if (existing.tag == f.tag) {
      existing = f;
      return s;
    }
  s.fields.push_back(f);
  std::stable_sort(s.fields.begin(), s.fields.end(), [](const TiffField& a, const TiffField& b) { return a.tag < b.tag; });
  return s;
}

// An absent tag leaves the fields unchanged. Tags 273 and 279 are added later by BuildTiff, so
// they are left out through the spec's add flags and not here.
TiffSpec Without(TiffSpec s, std::uint16_t tag) {
  s.fields.erase(std::remove_if(s.fields.begin(), s.fields.end(), [&](const TiffField& f) { return f.tag == tag; }),
                 s.fields.end());
  return s;
}

const ReaderCase kReaderCases[] = {
    {"Intel 8-bit gray without ColorMap", [] { return Picture(7, 5, 8, 1, 1); }, ReadStatus::Ok, ImageKind::Gray8, 256},
    {"Motorola 8-bit gray", [] { return Picture(7, 5, 8, 1, 1, true); }, ReadStatus::Ok, ImageKind::Gray8, 256},
    {"Motorola 256-entry ColorMap", [] { return Palette(7, 5, 8, true, 256); }, ReadStatus::Ok, ImageKind::Indexed256, 256},
    {"Intel 16-entry ColorMap", [] { return Palette(7, 5, 4, false, 16); }, ReadStatus::Ok, ImageKind::Indexed16, 16},
    {"Motorola 4-bit ColorMap", [] { return Palette(9, 3, 4, true, 16); }, ReadStatus::Ok, ImageKind::Indexed16, 16},
    {"short ColorMap: fewer colours", [] { return Palette(7, 5, 8, false, 10); }, ReadStatus::Ok, ImageKind::Indexed256, 10},
    {"1 bit, WhiteIsZero", [] { return Picture(13, 4, 1, 1, 0); }, ReadStatus::Ok, ImageKind::BlackWhite1, 2},
    {"1 bit, BlackIsZero", [] { return Picture(13, 4, 1, 1, 1); }, ReadStatus::Ok, ImageKind::BlackWhite1, 2},
    {"1 bit without photometric tag", [] { return Without(Picture(13, 4, 1, 1, 1), 262); }, ReadStatus::Ok, ImageKind::BlackWhite1, 2},
    {"1 bit without BitsPerSample (the default)", [] { return Without(Picture(13, 4, 1, 1, 1), 258); }, ReadStatus::Ok, ImageKind::BlackWhite1, 2},
    {"4-bit gray: sixteen steps", [] { return Picture(7, 5, 4, 1, 1); }, ReadStatus::Ok, ImageKind::Indexed16, 16},
    {"Intel RGB", [] { return Picture(7, 5, 8, 3, 2); }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"Motorola RGB", [] { return Picture(7, 5, 8, 3, 2, true); }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"RGB with SHORT strip offsets", [] { TiffSpec s = Picture(7, 5, 8, 3, 2); s.stripOffsetType = kTShort; return s; }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"26 directory entries",
     [] {
       // Picture has six fields and BuildTiff adds tags 273 and 279, so filling up to 24 here
       // gives 26 entries in the file. The filler tags start at 40000, above the others, which
       // keeps the order.
       TiffSpec s = Picture(7, 5, 8, 1, 1);
       for (std::uint16_t t = 0; s.fields.size() < 24; ++t) s.fields.push_back({static_cast<std::uint16_t>(40000 + t), kTShort, {1}});
       return s;
     },
     ReadStatus::Ok, ImageKind::Gray8, 256},
    {"27 directory entries",
     [] {
       // One field more makes 27 entries, which must be refused; with the case before it this pins
       // the limit from both sides.
       TiffSpec s = Picture(7, 5, 8, 1, 1);
       for (std::uint16_t t = 0; s.fields.size() < 25; ++t) s.fields.push_back({static_cast<std::uint16_t>(40000 + t), kTShort, {1}});
       return s;
     },
     ReadStatus::Unreadable, ImageKind::None, 0},
    {"PackBits", [] { return With(Picture(7, 5, 8, 1, 1), {259, kTShort, {32773}}); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"JPEG", [] { return With(Picture(7, 5, 8, 3, 2), {259, kTShort, {7}}); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"CCITT group 4", [] { return With(Picture(7, 5, 1, 1, 0), {259, kTShort, {4}}); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"palette without ColorMap", [] { return Picture(7, 5, 8, 1, 3); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"WhiteIsZero 8-bit (no ColorMap)", [] { return Picture(7, 5, 8, 1, 0); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"ColorMap of LONG values",
     [] { TiffSpec s = Picture(7, 5, 8, 1, 3); s.fields.push_back({320, kTLong, ColorMap(256, MapComponent)}); return s; },
     ReadStatus::Unreadable, ImageKind::None, 0},
    {"16 bits per sample", [] { return Picture(7, 5, 16, 1, 1); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"RGBA", [] { return Picture(7, 5, 8, 4, 2); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"two 4-bit samples", [] { return Picture(7, 5, 4, 2, 1); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"2 bits per sample", [] { return Picture(7, 5, 2, 1, 1); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"separate planes", [] { return With(Picture(7, 5, 8, 3, 2), {284, kTShort, {2}}); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"YCbCr from another camera", [] { return Picture(8, 4, 8, 3, 6); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"no StripOffsets", [] { TiffSpec s = Picture(7, 5, 8, 1, 1); s.addStripOffsets = false; return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"no width", [] { return Without(Picture(7, 5, 8, 1, 1), 256); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"height 0", [] { return With(Picture(7, 5, 8, 1, 1), {257, kTLong, {0}}); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"absurd size", [] { return With(With(Picture(7, 5, 8, 3, 2), {256, kTLong, {0xFFFFFFF0u}}), {257, kTLong, {0xFFFFFFF0u}}); },
     ReadStatus::Unreadable, ImageKind::None, 0},
    {"rows missing from the file", [] { TiffSpec s = Picture(7, 5, 8, 1, 1); s.strips[0].resize(7); return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"two billion strips in a small file",
     [] {
       TiffSpec s = With(Picture(1, 5, 1, 1, 1), {257, kTLong, {0x10000000u}});
       s.addStripOffsets = false;
       // The entry states 0x7FFFFFFF offsets while only two are stored. A reader that believed the
       // count would go looking for nearly 8 GiB of offsets.
       s.fields.push_back({273, kTLong, {8, 8}, {}, 0x7FFFFFFFu});
       return s;
     },
     ReadStatus::Unreadable, ImageKind::None, 0},
    {"strip beyond the end of the file",
     [] { TiffSpec s = Picture(7, 5, 8, 1, 1); s.addStripOffsets = false; s.fields.push_back({273, kTLong, {100000}}); return s; },
     ReadStatus::Unreadable, ImageKind::None, 0},
};

class TiffReader : public ::testing::Test {
 protected:
  PlatformFixture platform;
};

TEST_F(TiffReader, DirectoriesLayoutsAndColourMaps) {
  for (const ReaderCase& c : kReaderCases) {
    SCOPED_TRACE(c.what);
    const TiffSpec shape = c.shape();
    ReadResult r = Read(BuildTiff(shape));
    ASSERT_EQ(r.status, c.status);
    if (c.status != ReadStatus::Ok) {
      EXPECT_FALSE(r.image);
      continue;
    }
    ExpectSoundImage(r);
    EXPECT_EQ(ImageKindOf(r.image), c.kind);
    ImageLock lock(r.image);
    EXPECT_EQ(lock.coloursUsed(), c.colours);
    // Forty bytes of bitmap header and four for each colour: 1064 for 256 colours, 80 for the
    // short map of 10, 40 for true colour.
    EXPECT_EQ(r.headerBytes, 40 + 4 * c.colours);
    const int w = r.width;
    const std::vector<std::uint8_t>& data = shape.strips[0];
    const int bits = lock.bitsPerPixel();
    const int rowBytes = (w * bits + 7) / 8;
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* row = data.data() + std::size_t(y) * rowBytes;
        if (bits == 24) {
          const auto bgr = ColourAt(r.image, x, y);
          ASSERT_EQ(bgr[2], row[3 * x]) << "red at " << x << "," << y;
          ASSERT_EQ(bgr[1], row[3 * x + 1]);
          ASSERT_EQ(bgr[0], row[3 * x + 2]);
          continue;
        }
        int v = bits == 8 ? row[x] : bits == 4 ? ((x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4)
                                               : (row[x / 8] >> (7 - (x & 7))) & 1;
        // Pattern(2, 0) is 10, one past the last entry of the 10-colour map, so index 0 is
        // expected there. Full maps have an entry for each value and are not affected.
        if (std::uint32_t(v) >= c.colours) v = 0;  // beyond a short map
        ASSERT_EQ(IndexAt(r.image, x, y), v) << "pixel " << x << "," << y;
      }
    // The image kind is the same for both photometric values, so only the case name tells which
    // colour comes first. Without the tag, black is expected first.
    const bool whiteFirst = c.kind == ImageKind::BlackWhite1 && std::string(c.what).find("WhiteIsZero") != std::string::npos;
    for (std::uint32_t i = 0; i < c.colours; ++i) {
      const std::uint8_t* e = lock.colour(static_cast<int>(i));
      int want[3];
      if (c.kind == ImageKind::BlackWhite1) {
        // With black first, entry 0 compares true with false and gives 0, and entry 1 compares
        // false with false and gives 255. With white first both turn round.
        want[0] = want[1] = want[2] = (i == 0) == whiteFirst ? 255 : 0;
      } else if (c.kind == ImageKind::Gray8 || std::string(c.what).find("gray") != std::string::npos) {
        // Sixteen steps must span the full range, and 15 x 17 = 255. At 8 bits the gray level is
        // the index itself.
        want[0] = want[1] = want[2] = static_cast<int>(i * (bits == 4 ? 17 : 1));
      } else {
        for (int k = 0; k < 3; ++k) want[k] = MapComponent(static_cast<int>(i), 2 - k);
      }
      ASSERT_EQ(e[0], want[0]) << "blue of entry " << i;
      ASSERT_EQ(e[1], want[1]) << "green of entry " << i;
      ASSERT_EQ(e[2], want[2]) << "red of entry " << i;
    }
  }
}

TEST_F(TiffReader, ResolutionInEitherUnit) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> x, y;  // rationals, empty: no tag
    int unit;                         // 0: no tag
    std::int32_t xPpm, yPpm;
  };
  // The expected values are pixels per metre, cut to whole numbers: 150 per inch is 5905.5 and
  // gives 5905. For 118 per centimetre 11811 is expected, not 11800, because 299.72 per inch
  // counts as 300. A fraction is first divided as integers, so 601/2 counts as 300 and 3/4 as 0.
  const Case cases[] = {
      {"centimetres, 118/1: 300 dpi", {118, 1}, {118, 1}, 3, 11811, 11811},
      {"inches, 300/1", {300, 1}, {150, 1}, 2, 11811, 5905},
      {"no unit: inches", {72, 1}, {72, 1}, 0, 2834, 2834},
      {"unit none", {300, 1}, {300, 1}, 1, 0, 0},
      {"fractions divide down", {601, 2}, {3, 4}, 2, 11811, 0},
      {"zero denominator", {300, 0}, {300, 1}, 2, 0, 11811},
      {"no resolution", {}, {}, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TiffSpec s = Picture(3, 2, 8, 1, 1);
    if (!c.x.empty()) s = With(s, {282, kTRational, c.x});
    if (!c.y.empty()) s = With(s, {283, kTRational, c.y});
    if (c.unit) s = With(s, {296, kTShort, {static_cast<std::uint32_t>(c.unit)}});
    ReadResult r = Read(BuildTiff(s));
    ASSERT_TRUE(r.ok());
    ImageLock lock(r.image);
    EXPECT_EQ(lock.xResolution(), c.xPpm);
    EXPECT_EQ(lock.yResolution(), c.yPpm);
  }
}

// Strips as files lay them out: several of RowsPerStrip rows, the last one short, with or
// without StripByteCounts, padded byte counts, uncompressed and LZW.
TEST_F(TiffReader, StripsFollowRowsPerStrip) {
  // Ten rows at three per strip give strips of 3, 3, 3 and 1 rows, or 99, 99, 99 and 33 bytes
  // before compression.
  const int w = 11, h = 10, rps = 3;
  const std::vector<std::uint8_t> rows = Rows(w, h, 24, Pattern);
  auto strips = [&](bool lzw) {
    std::vector<std::vector<std::uint8_t>> out;
    for (int y = 0; y < h; y += rps) {
      std::vector<std::uint8_t> part(rows.begin() + std::size_t(y) * w * 3,
                                     rows.begin() + std::size_t(std::min(y + rps, h)) * w * 3);
      // LzwStrip starts a new encoder on each call, so a strip can be decoded from its own offset
      // without the ones before it.
      out.push_back(lzw ? LzwStrip(part) : part);
    }
    return out;
  };
  struct Case {
    const char* what;
    bool lzw, counts;
    std::uint32_t padding;
  };
  const Case cases[] = {
      {"uncompressed with byte counts", false, true, 0},
      {"uncompressed without byte counts", false, false, 0},
      {"uncompressed, byte counts padded past the strip", false, true, 5},
      {"LZW with byte counts", true, true, 0},
      {"LZW without byte counts", true, false, 0},
      {"LZW, byte counts padded", true, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TiffSpec s;
    s.fields = PictureFields(w, h, 8, 3, c.lzw ? 5 : 1, 2, rps);
    s.strips = strips(c.lzw);
    s.addStripByteCounts = c.counts;
    // Only the stated counts grow; the strips stay packed end to end. A padded count therefore
    // reaches into the next strip, and for the last strip past the end of the file, and must still
    // be accepted.
    s.stripCountPadding = c.padding;
    ReadResult r = Read(BuildTiff(s));
    ASSERT_TRUE(r.ok());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto bgr = ColourAt(r.image, x, y);
        ASSERT_EQ(bgr[2], rows[(std::size_t(y) * w + x) * 3]) << x << "," << y;
        ASSERT_EQ(bgr[0], rows[(std::size_t(y) * w + x) * 3 + 2]) << x << "," << y;
      }
  }
}

// Horizontal differencing: the LZW file of the differences reads back as the plain one.
TEST_F(TiffReader, PredictorTwoTwinReadsAsItsUncompressedTwin) {
  for (int samples : {1, 3}) {
    SCOPED_TRACE(samples);
    const int w = 23, h = 9;
    const std::vector<std::uint8_t> rows = Rows(w, h, 8 * samples, Pattern);
    std::vector<std::uint8_t> diff = rows;
    const int rowBytes = w * samples;
    // Each sample loses the same colour of the pixel to its left, and the first pixel of a row
    // stays whole. Results wrap modulo 256: 10 after 250 is stored as 16, and 250 + 16 wraps back
    // to 10.
    for (int y = 0; y < h; ++y)
      for (int i = rowBytes - 1; i >= samples; --i)
        diff[std::size_t(y) * rowBytes + i] = static_cast<std::uint8_t>(rows[std::size_t(y) * rowBytes + i] - rows[std::size_t(y) * rowBytes + i - samples]);
    TiffSpec plain = Picture(w, h, 8, samples, samples == 3 ? 2 : 1);
    TiffSpec twin = With(With(plain, {259, kTShort, {5}}), {317, kTShort, {2}});
    twin.strips = {LzwStrip(diff)};
    ReadResult a = Read(BuildTiff(plain)), b = Read(BuildTiff(twin));
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(ColourDifference(a.image, b.image), "");
  }
}

TEST_F(TiffReader, DamagedLzwStripsKeepTheRowsBeforeTheDamage) {
  const int w = 10, h = 6;
  const std::vector<std::uint8_t> rows = Rows(w, h, 8, Pattern);
  std::vector<std::uint8_t> codes = LzwStrip(rows);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> strip;
  };
  // 9-bit codes, most significant bit first: clear, three literals, 500 (beyond the next
  // free code, 260), then literals that must not be taken.
  std::vector<std::uint8_t> garbled;
  {
    std::uint32_t bits = 0;
    int count = 0;
    // The first literal after a clear adds no table entry and the next two add 258 and 259, which
    // leaves 260 free. So small a table never needs codes wider than 9 bits.
    for (int code : {256, int(rows[0]), int(rows[1]), int(rows[2]), 500, 40, 50, 257}) {
      bits = (bits << 9) | static_cast<std::uint32_t>(code);
      count += 9;
      while (count >= 8) {
        count -= 8;
        garbled.push_back(static_cast<std::uint8_t>(bits >> count));
      }
    }
    // The eight codes fill 72 bits, exactly nine bytes, so count is 0 here and this adds one zero
    // byte after the end code.
    garbled.push_back(static_cast<std::uint8_t>(bits << (8 - count)));
  }
  const Case cases[] = {
      {"cut in half", std::vector<std::uint8_t>(codes.begin(), codes.begin() + codes.size() / 2)},
      {"codes beyond the table", garbled},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TiffSpec s = With(Picture(w, h, 8, 1, 1), {259, kTShort, {5}});
    s.strips = {c.strip};
    ReadResult r = Read(BuildTiff(s));
    // An uncompressed strip with rows missing is refused in the table of reader cases, but a short
    // or broken LZW strip must still yield an image.
    ASSERT_TRUE(r.ok());
    ExpectSoundImage(r);
    // A prefix of the picture is right, the rest is 0.
    std::size_t i = 0;
    while (i < rows.size() && IndexAt(r.image, int(i % w), int(i / w)) == rows[i]) ++i;
    for (std::size_t k = i; k < rows.size(); ++k) ASSERT_EQ(IndexAt(r.image, int(k % w), int(k / w)), 0) << k;
    // The garbled strip has three good literals before code 500, so three pixels are the least
    // that must survive. The empty strip delivers nothing, and pixel 0 matches it only because
    // Pattern(0, 0) is itself 0.
    if (!c.strip.empty()) {
      EXPECT_GE(i, 3u);
    }
  }
}

// The one camera maker's packed samples, against the conversion computed here.
TEST_F(TiffReader, RicohFilesAreConvertedFromPackedSamples) {
  for (int w : {1, 2, 5, 8}) {
    SCOPED_TRACE("width " + std::to_string(w));
    // Two pixels share a group of four bytes, and an odd width still takes a whole last group: 5
    // pixels need 3 groups, or 12 bytes a row.
    const int h = 3, groups = (w + 1) / 2;
    std::vector<std::uint8_t> packed;
    for (int y = 0; y < h; ++y)
      for (int g = 0; g < groups; ++g)
        for (int k = 0; k < 4; ++k) packed.push_back(static_cast<std::uint8_t>((g * 61 + y * 37 + k * 83) & 0xFF));
    TiffSpec s = Picture(w, h, 8, 3, 6);
    // The maker string decides, since the same photometric value 6 without it is refused. The
    // field is appended behind tag 277, so this directory is out of order and must read all the
    // same.
    s.fields.push_back({271, kTAscii, {}, "RICOH"});
    s.strips = {packed};
    ReadResult r = Read(BuildTiff(s));
    ASSERT_TRUE(r.ok());
    auto clamp = [](double v) { return std::min(255, std::max(0, static_cast<int>(v))); };
    // Adding 0.5 and cutting toward zero rounds positive products to the nearest whole number but
    // pulls negative ones up: 1.402 gives 1, while -1.402 gives 0. Ordinary rounding would give -1
    // there and shift the expected colour.
    auto product = [](double p) { return static_cast<int>(p + 0.5); };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* g = packed.data() + std::size_t(y) * groups * 4 + (x / 2) * 4;
        const int luma = (x & 1) ? g[1] : g[0];
        int cb = g[2], cr = g[3];
        // Even pixels average their chroma with the next group, odd ones keep their own. At the
        // first pixel 166 and 227 give 196, and 249 and 54 give 151. The last group has no
        // follower: g[6] would read the next row or run past the buffer.
        if (!(x & 1) && x / 2 + 1 < groups) {
          cb = (cb + g[6]) / 2;
          cr = (cr + g[7]) / 2;
        }
        const int c = cb - 128, d = cr - 128;
        const auto bgr = ColourAt(r.image, x, y);
        EXPECT_EQ(bgr[2], clamp(luma + product(1.402 * d))) << "red at " << x << "," << y;
        EXPECT_EQ(bgr[1], clamp(luma - product(0.34414 * c) - product(0.71414 * d))) << "green at " << x << "," << y;
        EXPECT_EQ(bgr[0], clamp(luma + product(1.772 * c))) << "blue at " << x << "," << y;
      }
  }
}

TEST_F(TiffReader, EscNoMemoryAndMissingFile) {
  const auto file = BuildTiff(Picture(8, 200, 8, 1, 1));
  platform.keys.escapeAfter = 5;
  ReadResult r = Read(file);
  EXPECT_EQ(r.status, ReadStatus::ReadFailed);
  // A read stopped by Esc shows no message, and the partly read image must be released, so no
  // block may stay live.
  EXPECT_TRUE(platform.messages.shown.empty());
  EXPECT_EQ(platform.blocks.live, 0);
  platform.keys.escapeAfter = 0;

  platform.blocks.failAt = 1;
  r = Read(file);
  EXPECT_EQ(r.status, ReadStatus::Unreadable);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, Text(2004));
  platform.blocks.failAt = 0;

  // A file that cannot be opened counts as ReadFailed, while bytes that are there but are no TIFF,
  // or are too few to tell, count as Unreadable.
  EXPECT_EQ(ReadThroughPath(TempPath("missing.tif"), &ReadTiff).status, ReadStatus::ReadFailed);
  EXPECT_EQ(Read({'B', 'M', 0, 0, 0, 0, 0, 0}).status, ReadStatus::Unreadable) << "not II or MM";
  EXPECT_EQ(Read({'I', 'I'}).status, ReadStatus::Unreadable);
}

TEST_F(TiffReader, EveryTruncationAndNoiseIsRefusedOrSound) {
  Image picture = KindPicture(ImageKind::Indexed16, 19, 13, 2);
  for (bool lzw : {false, true}) {
    int result = 0;
    const auto file = WrittenBytes([&](FileStream& f) { return WriteTiffTo(picture, f, lzw); }, &result);
    ASSERT_EQ(result, kWriteOk);
    ExpectTruncationsSafe(file, &ReadTiffBytes);
  }
  TiffSpec big = Palette(9, 7, 8, true, 256);
  ExpectTruncationsSafe(BuildTiff(big), &ReadTiffBytes);

  // The field says LZW but the strip still holds plain samples, so the decoder is fed 768 bytes
  // that no encoder wrote.
  const auto file = BuildTiff(With(Picture(16, 16, 8, 3, 2), {259, kTShort, {5}}));
  // Noise in the width or height can ask for a huge image. The limit of 4 MiB is an object on the
  // stack and so covers the whole loop.
  BlockLimit limit(std::size_t(4) << 20);
  std::mt19937 rng(3);
  for (int i = 0; i < 500; ++i) {
    std::vector<std::uint8_t> noise = file;
    for (int k = 0; k < 6; ++k) noise[rng() % noise.size()] = static_cast<std::uint8_t>(rng());
    ReadResult r = Read(noise);
    if (r.ok()) ExpectSoundImage(r);
    // An ASSERT inside a helper returns only from that helper, so the loop has to look here to
    // stop at the first bad case.
    ASSERT_FALSE(HasFatalFailure()) << "noise case " << i;
  }
}

// --- LZW --------------------------------------------------------------------------------

TEST(TiffLzw, CodesWidenOneEntryEarlyAndClearAfter4093) {
  std::vector<std::uint8_t> noise(200000);
  std::mt19937 rng(6);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  const std::vector<std::uint8_t> codes = LzwStrip(noise);
  // Walk the codes as a decoder counts its table.
  std::size_t pos = 0;
  std::uint32_t bits = 0;
  int count = 0, width = 9, free = 258, clears = 0;
  bool first = true, ended = false;
  std::vector<int> freeAtClear;
  while (!ended) {
    while (count < width) {
      ASSERT_LT(pos, codes.size()) << "ran out before the end code";
      bits = (bits << 8) | codes[pos++];
      count += 8;
    }
    count -= width;
    const int code = static_cast<int>((bits >> count) & ((1u << width) - 1));
    if (code == 257) {
      ended = true;
    } else if (code == 256) {
      // The clear that opens the stream has no table before it, so its count is not recorded.
      if (clears++) freeAtClear.push_back(free);
      width = 9;
      free = 258;
      first = true;
    } else if (first) {
      // The first code after a clear has no predecessor to be joined with, so it adds no entry.
      first = false;
    } else {
      // A code equal to free is legal: it names the entry that this same code completes.
      ASSERT_LE(code, free);
      ++free;
      // The width grows when free reaches 511, 1023 and 2047, one entry before the codes would
      // need it, and stays at 12 bits from then on.
      if (free >= (1 << width) - 1 && width < 12) ++width;
    }
  }
  // One table takes 4093 - 258 = 3835 entries, so 200000 bytes that hardly compress need about
  // fifty tables.
  EXPECT_GT(freeAtClear.size(), 20u);
  for (int f : freeAtClear) ASSERT_EQ(f, 4093);
  // The second end code completes the last byte and nothing follows it.
  EXPECT_LE(codes.size() - pos, 2u);

  TiffLzwDecoder decoder(codes.data(), codes.size());
  // There is room for ten bytes more than expected, so the decoder has to stop at the end code and
  // report the true length.
  std::vector<std::uint8_t> out(noise.size() + 10);
  EXPECT_EQ(decoder.read(out.data(), out.size()), noise.size());
  out.resize(noise.size());
  EXPECT_EQ(out, noise);
}

// --- Writing ----------------------------------------------------------------------------

class TiffWriter : public ::testing::Test {
 protected:
  PlatformFixture platform;
};

TEST_F(TiffWriter, TrueColourLayout) {
  Image image = KindPicture(ImageKind::Rgb24, 5, 3, 1);
  int result = 0;
  const auto f = WrittenBytes([&](FileStream& s) { return WriteTiffTo(image, s, false); }, &result);
  ASSERT_EQ(result, kWriteOk);
  // The head adds up from 8 bytes of header, 2 + 16 x 12 + 4 of directory, two resolutions of 8,
  // 16 bytes of text and 6 of sample depths: 244. Rows are packed without padding, 15 bytes each.
  ASSERT_EQ(f.size(), 244u + 5 * 3 * 3);
  const std::vector<TiffEntry> d = ReadIntelDirectory(f);
  ASSERT_EQ(d.size(), 16u);
  // Tag 263 comes last, out of order and with count 0. It fills the slot that indexed pictures use
  // for tag 320, so the directory keeps 16 entries and the offsets behind it do not move.
  const std::uint16_t order[16] = {256, 257, 258, 259, 262, 269, 273, 277, 278, 279, 282, 283, 284, 296, 317, 263};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(d[i].tag, order[i]) << "entry " << i;
  struct Want {
    std::uint16_t tag, type;
    std::uint32_t count, value;
  };
  const Want want[] = {
      {256, 3, 1, 5},   {257, 3, 1, 3},   {258, 3, 3, 238},  {259, 3, 1, 1},   {262, 3, 1, 2},
      {269, 2, 16, 222}, {273, 4, 1, 244}, {277, 3, 1, 3},    {278, 4, 1, 3},   {279, 4, 1, 45},
      {282, 5, 1, 206}, {283, 5, 1, 214}, {284, 3, 1, 1},    {296, 3, 1, 2},   {317, 3, 1, 1},
      {263, 4, 0, 255},
  };
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(d[i].type, want[i].type) << "tag " << want[i].tag;
    EXPECT_EQ(d[i].count, want[i].count) << "tag " << want[i].tag;
    EXPECT_EQ(d[i].value, want[i].value) << "tag " << want[i].tag;
  }
  EXPECT_EQ(Get32(&f[202]), 0u) << "no next directory";
  EXPECT_EQ(Get32(&f[206]), 300u);
  EXPECT_EQ(Get32(&f[210]), 1u);
  EXPECT_EQ(Get32(&f[214]), 300u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[222]), 12), "Quillora 2.0");
  for (int i = 234; i < 238; ++i) EXPECT_EQ(f[i], 0);
  EXPECT_EQ(Get16(&f[238]), 8);
  EXPECT_EQ(Get16(&f[242]), 8);
  // Pixel data from the top, red first.
  ImageLock lock(image);
  EXPECT_EQ(f[244], lock.rowFromTop(0)[2]);
  EXPECT_EQ(f[246], lock.rowFromTop(0)[0]);
}

TEST_F(TiffWriter, IndexedLayoutsCarryAFullColorMap) {
  struct Case {
    ImageKind kind;
    int colours;            // in the Image
    std::uint32_t entries;  // in the ColorMap
    std::uint32_t pixels;   // where the pixel data start
    std::uint16_t photometric;
  };
  // One depth value fits in its entry, so the data behind the directory end at 238, not 244. A map
  // adds three 2-byte values per colour: 96 bytes for 16 colours, giving 334, and 1536 for 256.
  const Case cases[] = {
      {ImageKind::Indexed16, 16, 16, 334, 3},
      {ImageKind::Indexed256, 256, 256, 238 + 1536, 3},
      {ImageKind::Indexed256, 5, 256, 238 + 1536, 3},
      {ImageKind::Gray8, 256, 0, 238, 1},
      {ImageKind::BlackWhite1, 2, 0, 238, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " with " + std::to_string(c.colours));
    Image image = KindPicture(c.kind, 9, 4, 2);
    if (c.colours == 5) {
      image = Image::Create(9, 4, 8, 5);
      ImageLock lock(image);
      for (int i = 0; i < 5; ++i) lock.colour(i)[2] = static_cast<std::uint8_t>(50 + i);
    }
    int result = 0;
    const auto f = WrittenBytes([&](FileStream& s) { return WriteTiffTo(image, s, false); }, &result);
    ASSERT_EQ(result, kWriteOk);
    const std::vector<TiffEntry> d = ReadIntelDirectory(f);
    ASSERT_EQ(d.size(), 16u);
    EXPECT_EQ(FindEntry(d, 262)->value, c.photometric);
    EXPECT_EQ(FindEntry(d, 273)->value, c.pixels);
    EXPECT_EQ(d[15].tag, c.entries ? 320 : 263);
    if (c.entries) {
      EXPECT_EQ(d[15].count, 3 * c.entries);
      EXPECT_EQ(d[15].value, 238u);
      ImageLock lock(image);
      for (std::uint32_t i = 0; i < c.entries; ++i) {
        // Entries beyond the image's own palette must be written as 0. The planes follow one
        // another: with 16 entries red starts at 238, green at 270 and blue at 302.
        const bool present = i < lock.coloursUsed();
        ASSERT_EQ(Get16(&f[238 + 2 * i]), present ? lock.colour(int(i))[2] * 256 : 0) << "red " << i;
        ASSERT_EQ(Get16(&f[238 + 2 * (c.entries + i)]), present ? lock.colour(int(i))[1] * 256 : 0) << "green " << i;
        ASSERT_EQ(Get16(&f[238 + 2 * (2 * c.entries + i)]), present ? lock.colour(int(i))[0] * 256 : 0) << "blue " << i;
      }
    }
    ReadResult back = ReadTiffBytes(f.data(), f.size());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(ColourDifference(back.image, image), "");
  }
}

TEST_F(TiffWriter, RoundTripsOfEveryKindWithAndWithoutLzw) {
  for (const KindCase& k : kAllKinds)
    for (bool lzw : {false, true})
      for (const auto& size : {std::pair<int, int>{1, 1}, {37, 23}, {640, 3}}) {
        SCOPED_TRACE(std::string(k.name) + (lzw ? " LZW " : " plain ") + std::to_string(size.first));
        Image image = KindPicture(k.kind, size.first, size.second, 4);
        int result = 0;
        const auto f = WrittenBytes([&](FileStream& s) { return WriteTiffTo(image, s, lzw); }, &result);
        ASSERT_EQ(result, kWriteOk);
        const std::vector<TiffEntry> d = ReadIntelDirectory(f);
        EXPECT_EQ(FindEntry(d, 259)->value, lzw ? 5u : 1u);
        EXPECT_EQ(FindEntry(d, 273)->value + FindEntry(d, 279)->value, f.size()) << "the strip ends the file";
        ReadResult back = ReadTiffBytes(f.data(), f.size());
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(ImageKindOf(back.image), k.kind);
        EXPECT_EQ(ColourDifference(back.image, image), "");
        ImageLock a(image), b(back.image);
        EXPECT_EQ(b.xResolution(), a.xResolution());
      }
}

TEST_F(TiffWriter, FailuresAndEsc) {
  Image image = KindPicture(ImageKind::Rgb24, 50, 40, 3);
  EXPECT_EQ(WriteTiff(Image(), TempPath("none.tif").c_str(), false), kWriteAborted);
  EXPECT_EQ(WriteTiff(image, (TempPath("no-such-folder") + "/x.tif").c_str(), false), kTiffNotCreated);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, Text(2329));
  for (bool lzw : {false, true}) {
    int ok = 0;
    const std::size_t size = WrittenBytes([&](FileStream& s) { return WriteTiffTo(image, s, lzw); }, &ok).size();
    // The limits fall in the file header (5), in the sample depths (240), in the pixel data (1000)
    // and on the last byte. That last one differs with compression, so the size is measured anew
    // for each setting.
    for (std::size_t limit : {std::size_t(5), std::size_t(240), std::size_t(1000), size - 1}) {
      MemoryFile full;
      full.setWriteLimit(limit);
      EXPECT_EQ(WriteTiffTo(image, full, lzw), kWriteFailed) << "full after " << limit;
    }
    platform.keys.escapeAfter = 3;
    // The writes above may have polled the keys already, so the counter goes back to 0 for
    // escapeAfter to count from this write.
    platform.keys.polls = 0;
    MemoryFile file;
    EXPECT_EQ(WriteTiffTo(image, file, lzw), kWriteAborted);
    platform.keys.escapeAfter = 0;
  }
  const std::string path = TempPath("path.tif");
  ASSERT_EQ(WriteTiff(image, path.c_str(), true), kWriteOk);
  ReadResult back = ReadThroughPath(path, &ReadTiff);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(ColourDifference(back.image, image), "");
  RemoveFile(path.c_str());
}

}  // namespace
}  // namespace quill::test
