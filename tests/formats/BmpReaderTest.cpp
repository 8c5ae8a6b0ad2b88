// The BMP reader on small files built in the test: header and colour-table rules, the
// run-length decoder, the 16- and 32-bit and top-down conversions, and the results for
// damaged files, missing memory and Esc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "formats/Bmp.h"
#include "formats/BmpTestSupport.h"
#include "shell/ProcessState.h"

namespace quill::test {
namespace {

const char* StatusName(ReadStatus s) {
  switch (s) {
    case ReadStatus::Ok: return "Ok";
    case ReadStatus::NotThisFormat: return "NotThisFormat";
    case ReadStatus::ReadFailed: return "ReadFailed";
    case ReadStatus::Unreadable: return "Unreadable";
  }
  return "?";
}

class BmpReader : public ::testing::Test {
 protected:
  ReadResult Read(const std::vector<std::uint8_t>& bytes) {
    return ReadBmpBytes(bytes.data(), bytes.size());
  }
  void ExpectNoLeak() { EXPECT_EQ(platform.blocks.live, 0) << "blocks left allocated"; }
  PlatformFixture platform;
};

// A 4 x 2 8-bit file with a 4-entry table, the pixels 0 1 2 3 / 3 2 1 0 (top row first).
BmpSpec SmallIndexed() {
  BmpSpec s;
  s.palette = TestPalette(4);
  s.coloursUsed = 4;
  s.pixels = PackRows({{0, 1, 2, 3}, {3, 2, 1, 0}}, 8);
  return s;
}

// --- Results by header ---------------------------------------------------------------

struct StatusCase {
  const char* name;
  void (*edit)(BmpSpec&);
  ReadStatus expected;
};

const StatusCase kStatusCases[] = {
    // OS/2 2.x headers are not among the sizes taken.
    {"header size 64", [](BmpSpec& s) { s.headerSize = 64; }, ReadStatus::Unreadable},
    {"header size 16", [](BmpSpec& s) { s.headerSize = 16; }, ReadStatus::Unreadable},
    {"header size 0", [](BmpSpec& s) { s.headerSize = 0; }, ReadStatus::Unreadable},
    {"header size 41", [](BmpSpec& s) { s.headerSize = 41; }, ReadStatus::Unreadable},
    // Bit fields are only for 16 and 32 bits; on an 8-bit file they stay unreadable.
    {"compression 3 on 8 bits", [](BmpSpec& s) { s.compression = 3; }, ReadStatus::Unreadable},
    {"compression 3 on 24 bits",
     [](BmpSpec& s) {
       s.bits = 24; s.palette.clear(); s.coloursUsed = 0;
       s.compression = 3; s.pixels.assign(RowStride(24, 4) * 2, 0);
     },
     ReadStatus::Unreadable},
    {"compression 4 (JPEG)", [](BmpSpec& s) { s.compression = 4; }, ReadStatus::Unreadable},
    {"compression 6 (alpha bit fields)", [](BmpSpec& s) { s.compression = 6; }, ReadStatus::Unreadable},
    // Each run-length code belongs to one depth.
    {"RLE8 on 4 bits", [](BmpSpec& s) { s.bits = 4; s.compression = 1; }, ReadStatus::Unreadable},
    {"RLE4 on 8 bits", [](BmpSpec& s) { s.compression = 2; }, ReadStatus::Unreadable},
    {"RLE8 top-down", [](BmpSpec& s) { s.compression = 1; s.height = -2; }, ReadStatus::Unreadable},
    {"2 bits per pixel", [](BmpSpec& s) { s.bits = 2; }, ReadStatus::Unreadable},
    {"0 bits per pixel", [](BmpSpec& s) { s.bits = 0; }, ReadStatus::Unreadable},
    {"64 bits per pixel", [](BmpSpec& s) { s.bits = 64; }, ReadStatus::Unreadable},
    {"16 bits in an OS/2 header",
     [](BmpSpec& s) { s.headerSize = 12; s.bits = 16; s.palette.clear(); }, ReadStatus::Unreadable},
    {"width 0", [](BmpSpec& s) { s.width = 0; }, ReadStatus::Unreadable},
    {"negative width", [](BmpSpec& s) { s.width = -4; }, ReadStatus::Unreadable},
    {"height 0", [](BmpSpec& s) { s.height = 0; }, ReadStatus::Unreadable},
    {"OS/2 width 0", [](BmpSpec& s) { s.headerSize = 12; s.width = 0; s.palette = TestPalette(256); },
     ReadStatus::Unreadable},
    // Sizes whose rows would not fit the image limit are refused before any allocation.
    {"huge width and height", [](BmpSpec& s) { s.width = 0x7FFFFFFF; s.height = 0x7FFFFFFF; },
     ReadStatus::Unreadable},
    {"most negative height", [](BmpSpec& s) { s.height = INT32_MIN; }, ReadStatus::Unreadable},
    {"non-contiguous mask",
     [](BmpSpec& s) {
       s.bits = 16; s.palette.clear(); s.coloursUsed = 0; s.compression = 3;
       s.masksBehindHeader = true; s.masks = {0xF00F, 0x0FF0, 0};
       s.pixels.assign(RowStride(16, 4) * 2, 0);
     },
     ReadStatus::Unreadable},
    // The rows are shorter than the header says.
    {"last pixel byte missing", [](BmpSpec& s) { s.pixels.pop_back(); }, ReadStatus::ReadFailed},
    {"pixel offset beyond the file", [](BmpSpec& s) { s.gapBeforePixels = 100; s.pixels.clear(); },
     ReadStatus::ReadFailed},
    // Fields the reader ignores or mends.
    {"planes 0", [](BmpSpec& s) { s.planes = 0; }, ReadStatus::Ok},
    {"colours important beyond the table", [](BmpSpec& s) { s.coloursImportant = 999; }, ReadStatus::Ok},
};

TEST_F(BmpReader, ResultByHeader) {
  for (const StatusCase& c : kStatusCases) {
    SCOPED_TRACE(c.name);
    BmpSpec shape = SmallIndexed();
    c.edit(shape);
    const int allocationsBefore = platform.blocks.allocations;
    ReadResult r = Read(BuildBmp(shape));
    EXPECT_EQ(r.status, c.expected) << "got " << StatusName(r.status);
    EXPECT_EQ(bool(r.image), c.expected == ReadStatus::Ok);
    if (c.expected == ReadStatus::Ok) {
      EXPECT_EQ(HeaderField32(r.image, bih::kPlanes) & 0xFFFF, 1u);
      EXPECT_LE(HeaderField32(r.image, bih::kColoursImportant), 4u);
    }
    if (c.expected != ReadStatus::Ok && std::strncmp(c.name, "huge", 4) == 0) {
      EXPECT_EQ(platform.blocks.allocations, allocationsBefore) << "allocated for a refused size";
    }
    EXPECT_TRUE(platform.messages.shown.empty()) << platform.messages.shown[0].text;
  }
  ExpectNoLeak();
}

TEST_F(BmpReader, NotBmSignatureIsNotThisFormatWithoutMessage) {
  for (const char* start : {"XM", "MB", "bm", "\x42\x00"}) {
    std::vector<std::uint8_t> bytes = BuildBmp(SmallIndexed());
    bytes[0] = static_cast<std::uint8_t>(start[0]);
    bytes[1] = static_cast<std::uint8_t>(start[1]);
    EXPECT_EQ(Read(bytes).status, ReadStatus::NotThisFormat) << start;
  }
  EXPECT_TRUE(platform.messages.shown.empty());
}

// --- Colour tables ---------------------------------------------------------------------

struct TableCase {
  const char* name;
  std::uint32_t headerSize;
  std::uint16_t bits;
  std::uint32_t coloursUsed;  // field in the file
  int entriesInFile;          // entries actually written before the pixels
  std::uint32_t colours;      // expected table size of the Image
  std::uint32_t headerBytes;  // expected HeaderBytes
};

const TableCase kTableCases[] = {
    // The OS/2 header has no colours-used field: the full table, reserved bytes 0.
    {"OS/2 8 bits", 12, 8, 0, 256, 256, 1064},
    {"OS/2 4 bits", 12, 4, 0, 16, 16, 104},
    {"OS/2 1 bit", 12, 1, 0, 2, 2, 48},
    // An OS/2 table cut short by the pixel offset: the missing entries stay 0.
    {"OS/2 8 bits, 16 entries before the pixels", 12, 8, 0, 16, 256, 1064},
    // Colours-used larger than the depth allows is ignored; a smaller one is the table.
    {"colours used 300", 40, 8, 300, 300, 256, 1064},
    {"colours used 20", 40, 8, 20, 20, 20, 120},
    {"colours used 0", 40, 8, 0, 256, 256, 1064},
    {"4 bits, colours used 0", 40, 4, 0, 16, 16, 104},
    {"4 bits, colours used 12", 40, 4, 12, 12, 12, 88},
    {"1 bit", 40, 1, 0, 2, 2, 48},
    {"124-byte header, colours used 20", 124, 8, 20, 20, 20, 120},
    {"108-byte header, 4 bits", 108, 4, 0, 16, 16, 104},
};

TEST_F(BmpReader, ColourTable) {
  for (const TableCase& c : kTableCases) {
    SCOPED_TRACE(c.name);
    const int usable = std::min<int>(c.entriesInFile, c.colours);
    std::vector<std::vector<std::uint8_t>> rows(3, std::vector<std::uint8_t>(5));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) rows[y][x] = static_cast<std::uint8_t>((x * 7 + y * 3) % usable);
    BmpSpec s;
    s.headerSize = c.headerSize;
    s.width = 5;
    s.height = 3;
    s.bits = c.bits;
    s.coloursUsed = c.coloursUsed;
    s.palette = TestPalette(c.entriesInFile);
    if (c.headerSize == 12)
      for (auto& e : s.palette) e[3] = 0x77;  // not written: 3-byte entries
    else
      for (auto& e : s.palette) e[3] = 0;
    s.pixels = PackRows(rows, c.bits);
    ReadResult r = Read(BuildBmp(s));
    ASSERT_EQ(r.status, ReadStatus::Ok) << StatusName(r.status);
    EXPECT_EQ(r.headerBytes, c.headerBytes);
    EXPECT_EQ(r.width, 5);
    EXPECT_EQ(r.height, 3);
    ImageLock lock(r.image);
    EXPECT_EQ(lock.coloursUsed(), c.colours);
    EXPECT_EQ(lock.headerBytes(), c.headerBytes);
    EXPECT_EQ(Get32(lock.header() + bih::kSize), 40u);
    for (std::uint32_t i = 0; i < c.colours; ++i) {
      const std::uint8_t* e = lock.colour(static_cast<int>(i));
      const bool present = static_cast<int>(i) < c.entriesInFile;
      const auto want = present ? TestPalette(c.entriesInFile)[i] : std::array<std::uint8_t, 4>{0, 0, 0, 0};
      ASSERT_EQ(std::vector<std::uint8_t>(e, e + 4), std::vector<std::uint8_t>(want.begin(), want.end()))
          << "entry " << i;
    }
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) ASSERT_EQ(IndexAt(r.image, x, y), rows[y][x]) << x << "," << y;
  }
  ExpectNoLeak();
}

// Decoder policy: indices beyond a shortened table show entry 0 instead of reading past
// the table.
TEST_F(BmpReader, IndicesBeyondTheTableBecomeZero) {
  struct Case { std::uint16_t bits; std::uint32_t colours; std::vector<std::uint8_t> row, expected; };
  const Case cases[] = {
      {8, 4, {0, 3, 4, 255, 2}, {0, 3, 0, 0, 2}},
      {4, 3, {1, 2, 3, 15, 0}, {1, 2, 0, 0, 0}},
      {1, 1, {1, 0, 1, 1, 0}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    BmpSpec s;
    s.width = 5;
    s.height = 1;
    s.bits = c.bits;
    s.coloursUsed = c.colours;
    s.palette = TestPalette(static_cast<int>(c.colours));
    s.pixels = PackRows({c.row}, c.bits);
    ReadResult r = Read(BuildBmp(s));
    ASSERT_TRUE(r.ok());
    for (int x = 0; x < 5; ++x) EXPECT_EQ(IndexAt(r.image, x, 0), c.expected[x]) << x;
  }
}

// --- Image bytes and pixel offsets ------------------------------------------------------

TEST_F(BmpReader, ImageBytesFieldIsNotTrusted) {
  const std::uint32_t fields[] = {0, 1, 15, 16, 17, 0xFFFFFFF0u};
  for (std::uint32_t field : fields) {
    SCOPED_TRACE(field);
    BmpSpec s = SmallIndexed();
    s.imageBytesField = field;
    ReadResult r = Read(BuildBmp(s));
    ASSERT_TRUE(r.ok()) << StatusName(r.status);
    EXPECT_EQ(HeaderField32(r.image, bih::kImageBytes), RowStride(8, 4) * 2);
    EXPECT_EQ(IndexAt(r.image, 3, 0), 3);
    EXPECT_EQ(IndexAt(r.image, 0, 1), 3);
  }
}

TEST_F(BmpReader, PixelsAreReadFromTheOffset) {
  struct Case { const char* name; std::uint32_t compression; std::uint32_t gap; bool zeroOffset; };
  const Case cases[] = {
      {"no gap", 0, 0, false},      {"gap of 1", 0, 1, false},     {"gap of 37", 0, 37, false},
      {"offset 0", 0, 0, true},     {"RLE8, gap of 3", 1, 3, false}, {"RLE8, gap of 1000", 1, 1000, false},
      {"RLE8, offset 0", 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpSpec s = SmallIndexed();
    s.compression = c.compression;
    s.gapBeforePixels = c.gap;
    s.zeroPixelOffset = c.zeroOffset;
    if (c.compression == 1)  // the same picture as run-length codes, bottom row first
      s.pixels = {0, 4, 3, 2, 1, 0, 0, 0, 0, 4, 0, 1, 2, 3, 0, 1};
    ReadResult r = Read(BuildBmp(s));
    ASSERT_TRUE(r.ok()) << StatusName(r.status);
    const std::uint8_t want[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(IndexAt(r.image, x, y), want[y][x]) << x << "," << y;
  }
}

// --- Run-length decoding ----------------------------------------------------------------

struct RleCase {
  const char* name;
  std::uint16_t bits;
  int width, height;
  std::vector<std::uint8_t> codes;
  std::vector<std::vector<std::uint8_t>> expected;  // top row first
};

const RleCase kRleCases[] = {
    // End of line in mid-row: the rest of that row stays 0, decoding goes on above.
    {"RLE8 end of line mid-row", 8, 6, 3,
     {2, 5, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 6, 9, 0, 1},
     {{9, 9, 9, 9, 9, 9}, {1, 2, 3, 0, 0, 0}, {5, 5, 0, 0, 0, 0}}},
    // Delta: dx right and dy rows up; the pixels passed over keep index 0.
    {"RLE8 delta", 8, 4, 3,
     {1, 7, 0, 2, 2, 1, 1, 8, 0, 0, 4, 6, 0, 1},
     {{6, 6, 6, 6}, {0, 0, 0, 8}, {7, 0, 0, 0}}},
    // A run longer than the row is cut at the row's end; it does not wrap.
    {"RLE8 run past the row", 8, 3, 2,
     {10, 4, 0, 0, 1, 5, 0, 1},
     {{5, 0, 0}, {4, 4, 4}}},
    // An absolute copy past the row drops its tail but keeps its padding in step.
    {"RLE8 absolute past the row", 8, 2, 2,
     {0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 1, 9, 0, 1},
     {{9, 0}, {1, 2}}},
    // No end-of-bitmap code: decoding stops with the data; the rest stays 0.
    {"RLE8 data ends early", 8, 3, 2, {3, 1}, {{0, 0, 0}, {1, 1, 1}}},
    // A delta above the top row ends the picture.
    {"RLE8 delta past the top", 8, 2, 2, {0, 2, 0, 9, 2, 1}, {{0, 0}, {0, 0}}},
    // A run of odd length leaves the next code starting on a low nibble; the absolute
    // copy continues there with the high nibble of its first byte.
    {"RLE4 nibble phase", 4, 8, 1,
     {3, 0x12, 0, 4, 0x34, 0x56, 0, 1},
     {{1, 2, 1, 3, 4, 5, 6, 0}}},
    // Absolute copies: 3 pixels take 2 bytes (no pad), 5 pixels 3 bytes and a pad byte.
    {"RLE4 absolute padding", 4, 8, 2,
     {0, 3, 0xAB, 0xC0, 0, 0, 0, 5, 0x12, 0x34, 0x50, 0x00, 2, 0x77, 0, 1},
     {{1, 2, 3, 4, 5, 7, 7, 0}, {10, 11, 12, 0, 0, 0, 0, 0}}},
    // A run that starts on a low nibble still begins with the value's high nibble.
    {"RLE4 run after odd run", 4, 6, 1, {1, 0xF0, 4, 0x9A, 0, 1}, {{15, 9, 10, 9, 10, 0}}},
    {"RLE4 delta", 4, 4, 2, {0, 2, 1, 1, 2, 0x5E, 0, 1}, {{0, 5, 14, 0}, {0, 0, 0, 0}}},
};

TEST_F(BmpReader, RunLengthCodes) {
  for (const RleCase& c : kRleCases) {
    SCOPED_TRACE(c.name);
    BmpSpec s;
    s.width = c.width;
    s.height = c.height;
    s.bits = c.bits;
    s.compression = c.bits == 8 ? 1 : 2;
    s.palette = TestPalette(c.bits == 8 ? 256 : 16);
    s.pixels = c.codes;
    ReadResult r = Read(BuildBmp(s));
    ASSERT_TRUE(r.ok()) << StatusName(r.status);
    ImageLock lock(r.image);
    EXPECT_EQ(Get32(lock.header() + bih::kCompression), 0u);
    EXPECT_EQ(Get32(lock.header() + bih::kImageBytes), RowStride(c.bits, c.width) * c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        EXPECT_EQ(IndexAt(r.image, x, y), c.expected[y][x]) << "x " << x << " row " << y;
    // The padding of every row stays 0.
    for (int y = 0; y < c.height; ++y) {
      const std::uint8_t* row = lock.rowFromTop(y);
      const std::uint32_t used = (c.width * c.bits + 7) / 8;
      for (std::uint32_t i = used; i < lock.stride(); ++i) EXPECT_EQ(row[i], 0) << "padding " << i;
      if (c.bits == 4 && (c.width & 1)) {
        EXPECT_EQ(row[c.width / 2] & 0x0F, 0);
      }
    }
  }
}

// Pictures whose codes run well over several input pieces, shifted by a few bytes so
// that the piece boundaries fall inside runs, absolute copies and escape codes.
TEST_F(BmpReader, RunLengthStateCrossesPieces) {
  for (std::uint16_t bits : {8, 4}) {
    for (std::uint32_t shift = 0; shift < 4; ++shift) {
      SCOPED_TRACE(testing::Message() << bits << " bits, shift " << shift);
      RlePicture pic = MakeRlePicture(401, 400, bits, 1234 + shift);
      ASSERT_GT(pic.encoded.size(), 2u * 20480);
      BmpSpec s;
      s.width = 401;
      s.height = 400;
      s.bits = bits;
      s.compression = bits == 8 ? 1 : 2;
      s.palette = TestPalette(bits == 8 ? 256 : 16);
      s.gapBeforePixels = shift;
      s.pixels = pic.encoded;
      ReadResult r = Read(BuildBmp(s));
      ASSERT_TRUE(r.ok());
      int wrong = 0;
      for (int y = 0; y < 400 && wrong < 5; ++y)
        for (int x = 0; x < 401 && wrong < 5; ++x)
          if (IndexAt(r.image, x, y) != pic.rows[y][x]) {
            ++wrong;
            ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(IndexAt(r.image, x, y))
                          << " instead of " << int(pic.rows[y][x]);
          }
    }
  }
}

// --- 16, 24 and 32 bits, later headers, top-down rows ------------------------------------

// Widening of a channel value of n bits to 8 by repeating its bits.
std::uint8_t Widened(std::uint32_t v, int bits) {
  std::uint32_t out = 0;
  for (int s = 8 - bits; s > -bits; s -= bits) out |= s >= 0 ? v << s : v >> -s;
  return static_cast<std::uint8_t>(out);
}

struct DirectCase {
  const char* name;
  std::uint32_t headerSize;
  std::uint16_t bits;
  std::uint32_t compression;
  std::array<std::uint32_t, 3> masks;  // red, green, blue as the pixels are packed
  bool masksBehindHeader;
  bool topDown;
  std::uint32_t coloursUsed;  // a table for palette displays, which the reader skips
};

const DirectCase kDirectCases[] = {
    {"16 bits 5-5-5", 40, 16, 0, {0x7C00, 0x03E0, 0x001F}, false, false, 0},
    {"16 bits 5-6-5 bit fields", 40, 16, 3, {0xF800, 0x07E0, 0x001F}, true, false, 0},
    {"16 bits 5-6-5, 56-byte header", 56, 16, 3, {0xF800, 0x07E0, 0x001F}, false, false, 0},
    {"16 bits 4-4-4", 108, 16, 3, {0x0F00, 0x00F0, 0x000F}, false, false, 0},
    {"16 bits 2-3-1", 124, 16, 3, {0x0030, 0x000E, 0x0001}, false, false, 0},
    {"16 bits top-down", 40, 16, 0, {0x7C00, 0x03E0, 0x001F}, false, true, 0},
    {"16 bits with a 16-entry table", 40, 16, 0, {0x7C00, 0x03E0, 0x001F}, false, false, 16},
    {"32 bits", 40, 32, 0, {0xFF0000, 0x00FF00, 0x0000FF}, false, false, 0},
    {"32 bits x-b-g-r bit fields", 108, 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, false, false, 0},
    {"32 bits bit fields, 52-byte header", 52, 32, 3, {0xFF000000, 0x00FF0000, 0x0000FF00}, false, false, 0},
    {"32 bits 10-10-10", 124, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, false, false, 0},
    {"32 bits top-down", 124, 32, 0, {0xFF0000, 0x00FF00, 0x0000FF}, false, true, 0},
    {"24 bits", 40, 24, 0, {0xFF0000, 0x00FF00, 0x0000FF}, false, false, 0},
    {"24 bits top-down", 40, 24, 0, {0xFF0000, 0x00FF00, 0x0000FF}, false, true, 0},
    {"24 bits, 108-byte header", 108, 24, 0, {0xFF0000, 0x00FF00, 0x0000FF}, false, false, 0},
    {"24 bits with a 20-entry table", 40, 24, 0, {0xFF0000, 0x00FF00, 0x0000FF}, false, false, 20},
};

int MaskShift(std::uint32_t m) {
  int s = 0;
  while (m && !((m >> s) & 1)) ++s;
  return s;
}
int MaskWidth(std::uint32_t m) {
  int w = 0;
  for (std::uint32_t v = m >> MaskShift(m); v & 1; v >>= 1) ++w;
  return w;
}

TEST_F(BmpReader, DirectColourFilesBecome24BitBottomUp) {
  const int width = 7, height = 5;
  for (const DirectCase& c : kDirectCases) {
    SCOPED_TRACE(c.name);
    // Level of channel k at (x, y from the top), within the channel's width.
    auto level = [&](int k, int x, int y) {
      const std::uint32_t top = (1u << MaskWidth(c.masks[k])) - 1;
      return static_cast<std::uint32_t>(x * 37 + y * 91 + k * 53) % (top + 1);
    };
    const int bytesPerPixel = c.bits / 8;
    const std::uint32_t stride = RowStride(c.bits, width);
    std::vector<std::uint8_t> pixels(stride * height, 0);
    for (int y = 0; y < height; ++y) {
      const int fileRow = c.topDown ? y : height - 1 - y;
      for (int x = 0; x < width; ++x) {
        std::uint32_t p = 0;
        for (int k = 0; k < 3; ++k) p |= level(k, x, y) << MaskShift(c.masks[k]);
        for (int b = 0; b < bytesPerPixel; ++b)
          pixels[fileRow * stride + x * bytesPerPixel + b] = static_cast<std::uint8_t>(p >> (8 * b));
      }
    }
    BmpSpec s;
    s.headerSize = c.headerSize;
    s.width = width;
    s.height = c.topDown ? -height : height;
    s.bits = c.bits;
    s.compression = c.compression;
    s.masks = c.masks;
    s.masksBehindHeader = c.masksBehindHeader;
    s.coloursUsed = c.coloursUsed;
    s.palette = TestPalette(static_cast<int>(c.coloursUsed));
    s.pixels = pixels;
    ReadResult r = Read(BuildBmp(s));
    ASSERT_TRUE(r.ok()) << StatusName(r.status);
    EXPECT_EQ(r.width, width);
    EXPECT_EQ(r.height, height);
    EXPECT_EQ(r.headerBytes, 40u);
    {
      ImageLock lock(r.image);
      EXPECT_EQ(lock.bitsPerPixel(), 24);
      EXPECT_EQ(lock.height(), height);
      EXPECT_EQ(lock.coloursUsed(), 0u);
      EXPECT_EQ(Get32(lock.header() + bih::kCompression), 0u);
      EXPECT_EQ(Get32(lock.header() + bih::kSize), 40u);
      EXPECT_EQ(Get32(lock.header() + bih::kImageBytes), RowStride(24, width) * height);
      EXPECT_EQ(lock.xResolution(), 2835);
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::array<std::uint8_t, 3> want;  // blue, green, red
        for (int k = 0; k < 3; ++k) {
          const int w = MaskWidth(c.masks[k]);
          const std::uint32_t v = level(k, x, y);
          want[2 - k] = w > 8 ? static_cast<std::uint8_t>(v >> (w - 8)) : Widened(v, w);
        }
        ASSERT_EQ(ColourAt(r.image, x, y), want) << "pixel " << x << "," << y;
      }
  }
  ExpectNoLeak();
}

TEST_F(BmpReader, TopDownIndexedFileBecomesBottomUp) {
  for (std::uint16_t bits : {1, 4, 8}) {
    SCOPED_TRACE(bits);
    const std::vector<std::vector<std::uint8_t>> rows = {{1, 0, 1}, {0, 0, 1}, {1, 1, 0}};
    BmpSpec s;
    s.width = 3;
    s.height = -3;
    s.bits = bits;
    s.palette = TestPalette(1 << bits);
    // PackRows stores bottom-up; a top-down file holds the same rows reversed.
    std::vector<std::vector<std::uint8_t>> reversed(rows.rbegin(), rows.rend());
    s.pixels = PackRows(reversed, bits);
    ReadResult r = Read(BuildBmp(s));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.height, 3);
    EXPECT_EQ(static_cast<std::int32_t>(HeaderField32(r.image, bih::kHeight)), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(IndexAt(r.image, x, y), rows[y][x]) << x << "," << y;
  }
}

// --- Damaged files ----------------------------------------------------------------------

// A file cut at every length gives the result that its missing piece calls for.
TEST_F(BmpReader, TruncatedAtEveryLength) {
  BmpSpec s = SmallIndexed();
  s.gapBeforePixels = 2;
  const std::vector<std::uint8_t> whole = BuildBmp(s);
  const std::size_t headersEnd = 14 + 40;
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + n);
    ReadStatus want = n < headersEnd ? ReadStatus::Unreadable
                      : n < whole.size() ? ReadStatus::ReadFailed
                                         : ReadStatus::Ok;
    EXPECT_EQ(Read(cut).status, want) << "length " << n << " got " << StatusName(Read(cut).status);
  }
  ExpectNoLeak();
  EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(BmpReader, TruncatedRunLengthAndBitFieldFiles) {
  BmpSpec rle;
  rle.width = 40;
  rle.height = 9;
  rle.bits = 4;
  rle.compression = 2;
  rle.palette = TestPalette(16);
  rle.pixels = MakeRlePicture(40, 9, 4, 7).encoded;
  BmpSpec fields;
  fields.width = 5;
  fields.height = 3;
  fields.bits = 16;
  fields.compression = 3;
  fields.masksBehindHeader = true;
  fields.masks = {0xF800, 0x07E0, 0x001F};
  fields.pixels.assign(RowStride(16, 5) * 3, 0x5A);
  struct Case { const char* name; BmpSpec shape; std::size_t headersEnd, tableEnd; bool partialOk; };
  const Case cases[] = {
      {"RLE4", rle, 54, 54 + 64, true},
      {"16-bit bit fields", fields, 54 + 12, 54 + 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> whole = BuildBmp(c.shape);
    for (std::size_t n = 0; n <= whole.size(); ++n) {
      ReadResult r = Read(std::vector<std::uint8_t>(whole.begin(), whole.begin() + n));
      ReadStatus want = n < c.headersEnd ? ReadStatus::Unreadable
                        : n < c.tableEnd ? ReadStatus::ReadFailed
                        : (n == whole.size() || c.partialOk) ? ReadStatus::Ok
                                                             : ReadStatus::ReadFailed;
      ASSERT_EQ(r.status, want) << "length " << n << " got " << StatusName(r.status);
    }
  }
  ExpectNoLeak();
}

// --- Files by name, memory and Esc ------------------------------------------------------

TEST_F(BmpReader, ReadsCurrentFileName) {
  const std::string path = TempPath("named.bmp");
  ASSERT_TRUE(WriteFileBytes(path, BuildBmp(SmallIndexed())));
  ASSERT_LT(path.size(), kPathCapacity);
  std::strcpy(CurrentFileName, path.c_str());
  ReadResult r = ReadBmp(nullptr);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.height, 2);
  EXPECT_EQ(r.headerBytes, 56u);
  std::remove(path.c_str());
}

TEST_F(BmpReader, MissingFileWarnsUnlessQuiet) {
  const std::string path = TempPath("absent.bmp");
  std::strcpy(CurrentFileName, path.c_str());
  EXPECT_EQ(ReadBmp(nullptr).status, ReadStatus::ReadFailed);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, "The file:\n" + path + "\nis not found.");
  EXPECT_EQ(platform.messages.shown[0].title, "Warning");

  QuietMode = true;  // the skin loader reads this way
  EXPECT_EQ(ReadBmp(nullptr).status, ReadStatus::ReadFailed);
  EXPECT_EQ(platform.messages.shown.size(), 1u);
}

TEST_F(BmpReader, OutOfMemoryIsUnreadableAfterTheWarning) {
  struct Case { const char* name; BmpSpec shape; int failAt; };
  BmpSpec wide;
  wide.bits = 16;
  wide.pixels.assign(RowStride(16, 4) * 2, 0);
  BmpSpec rle = SmallIndexed();
  rle.compression = 1;
  rle.pixels = {4, 1, 0, 1};
  const Case cases[] = {
      {"the Image block", SmallIndexed(), 1},
      {"the 16-bit row buffer", wide, 2},
      {"the run-length input piece", rle, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.messages.shown.clear();
    platform.blocks.allocations = 0;
    platform.blocks.failAt = c.failAt;
    EXPECT_EQ(Read(BuildBmp(c.shape)).status, ReadStatus::Unreadable);
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].text, "There is not enough memory.");
    ExpectNoLeak();
  }
}

// Esc pressed at chosen polls only (the shared double keeps it down once pressed).
class EscAtPolls final : public AbortKeys {
 public:
  bool escapePressed() override {
    ++polls;
    return std::find(at.begin(), at.end(), polls) != at.end();
  }
  bool leftButtonPressed() override { return false; }
  std::vector<int> at;
  int polls = 0;
};

// 300 x 300 at 24 bits is 9 pieces of 32767 bytes; Esc is sampled once before them.
TEST_F(BmpReader, EscStopsReading) {
  EscAtPolls keys;
  InstallPlatform({&platform.blocks, &keys, &platform.messages});
  BmpSpec rgb;
  rgb.width = 300;
  rgb.height = 300;
  rgb.bits = 24;
  rgb.pixels.assign(RowStride(24, 300) * 300, 0x42);
  BmpSpec wide = rgb;
  wide.bits = 32;
  wide.pixels.assign(RowStride(32, 300) * 300, 0x42);
  BmpSpec rle;
  rle.width = 401;
  rle.height = 400;
  rle.compression = 1;
  rle.palette = TestPalette(256);
  rle.pixels = MakeRlePicture(401, 400, 8, 99).encoded;
  ASSERT_GT(rle.pixels.size(), 2u * 20480);
  struct Case { const char* name; const BmpSpec* shape; int pressAt; ReadStatus want; };
  const Case cases[] = {
      // A press from before the read is discarded.
      {"24 bits, Esc before", &rgb, 1, ReadStatus::Ok},
      {"24 bits, Esc at the first piece", &rgb, 2, ReadStatus::ReadFailed},
      {"24 bits, Esc at the fifth piece", &rgb, 6, ReadStatus::ReadFailed},
      {"32 bits, Esc at the third piece", &wide, 4, ReadStatus::ReadFailed},
      {"RLE8, Esc before", &rle, 1, ReadStatus::Ok},
      {"RLE8, Esc after the second piece", &rle, 3, ReadStatus::ReadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys.polls = 0;
    keys.at = {c.pressAt};
    ReadResult r = Read(BuildBmp(*c.shape));
    EXPECT_EQ(r.status, c.want) << StatusName(r.status);
    if (c.want != ReadStatus::Ok) {
      EXPECT_EQ(keys.polls, c.pressAt) << "read on after Esc";
    }
    r = ReadResult();
    ExpectNoLeak();
  }
  EXPECT_TRUE(platform.messages.shown.empty());
  // Without Esc the uncompressed read polls once before each of its 9 pieces.
  keys.polls = 0;
  keys.at.clear();
  ASSERT_TRUE(Read(BuildBmp(rgb)).ok());
  EXPECT_EQ(keys.polls, 1 + 9);
}

}  // namespace
}  // namespace quill::test
