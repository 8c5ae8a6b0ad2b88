// The TGA reader and writer: the header judgement, colour maps (first index, entry sizes,
// maps in files of other types), the four origins, 15- to 32-bit pixels, run-length
// packets across rows, the written header and packets, round trips, failures and
// truncations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "TestSupport.h"
#include "formats/BmpTestSupport.h"
#include "formats/ByteReader.h"
#include "formats/GifTiffPcxTgaSupport.h"
#include "formats/Tga.h"
#include "shell/StringTable.h"

namespace quill::test {
namespace {

// Reads straight from memory, so header and pixel cases need no file on disk; the tests that
// concern paths go through ReadThroughPath instead.
ReadResult Read(const std::vector<std::uint8_t>& bytes) { return ReadTgaBytes(bytes.data(), bytes.size()); }

using Bgr = std::array<std::uint8_t, 3>;

// The defaults describe an uncompressed 24-bit picture of 4 x 3 without a map, stored from the
// bottom left, but with no pixel bytes yet. No field is derived from another: mapLength and map,
// or height and pixels, may disagree, and the cases for refused files rely on that.
struct TgaSpec {
  std::vector<std::uint8_t> id;
  // In descriptor, 0x10 means that rows run right to left and 0x20 that the first stored row is
  // the top one.
  std::uint8_t mapType = 0, imageType = 2, mapEntryBits = 0, depth = 24, descriptor = 0;
  std::uint16_t mapFirst = 0, mapLength = 0, width = 4, height = 3;
  std::vector<std::uint8_t> map;     // as stored
  std::vector<std::uint8_t> pixels;  // as stored
};

// Writes the 18 header bytes in file order, then ID, map and pixels exactly as the spec holds
// them. The ID length goes into one byte, so an ID must stay within 255 bytes or the reader would
// look for the map in the wrong place.
std::vector<std::uint8_t> BuildTga(const TgaSpec& s) {
  ByteWriter w;
  w.u8(static_cast<std::uint8_t>(s.id.size()));
  w.u8(s.mapType);
  w.u8(s.imageType);
  w.u16le(s.mapFirst);
  w.u16le(s.mapLength);
  w.u8(s.mapEntryBits);
  // The two zero words are the x and y origin fields of the header.
  w.u16le(0);
  w.u16le(0);
  w.u16le(s.width);
  w.u16le(s.height);
  w.u8(s.depth);
  w.u8(s.descriptor);
  w.bytes(s.id.data(), s.id.size());
  w.bytes(s.map.data(), s.map.size());
  w.bytes(s.pixels.data(), s.pixels.size());
  return w.take();
}

// A fixed pattern, so that stored bytes and expected colours can be worked out separately and
// still agree. Value(2, 1) is 74 + 101 + 3 * 7 = 196; larger sums wrap to a byte.
int Value(int x, int y) { return (x * 37 + y * 101 + (x ^ y) * 7) & 0xFF; }

// Uncompressed true colour of a depth: pixel (x, file row r) from Value.
std::vector<std::uint8_t> TrueColourRows(int w, int h, int depth) {
  // A 15-bit pixel takes two bytes, but 15 / 8 gives 1, hence the special case in the loop. Byte k
  // of pixel x comes from Value(4x + k, r), so no two pixels of a row share an argument even at 4
  // bytes each.
  std::vector<std::uint8_t> out;
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < (depth == 15 ? 2 : depth / 8); ++k) out.push_back(static_cast<std::uint8_t>(Value(x * 4 + k, r)));
  return out;
}

// Repeating the top 3 bits at the bottom makes the range end at full intensity: 31 becomes 248 | 7
// = 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
std::uint8_t Widen5(int v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }

// The colour of a file pixel of 15 to 32 bits, as blue, green, red.
Bgr PixelColour(const std::uint8_t* p, int bytes) {
  // The two bytes are little-endian, with blue in bits 0-4, green in 5-9 and red in 10-14. Bit 15
  // is ignored, so 15- and 16-bit pixels share this path; in the longer case below, a fourth byte
  // is dropped.
  if (bytes == 2) {
    const int v = p[0] | (p[1] << 8);
    return {Widen5(v & 31), Widen5((v >> 5) & 31), Widen5((v >> 10) & 31)};
  }
  return {p[0], p[1], p[2]};
}

// Run-length packets of a row of values (unit bytes each): a repeat packet for each run
// of 2 or more, single values as raw packets of one; packets never longer than 128.
std::vector<std::uint8_t> Packets(const std::vector<std::uint8_t>& values, int unit) {
  // Takes the values as one stream, without regard to rows, so a run that continues into the next
  // row becomes one packet. With unit 1, {5, 5, 7} becomes 0x81 5, 0x00 7.
  std::vector<std::uint8_t> out;
  const std::size_t n = values.size() / unit;
  for (std::size_t i = 0; i < n;) {
    // j stops at the first value that differs from value i or after 128 values, because the header
    // has 7 bits for the count less one: a run of 128 gives 0x80 | 127 = 0xFF.
    std::size_t j = i + 1;
    while (j < n && j - i < 128 && std::memcmp(&values[i * unit], &values[j * unit], unit) == 0) ++j;
    out.push_back(static_cast<std::uint8_t>((j - i > 1 ? 0x80 : 0) | (j - i - 1)));
    // One copy of the value is enough for both packet types, since the raw packets made here hold
    // a single value.
    out.insert(out.end(), values.begin() + i * unit, values.begin() + (i + 1) * unit);
    i = j;
  }
  return out;
}

// shape is a function, so a spec is built only when its case runs. For a status other than Ok,
// kind and colours are not compared.
struct ReaderCase {
  const char* what;
  std::function<TgaSpec()> shape;
  ReadStatus status;
  ImageKind kind;
  std::uint32_t colours;
};

// Setting bit 3 of the image type marks run-length data, so 2 becomes 10; Mapped and Gray turn 1
// into 9 and 3 into 11 in the same way.
TgaSpec TrueColour(int depth, bool rle = false) {
  TgaSpec s;
  s.width = 7;
  s.height = 5;
  s.depth = static_cast<std::uint8_t>(depth);
  s.imageType = rle ? 10 : 2;
  s.pixels = TrueColourRows(7, 5, depth);
  // The packet unit has to be the whole stored pixel, 2 bytes for depth 15 as well, or the counts
  // would not mean pixels.
  if (rle) s.pixels = Packets(s.pixels, depth == 15 ? 2 : depth / 8);
  return s;
}

// Makes a file whose pixel values start at first, not at 0. length must not be 0, as it is a
// divisor below, and first + length must stay within 256 for the values to fit a byte.
TgaSpec Mapped(int entryBits, int first, int length, bool rle = false) {
  TgaSpec s;
  s.width = 7;
  s.height = 5;
  s.depth = 8;
  s.imageType = rle ? 9 : 1;
  s.mapType = 1;
  s.mapEntryBits = static_cast<std::uint8_t>(entryBits);
  s.mapFirst = static_cast<std::uint16_t>(first);
  s.mapLength = static_cast<std::uint16_t>(length);
  // Rounds up to whole bytes, so 15-bit entries take (15 + 7) / 8 = 2.
  const int bytes = (entryBits + 7) / 8;
  for (int i = 0; i < length * bytes; ++i) s.map.push_back(static_cast<std::uint8_t>(i * 13 + 5));
  // Each pixel lies in first .. first + length - 1, so it has an entry in the map: with first 39
  // and length 72 the values run from 39 to 110.
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < 7; ++x) s.pixels.push_back(static_cast<std::uint8_t>(first + (Value(x, r) % length)));
  if (rle) s.pixels = Packets(s.pixels, 1);
  return s;
}

// At 1 bit, a row of 12 pixels fills 2 bytes and leaves 4 bits of padding; at 8 bits it takes 12
// bytes. Run-length packets count bytes at both depths.
TgaSpec Gray(int depth, bool rle = false) {
  TgaSpec s;
  s.width = 12;
  s.height = 5;
  s.depth = static_cast<std::uint8_t>(depth);
  s.imageType = rle ? 11 : 3;
  for (int r = 0; r < 5; ++r)
    for (int i = 0; i < (depth == 8 ? 12 : 2); ++i) s.pixels.push_back(static_cast<std::uint8_t>(Value(i, r)));
  if (rle) s.pixels = Packets(s.pixels, 1);
  return s;
}

// For mapped files the expected colour count is first + length, because the pixel values are kept
// and the entries below first are counted too: 39 + 72 = 111 and 3 + 40 = 43. True colour expects
// 0. The JPEG case has only a placeholder shape, which the test replaces with real bytes.
const ReaderCase kReaderCases[] = {
    {"true colour 24", [] { return TrueColour(24); }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"true colour 32 loses its fourth byte", [] { return TrueColour(32); }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"true colour 16", [] { return TrueColour(16); }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"true colour 15", [] { return TrueColour(15); }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"run-length 24", [] { return TrueColour(24, true); }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"run-length 32", [] { return TrueColour(32, true); }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"run-length 16", [] { return TrueColour(16, true); }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"run-length 15", [] { return TrueColour(15, true); }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"an ID field", [] { TgaSpec s = TrueColour(24); s.id.assign(200, 'i'); return s; }, ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"a colour map in a true-colour file is skipped",
     [] { TgaSpec s = TrueColour(24); s.mapType = 1; s.mapEntryBits = 24; s.mapLength = 9; s.map.assign(27, 0xAB); return s; },
     ReadStatus::Ok, ImageKind::Rgb24, 0},
    {"colour map of 24-bit entries", [] { return Mapped(24, 0, 256); }, ReadStatus::Ok, ImageKind::Indexed256, 256},
    {"colour map of 32-bit entries", [] { return Mapped(32, 0, 200); }, ReadStatus::Ok, ImageKind::Indexed256, 200},
    {"colour map of 16-bit entries", [] { return Mapped(16, 0, 16); }, ReadStatus::Ok, ImageKind::Indexed256, 16},
    {"colour map of 15-bit entries", [] { return Mapped(15, 0, 16); }, ReadStatus::Ok, ImageKind::Indexed256, 16},
    {"colour map from index 39", [] { return Mapped(24, 39, 72); }, ReadStatus::Ok, ImageKind::Indexed256, 111},
    {"run-length colour-mapped", [] { return Mapped(24, 3, 40, true); }, ReadStatus::Ok, ImageKind::Indexed256, 43},
    {"gray 8", [] { return Gray(8); }, ReadStatus::Ok, ImageKind::Gray8, 256},
    {"run-length gray 8", [] { return Gray(8, true); }, ReadStatus::Ok, ImageKind::Gray8, 256},
    {"gray 1 (as the writer makes it)", [] { return Gray(1); }, ReadStatus::Ok, ImageKind::BlackWhite1, 2},
    {"a gray file with a map to skip",
     [] { TgaSpec s = Gray(8); s.mapType = 1; s.mapEntryBits = 16; s.mapLength = 3; s.map.assign(6, 0x77); return s; },
     ReadStatus::Ok, ImageKind::Gray8, 256},
    {"image type 0", [] { TgaSpec s = TrueColour(24); s.imageType = 0; return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"image type 32 (Huffman)", [] { TgaSpec s = TrueColour(24); s.imageType = 32; return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"true colour of 8 bits", [] { TgaSpec s = TrueColour(24); s.depth = 8; return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"colour-mapped 16-bit pixels", [] { TgaSpec s = Mapped(24, 0, 16); s.depth = 16; return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"colour-mapped without a map", [] { TgaSpec s = Mapped(24, 0, 16); s.mapType = 0; return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"colour map of 8-bit entries", [] { return Mapped(8, 0, 16); }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"colour map cut short", [] { TgaSpec s = Mapped(24, 0, 16); s.map.resize(20); s.pixels.clear(); return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"gray 16", [] { TgaSpec s = Gray(8); s.depth = 16; return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"width 0", [] { TgaSpec s = TrueColour(24); s.width = 0; return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"uncompressed rows beyond the end", [] { TgaSpec s = TrueColour(24); s.pixels.pop_back(); return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
    {"a JPEG file", [] { TgaSpec s; s.id = {}; return s; }, ReadStatus::Unreadable, ImageKind::None, 0},
};

class TgaReader : public ::testing::Test {
 protected:
  PlatformFixture platform;
};

// The colour the file means at file pixel x of file row r (bottom-left origin).
Bgr FileColour(const TgaSpec& s, int x, int r) {
  // Decodes the spec without calling the reader, so the two can be checked against each other. It
  // unpacks the whole picture again for each pixel asked for, which is affordable only because
  // these pictures are tiny.
  const bool rle = s.imageType & 8;
  std::vector<std::uint8_t> pixels = s.pixels;
  const int base = s.imageType & 7;
  // Mapped and gray data are packed byte by byte, even when one byte holds eight 1-bit pixels.
  const int unit = base == 2 ? (s.depth == 15 ? 2 : s.depth / 8) : 1;
  if (rle) {  // undo the packets
    std::vector<std::uint8_t> raw;
    for (std::size_t i = 0; i < pixels.size();) {
      const int head = pixels[i++];
      const int n = (head & 0x7F) + 1;
      // In a raw packet i moves on with each unit; in a repeat packet it stays on the one stored
      // unit until all n copies are made and then steps over it. Head 0x82 gives n = 3.
      for (int k = 0; k < n; ++k) {
        raw.insert(raw.end(), pixels.begin() + i, pixels.begin() + i + unit);
        if (!(head & 0x80)) i += unit;
      }
      if (head & 0x80) i += unit;
    }
    pixels = raw;
  }
  // Rows are padded to whole bytes only: 12 pixels of 1 bit take (12 + 7) / 8 = 2.
  const int rowBytes = base == 2 ? s.width * unit : (s.width * s.depth + 7) / 8;
  const std::uint8_t* row = pixels.data() + std::size_t(r) * rowBytes;
  if (base == 2) return PixelColour(row + x * unit, unit);
  if (base == 3) {
    // In 1-bit rows the leftmost pixel is the highest bit of its byte, and a set bit means white,
    // 255.
    const std::uint8_t v = s.depth == 8 ? row[x] : ((row[x / 8] >> (7 - (x & 7))) & 1) * 255;
    return {v, v, v};
  }
  // The stored map begins at entry mapFirst, so a pixel value of 39 in a map from index 39 uses
  // the first stored entry. Values below the first entry count as black.
  const int index = row[x] - s.mapFirst;
  if (index < 0) return {0, 0, 0};
  const int bytes = (s.mapEntryBits + 7) / 8;
  // Entries of 32 bits are spaced 4 bytes apart, but only their first 3 bytes carry colour.
  return PixelColour(s.map.data() + index * bytes, bytes == 4 ? 3 : bytes);
}

TEST_F(TgaReader, HeaderJudgementMapsAndDepths) {
  for (const ReaderCase& c : kReaderCases) {
    SCOPED_TRACE(c.what);
    TgaSpec shape = c.shape();
    std::vector<std::uint8_t> file = BuildTga(shape);
    // These 20 bytes are long enough for a TGA header, so the refusal has to come from the
    // header's values and not from the file's length.
    if (std::string(c.what) == "a JPEG file") file = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    ReadResult r = Read(file);
    ASSERT_EQ(r.status, c.status);
    if (c.status != ReadStatus::Ok) {
      // A refused file must not hand back a partly filled image.
      EXPECT_FALSE(r.image);
      continue;
    }
    ExpectSoundImage(r);
    EXPECT_EQ(ImageKindOf(r.image), c.kind);
    ImageLock lock(r.image);
    EXPECT_EQ(lock.coloursUsed(), c.colours);
    EXPECT_EQ(lock.xResolution(), 0);
    // row counts file rows from the bottom while ColourAt counts from the top, so in a picture 5
    // high, file row 0 is compared with y = 4.
    for (int row = 0; row < r.height; ++row)
      for (int x = 0; x < r.width; ++x)
        ASSERT_EQ(ColourAt(r.image, x, r.height - 1 - row), FileColour(shape, x, row)) << "file pixel " << x << ", row " << row;
  }
}

TEST_F(TgaReader, AllFourOriginsShowUpright) {
  // The same 5 x 3 picture stored from each corner.
  const int w = 5, h = 3;
  // Each of the 15 pixels gets its own colour, with x in blue and y in green, so a mirrored or
  // flipped result cannot pass by accident.
  auto colour = [](int x, int y) { return Bgr{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 90), 7}; };
  for (std::uint8_t descriptor : {0x00, 0x10, 0x20, 0x30}) {
    for (bool rle : {false, true}) {
      SCOPED_TRACE(std::to_string(descriptor) + (rle ? " run-length" : ""));
      TgaSpec s;
      s.width = w;
      s.height = h;
      s.descriptor = descriptor;
      s.imageType = rle ? 10 : 2;
      for (int r = 0; r < h; ++r)
        for (int i = 0; i < w; ++i) {
          // Finds the upright position of the i-th pixel of stored row r. With descriptor 0x10,
          // the first stored pixel belongs at x = 4, y = 2, the bottom right corner.
          const int y = (descriptor & 0x20) ? r : h - 1 - r;
          const int x = (descriptor & 0x10) ? w - 1 - i : i;
          const Bgr c = colour(x, y);
          s.pixels.insert(s.pixels.end(), c.begin(), c.end());
        }
      if (rle) s.pixels = Packets(s.pixels, 3);
      ReadResult r = Read(BuildTga(s));
      ASSERT_TRUE(r.ok());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(ColourAt(r.image, x, y), colour(x, y)) << x << "," << y;
    }
  }
  // Right-to-left rows of 1- and 4-bit pixels are mirrored pixel by pixel.
  TgaSpec s = Gray(1);
  s.width = 11;
  s.height = 1;
  s.descriptor = 0x10;
  // Mirroring maps file pixel i to 10 - i, so pixels 0, 1 and 10 must appear at 10, 9 and 0. The 5
  // padding bits of the second byte must not take part, or the whole row would be shifted.
  s.pixels = {0xC0, 0x20};  // file pixels 0, 1 and 10 set
  ReadResult r = Read(BuildTga(s));
  ASSERT_TRUE(r.ok());
  for (int x = 0; x < 11; ++x) EXPECT_EQ(IndexAt(r.image, x, 0), (x == 10 || x == 9 || x == 0) ? 1 : 0) << x;
}

TEST_F(TgaReader, SixteenBitRedAndPacketsAcrossRows) {
  TgaSpec s;
  s.width = 1;
  s.height = 1;
  s.depth = 16;
  // Stored low byte first, this is 0x7C00, which is bits 10-14.
  s.pixels = {0x00, 0x7C};  // all five red bits
  ReadResult r = Read(BuildTga(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(ColourAt(r.image, 0, 0), (Bgr{0, 0, 255}));

  // A repeat packet of 6 over rows of 4, then a raw packet of 2 that ends the picture.
  TgaSpec cross;
  cross.width = 4;
  cross.height = 2;
  cross.depth = 8;
  cross.imageType = 11;
  // 0x85 repeats the 9 six times, filling file row 0 and half of row 1; 0x01 then brings the two
  // raw values 3 and 4, which makes the 8 pixels of the picture.
  cross.pixels = {0x85, 9, 0x01, 3, 4};
  r = Read(BuildTga(cross));
  ASSERT_TRUE(r.ok());
  const int want[2][4] = {{9, 9, 3, 4}, {9, 9, 9, 9}};  // top row is the second file row
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(IndexAt(r.image, x, y), want[y][x]) << x << "," << y;

  // Run-length data that end early leave the rest at 0.
  cross.pixels = {0x82, 9};
  r = Read(BuildTga(cross));
  ASSERT_TRUE(r.ok());
  // The packet 0x82 covers three pixels of the first file row, which is shown at the bottom, y =
  // 1. The fourth pixel there and the whole top row have no data.
  EXPECT_EQ(IndexAt(r.image, 2, 1), 9);
  EXPECT_EQ(IndexAt(r.image, 3, 1), 0);
  EXPECT_EQ(IndexAt(r.image, 0, 0), 0);
}

TEST_F(TgaReader, ShortFilesEscAndMemory) {
  // A file shorter than the 18-byte header is reported as another format, not as a damaged TGA; 17
  // bytes is the longest such file.
  EXPECT_EQ(Read(std::vector<std::uint8_t>(10, 2)).status, ReadStatus::NotThisFormat);
  EXPECT_EQ(Read(std::vector<std::uint8_t>(17, 2)).status, ReadStatus::NotThisFormat);
  EXPECT_EQ(ReadThroughPath(TempPath("missing.tga"), &ReadTga).status, ReadStatus::ReadFailed);
  // The picture is made 200 rows high so that reading is still going on when Esc is reported.
  TgaSpec tall = TrueColour(24);
  tall.height = 200;
  tall.pixels = TrueColourRows(7, 200, 24);
  const auto file = BuildTga(tall);
  platform.keys.escapeAfter = 4;
  EXPECT_EQ(Read(file).status, ReadStatus::ReadFailed);
  // An interrupted read has to give back the blocks it took.
  EXPECT_EQ(platform.blocks.live, 0);
  platform.keys.escapeAfter = 0;
  // Cleared so that the count below covers only the read that runs out of memory. That read
  // reports Unreadable with exactly one message, where Esc gives ReadFailed.
  platform.messages.shown.clear();
  platform.blocks.failAt = 1;
  EXPECT_EQ(Read(file).status, ReadStatus::Unreadable);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, Text(2004));
}

TEST_F(TgaReader, EveryTruncationAndNoiseIsRefusedOrSound) {
  for (const KindCase& k : kAllKinds)
    for (bool rle : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (rle ? " run-length" : ""));
      // Small on purpose, because the file is read again for its truncations and for 200 noise
      // cases, for each kind and both storages.
      Image picture = KindPicture(k.kind, 11, 7, 6);
      int result = 0;
      const auto file = WrittenBytes([&](FileStream& f) { return WriteTgaTo(picture, f, rle); }, &result);
      ASSERT_EQ(result, kWriteOk);
      ExpectTruncationsSafe(file, &ReadTgaBytes);
      // The limit is 4 MiB. Noise can land in the width and height fields, which can then ask for
      // as much as 65535 x 65535 pixels.
      BlockLimit limit(std::size_t(4) << 20);
      // Each pair of kind and storage gets its own fixed seed, so a failing noise case can be
      // repeated from its number.
      std::mt19937 rng(static_cast<unsigned>(k.kind) * 2 + rle);
      for (int i = 0; i < 200; ++i) {
        std::vector<std::uint8_t> noise = file;
        for (int n = 0; n < 4; ++n) noise[rng() % noise.size()] = static_cast<std::uint8_t>(rng());
        ReadResult r = Read(noise);
        // Damaged bytes may be refused or accepted; only a read that reports success has to
        // deliver a sound image.
        if (r.ok()) ExpectSoundImage(r);
        // A fatal failure inside a helper ends only that helper, so it is asked for here to stop
        // at the first bad case.
        ASSERT_FALSE(HasFatalFailure()) << "noise case " << i;
      }
    }
}

// --- Writing ----------------------------------------------------------------------------

class TgaWriter : public ::testing::Test {
 protected:
  PlatformFixture platform;
};

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value; the
// bytes are returned even when the write failed.
std::vector<std::uint8_t> Written(const Image& image, bool rle) {
  int result = 0;
  const auto f = WrittenBytes([&](FileStream& s) { return WriteTgaTo(image, s, rle); }, &result);
  EXPECT_EQ(result, kWriteOk);
  return f;
}

TEST_F(TgaWriter, HeaderOfEachKind) {
  struct Case {
    ImageKind kind;
    std::uint8_t mapType, plainType, rleType, entryBits, depth;
    std::uint16_t mapLength;
  };
  const Case cases[] = {
      {ImageKind::Indexed256, 1, 1, 9, 24, 8, 256}, {ImageKind::Indexed16, 1, 1, 9, 24, 4, 16},
      {ImageKind::Rgb24, 0, 2, 10, 0, 24, 0},       {ImageKind::Gray8, 0, 3, 11, 0, 8, 0},
      {ImageKind::BlackWhite1, 0, 3, 11, 0, 1, 0},
  };
  for (const Case& c : cases)
    for (bool rle : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (rle ? " run-length" : ""));
      Image image = KindPicture(c.kind, 9, 4, 2);
      const auto f = Written(image, rle);
      ByteReader h(f);
      EXPECT_EQ(h.u8At(0), 0);
      EXPECT_EQ(h.u8At(1), c.mapType);
      EXPECT_EQ(h.u8At(2), rle ? c.rleType : c.plainType);
      EXPECT_EQ(h.u16leAt(3), 0);
      EXPECT_EQ(h.u16leAt(5), c.mapLength);
      EXPECT_EQ(h.u8At(7), c.entryBits);
      EXPECT_EQ(h.u16leAt(8), 0);
      EXPECT_EQ(h.u16leAt(10), 0);
      EXPECT_EQ(h.u16leAt(12), 9);
      EXPECT_EQ(h.u16leAt(14), 4);
      EXPECT_EQ(h.u8At(16), c.depth);
      EXPECT_EQ(h.u8At(17), 0) << "bottom-left origin";
      ImageLock lock(image);
      // Entries are stored as the first 3 bytes of each image colour, in the same order, from
      // offset 18. Kinds without a map have mapLength 0 and skip the loop.
      for (int i = 0; i < c.mapLength; ++i)
        ASSERT_EQ(std::memcmp(&f[18 + 3 * i], lock.colour(i), 3), 0) << "map entry " << i;
      if (!rle) {
        // Checks that rows are padded to bytes and no further, and that nothing follows the
        // pixels. For the 16-colour kind a row of 9 pixels takes (36 + 7) / 8 = 5 bytes, so the
        // file is 18 + 48 + 20 = 86 bytes.
        const std::size_t rowBytes = (9 * c.depth + 7) / 8;
        ASSERT_EQ(f.size(), 18 + 3u * c.mapLength + 4 * rowBytes);
        EXPECT_EQ(std::memcmp(&f[18 + 3 * c.mapLength], lock.rowFromBottom(0), rowBytes), 0) << "bottom row first";
      }
      ReadResult back = Read(f);
      ASSERT_TRUE(back.ok());
      EXPECT_EQ(ImageKindOf(back.image), c.kind);
      EXPECT_EQ(ColourDifference(back.image, image), "");
    }
}

TEST_F(TgaWriter, PacketsOfARow) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> packets;
  };
  // 300 equal values split into 128 + 128 + 44, and the last count is stored as 44 - 1 = 43.
  std::vector<std::uint8_t> long_run(300, 4);
  std::vector<std::uint8_t> varied(130);
  for (int i = 0; i < 130; ++i) varied[i] = static_cast<std::uint8_t>(i);
  // Without any repeats, 130 values become a full raw packet of 128, header 127, and a second one
  // of 2, header 1.
  std::vector<std::uint8_t> variedPackets = {127};
  variedPackets.insert(variedPackets.end(), varied.begin(), varied.begin() + 128);
  variedPackets.insert(variedPackets.end(), {1, 128, 129});
  const Case cases[] = {
      {"a pair starts a repeat packet", {5, 5}, {0x81, 5}},
      {"repeats grow to 128", long_run, {0xFF, 4, 0xFF, 4, 0x80 | 43, 4}},
      {"raw values end before a pair", {1, 2, 3, 3, 3, 4}, {1, 1, 2, 0x82, 3, 0, 4}},
      {"raw packets hold at most 128", varied, variedPackets},
      {"a single value", {9}, {0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int w = static_cast<int>(c.row.size());
    Image image = Image::Create(w, 2, 8, 256);
    {
      // The inner scope releases the lock before the image goes to the writer.
      ImageLock lock(image);
      // The grays run downwards, 255 - i, and the offset computed below relies on the writer
      // storing all 256 entries as a map.
      for (int i = 0; i < 256; ++i) std::memset(lock.colour(i), 255 - i, 3);
      // Both rows are equal, so packets that ran on into the next row would make the file shorter:
      // two rows of {5, 5} would fit one repeat packet of 4 instead of two packets of 2.
      std::memcpy(lock.rowFromBottom(0), c.row.data(), c.row.size());
      std::memcpy(lock.rowFromBottom(1), c.row.data(), c.row.size());
    }
    const auto f = Written(image, true);
    // The packets begin after the header and the map, at 18 + 768 = 786.
    const std::size_t start = 18 + 3 * 256;
    ASSERT_EQ(f.size(), start + 2 * c.packets.size()) << "packets never cross a row";
    EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + start, f.begin() + start + c.packets.size()), c.packets);
  }
}

// The sizes cover a single pixel, a width of 37 that leaves unused bits in the last byte of 1- and
// 4-bit rows, and a width of 300 that needs more than one packet for a row of 8-bit pixels.
TEST_F(TgaWriter, RoundTripsOfEveryKindRawAndRunLength) {
  for (const KindCase& k : kAllKinds)
    for (bool rle : {false, true})
      for (const auto& size : {std::pair<int, int>{1, 1}, {37, 23}, {300, 4}}) {
        SCOPED_TRACE(std::string(k.name) + (rle ? " run-length " : " raw ") + std::to_string(size.first));
        Image image = KindPicture(k.kind, size.first, size.second, 5);
        const auto f = Written(image, rle);
        ReadResult back = Read(f);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(ImageKindOf(back.image), k.kind);
        EXPECT_EQ(ColourDifference(back.image, image), "");
      }
}

TEST_F(TgaWriter, FailuresAndEsc) {
  Image image = KindPicture(ImageKind::Rgb24, 60, 50, 1);
  EXPECT_EQ(WriteTga(Image(), TempPath("none.tga").c_str(), false), kWriteAborted);
  EXPECT_EQ(WriteTga(image, (TempPath("no-such-folder") + "/x.tga").c_str(), true), kTgaNotCreated);
  // One message in total: the missing folder is reported to the user, while the empty image before
  // it is turned down silently.
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, Text(2329));
  for (bool rle : {false, true}) {
    const std::size_t size = Written(image, rle).size();
    // The limits end the space inside the 18-byte header, beyond it, and one byte before the end,
    // so a failure of the very last write has to be noticed too.
    for (std::size_t limit : {std::size_t(10), std::size_t(500), size - 1}) {
      MemoryFile full;
      full.setWriteLimit(limit);
      EXPECT_EQ(WriteTgaTo(image, full, rle), kWriteFailed) << "full after " << limit;
    }
    platform.keys.escapeAfter = 5;
    // Earlier writes in this test may have polled the keyboard, so the count starts again for this
    // write.
    platform.keys.polls = 0;
    MemoryFile file;
    EXPECT_EQ(WriteTgaTo(image, file, rle), kWriteAborted);
    // Esc is switched off again because the next pass begins with a write that must succeed.
    platform.keys.escapeAfter = 0;
  }
  // Aims the failure at the next allocation, whatever number were made before; 0 afterwards lets
  // the round trip through a real path run normally.
  platform.blocks.failAt = platform.blocks.allocations + 1;
  MemoryFile file;
  EXPECT_EQ(WriteTgaTo(image, file, true), kTgaNoMemory);
  platform.blocks.failAt = 0;

  const std::string path = TempPath("path.tga");
  ASSERT_EQ(WriteTga(image, path.c_str(), true), kWriteOk);
  ReadResult back = ReadThroughPath(path, &ReadTga);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(ColourDifference(back.image, image), "");
  RemoveFile(path.c_str());
}

}  // namespace
}  // namespace quill::test
