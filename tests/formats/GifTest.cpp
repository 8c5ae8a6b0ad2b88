// The GIF reader and writer: headers, tables and blocks before the picture, interlace,
// damaged and short code streams, the written layout and codes, table resets, round
// trips, Esc, memory and disk failures, and every truncation.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "TestSupport.h"
#include "formats/BmpTestSupport.h"
#include "formats/Gif.h"
#include "formats/GifLzw.h"
#include "formats/GifTestSupport.h"
#include "formats/GifTiffPcxTgaSupport.h"
#include "shell/StringTable.h"

namespace quill::test {
namespace {

// Runs the GIF reader and writer mostly in memory. Reader tests describe a file as a GifSpec,
// usually starting from Picture, turn it into bytes with BuildGif, pass them to Read and compare
// status, colour table and pixel indices. Writer tests catch the output with WrittenBytes, look at
// bytes at fixed offsets or walk the codes, and read the result back. The platform fixture counts
// key polls, memory blocks and messages; tests set its limits before the call to bring on Esc or a
// failed allocation.
ReadResult Read(const std::vector<std::uint8_t>& bytes) { return ReadGifBytes(bytes.data(), bytes.size()); }

// Values 0 .. n-1 repeating over a width x height picture, top row first.
std::vector<std::uint8_t> Ramp(int width, int height, int n) {
  std::vector<std::uint8_t> v(std::size_t(width) * height);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(i % n);
  return v;
}

// The three channels follow different formulas, so swapped channels show up: entry 1 is 3, 254, 7.
// Products are cut to eight bits, so the red of entry 100 is 300 - 256 = 44.
std::vector<Rgb> Table(int n) {
  std::vector<Rgb> t;
  for (int i = 0; i < n; ++i)
    t.push_back({static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7)});
  return t;
}

// Gives a valid file description that tests then alter. The codes are made here from the size and
// table given, so a test that changes the width, height or code size of a readable picture has to
// make new codes as well.
GifSpec Picture(int tableBits, int width = 5, int height = 4) {
  GifSpec s;
  s.width = static_cast<std::uint16_t>(width);
  s.height = static_cast<std::uint16_t>(height);
  s.globalBits = tableBits;
  s.globalTable = Table(1 << tableBits);
  // GIF uses a code size of at least 2, even for a table of two colours.
  s.minCodeSize = std::max(2, tableBits);
  s.codes = LiteralCodes(Ramp(width, height, 1 << tableBits), s.minCodeSize);
  return s;
}

// The values run row by row from the top, and width is the length of one row in them. The ASSERT
// stops at the first wrong pixel instead of reporting each one.
void ExpectIndices(const Image& image, const std::vector<std::uint8_t>& values, int width) {
  ImageLock lock(image);
  for (int y = 0; y < lock.height(); ++y)
    for (int x = 0; x < lock.width(); ++x)
      ASSERT_EQ(IndexAt(image, x, y), values[std::size_t(y) * width + x]) << "pixel " << x << "," << y;
}

// shape is a function so that each case builds a fresh description when it runs. The bits and
// colours are compared only when status is Ok, so refused files carry zeros there.
struct ReaderCase {
  const char* what;
  std::function<GifSpec()> shape;
  ReadStatus status;
  int bits;
  std::uint32_t colours;
};

// The Image has 1, 4 or 8 bits per pixel: tables of 4 to 16 colours give 4 bits and larger ones 8.
// The colour count stays that of the file, so 32 colours give an 8-bit Image with 32 entries.
const ReaderCase kReaderCases[] = {
    {"8-bit table", [] { return Picture(8); }, ReadStatus::Ok, 8, 256},
    {"32 colours make an 8-bit Image", [] { return Picture(5); }, ReadStatus::Ok, 8, 32},
    {"16 colours make a 4-bit Image", [] { return Picture(4); }, ReadStatus::Ok, 4, 16},
    {"8 colours make a 4-bit Image with 8 entries", [] { return Picture(3); }, ReadStatus::Ok, 4, 8},
    {"4 colours make a 4-bit Image", [] { return Picture(2); }, ReadStatus::Ok, 4, 4},
    {"2 colours make a 1-bit Image", [] { return Picture(1); }, ReadStatus::Ok, 1, 2},
    {"GIF87a", [] { GifSpec s = Picture(8); s.signature = "GIF87a"; return s; }, ReadStatus::Ok, 8, 256},
    // Extensions are skipped by their blocks: the byte 0x2C inside them is not the picture.
    {"graphic control with a delay of 44",
     [] { GifSpec s = Picture(8); s.beforeImage = Extension(0xF9, {0x04, 0x2C, 0x00, 0x00}); return s; },
     ReadStatus::Ok, 8, 256},
    {"comment full of commas",
     [] { GifSpec s = Picture(4); s.beforeImage = Extension(0xFE, std::vector<std::uint8_t>(600, ',')); return s; },
     ReadStatus::Ok, 4, 16},
    {"application block holding XMP with 0x2C",
     [] {
       GifSpec s = Picture(8);
       std::vector<std::uint8_t> xmp = {'X', 'M', 'P', ' ', 'D', 'a', 't', 'a', 'X', 'M', 'P'};
       // Alternates the trailer byte 0x3B with the picture marker 0x2C, so a reader that searched
       // for either one would stop inside the block.
       for (int i = 0; i < 300; ++i) xmp.push_back(i % 2 ? 0x2C : 0x3B);
       s.beforeImage = Extension(0xFF, xmp);
       return s;
     },
     ReadStatus::Ok, 8, 256},
    {"two extensions and a stray byte between them",
     [] {
       GifSpec s = Picture(8);
       s.beforeImage = Extension(0xF9, {0x04, 0x2C, 0x01, 0x00});
       // A zero that belongs to no block; the reader has to step over it and still find the
       // comment that follows.
       s.beforeImage.push_back(0x00);
       const auto comment = Extension(0xFE, {'a', ',', 'b'});
       s.beforeImage.insert(s.beforeImage.end(), comment.begin(), comment.end());
       return s;
     },
     ReadStatus::Ok, 8, 256},
    {"local table replaces the global one",
     [] { GifSpec s = Picture(1); s.localBits = 3; s.localTable = Table(8); s.minCodeSize = 3; s.codes = LiteralCodes(Ramp(5, 4, 8), 3); return s; },
     ReadStatus::Ok, 4, 8},
    {"no table, table field of 1 bit: black and white",
     [] { GifSpec s = Picture(1); s.globalBits = 0; s.screenTableField = 0; return s; }, ReadStatus::Ok, 1, 2},
    {"picture smaller than the screen, placed off the corner",
     [] { GifSpec s = Picture(8); s.screenWidth = 40; s.screenHeight = 30; s.left = 7; s.top = 9; return s; },
     ReadStatus::Ok, 8, 256},
    {"data in blocks of one byte", [] { GifSpec s = Picture(8); s.blockSize = 1; return s; }, ReadStatus::Ok, 8, 256},
    {"no table for 256 colours", [] { GifSpec s = Picture(8); s.globalBits = 0; s.screenTableField = 7; return s; },
     ReadStatus::Unreadable, 0, 0},
    {"signature GIF88a", [] { GifSpec s = Picture(8); s.signature = "GIF88a"; return s; }, ReadStatus::Unreadable, 0, 0},
    {"signature in lower case", [] { GifSpec s = Picture(8); s.signature = "gif89a"; return s; }, ReadStatus::Unreadable, 0, 0},
    {"a BMP signature", [] { GifSpec s = Picture(8); s.signature = "BM6\0\0\0"; return s; }, ReadStatus::Unreadable, 0, 0},
    {"trailer before any picture",
     [] { GifSpec s = Picture(8); s.beforeImage = {0x3B}; return s; }, ReadStatus::Unreadable, 0, 0},
    {"extension running to the end of the file",
     [] { GifSpec s = Picture(8); s.beforeImage = {0x21, 0xFE, 200, 'x'}; return s; }, ReadStatus::Unreadable, 0, 0},
    {"minimum code size 0", [] { GifSpec s = Picture(8); s.minCodeSize = 0; return s; }, ReadStatus::Unreadable, 0, 0},
    {"minimum code size 9", [] { GifSpec s = Picture(8); s.minCodeSize = 9; return s; }, ReadStatus::Unreadable, 0, 0},
    {"width 0", [] { GifSpec s = Picture(8); s.width = 0; return s; }, ReadStatus::Unreadable, 0, 0},
    {"height 0", [] { GifSpec s = Picture(8); s.height = 0; return s; }, ReadStatus::Unreadable, 0, 0},
};

class GifReader : public ::testing::Test {
 protected:
  PlatformFixture platform;
};

TEST_F(GifReader, HeadersTablesAndBlocks) {
  for (const ReaderCase& c : kReaderCases) {
    SCOPED_TRACE(c.what);
    const GifSpec shape = c.shape();
    ReadResult r = Read(BuildGif(shape));
    ASSERT_EQ(r.status, c.status);
    if (c.status != ReadStatus::Ok) {
      EXPECT_FALSE(r.image);
      continue;
    }
    ExpectSoundImage(r);
    ImageLock lock(r.image);
    EXPECT_EQ(lock.bitsPerPixel(), c.bits);
    EXPECT_EQ(lock.coloursUsed(), c.colours);
    // A 40-byte header is followed by four bytes per colour, so 16 colours give 104.
    EXPECT_EQ(r.headerBytes, 40 + 4 * c.colours);
    EXPECT_EQ(r.width, shape.width);
    EXPECT_EQ(r.height, shape.height);
    EXPECT_EQ(lock.xResolution(), 0);
    // When the picture has a table of its own, the global one must not show through.
    const std::vector<Rgb>& table = shape.localBits ? shape.localTable : shape.globalTable;
    for (std::uint32_t i = 0; i < c.colours; ++i) {
      const std::uint8_t* e = lock.colour(static_cast<int>(i));
      if (c.bits == 1) {
        const std::uint8_t v = i ? 255 : 0;  // black and white, whatever the file's table
        EXPECT_EQ(e[0], v);
        EXPECT_EQ(e[2], v);
      } else {
        // The Image stores blue, green, red and a zero byte, while the file's table has red first.
        EXPECT_EQ(e[0], table[i][2]) << "blue of entry " << i;
        EXPECT_EQ(e[1], table[i][1]);
        EXPECT_EQ(e[2], table[i][0]);
        EXPECT_EQ(e[3], 0);
      }
    }
    // The repeat length is the smaller of the table size and what the code size can express. With
    // two colours the code size is 2, which would allow four values, so the table sets the limit.
    ExpectIndices(r.image, Ramp(shape.width, shape.height, static_cast<int>(std::min<std::uint32_t>(c.colours, 1u << shape.minCodeSize))), shape.width);
  }
}

TEST_F(GifReader, RedAndYellowTwoColourTableReadsAsBlackAndWhite) {
  GifSpec s = Picture(1);
  // The indices are kept and the colours are not: index 0, red in the file, becomes black and
  // index 1, yellow, becomes white.
  s.globalTable = {{255, 0, 0}, {255, 255, 0}};
  ReadResult r = Read(BuildGif(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(ImageKindOf(r.image), ImageKind::BlackWhite1);
  EXPECT_EQ(r.headerBytes, 48u);
  EXPECT_EQ(ColourAt(r.image, 0, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(ColourAt(r.image, 1, 0), (std::array<std::uint8_t, 3>{255, 255, 255}));
}

TEST_F(GifReader, InterlacedRowsComeInDisplayOrder) {
  // Decoded order of a 10-row picture: 0, 8 | 4 | 2, 6 | 1, 3, 5, 7, 9.
  const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  // The small heights leave passes empty: height 1 has only row 0, and height 4 has nothing in the
  // pass that starts at row 4.
  for (int height : {1, 2, 3, 4, 5, 9, 10, 17}) {
    SCOPED_TRACE("height " + std::to_string(height));
    std::vector<int> decoded;
    // Lists the display rows in the order the file stores them: every eighth row from 0, every
    // eighth from 4, every fourth from 2, then the odd rows.
    for (int pass = 0; pass < 4; ++pass) {
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int y = start[pass]; y < height; y += step[pass]) decoded.push_back(y);
    }
    // The order written out by hand confirms the computed one for this height.
    if (height == 10) {
      EXPECT_EQ(decoded, std::vector<int>(order, order + 10));
    }
    std::vector<std::uint8_t> values;
    // Each row is three pixels holding its own display row number, so a misplaced row names
    // itself.
    for (int y : decoded) values.insert(values.end(), 3, static_cast<std::uint8_t>(y));
    GifSpec s = Picture(8, 3, height);
    s.interlaced = true;
    // Replaces the ramp codes made by Picture, which are not in interlaced order.
    s.codes = LiteralCodes(values, 8);
    ReadResult r = Read(BuildGif(s));
    ASSERT_TRUE(r.ok());
    for (int y = 0; y < height; ++y) EXPECT_EQ(IndexAt(r.image, 0, y), y) << "display row " << y;
  }
}

TEST_F(GifReader, StreamsThatEndEarlyOrTurnInvalidKeepWhatCameBefore) {
  const int w = 6, h = 8;
  // The 48 values are 0 to 47, all different, so a shifted pixel cannot go unnoticed.
  const std::vector<std::uint8_t> all = Ramp(w, h, 250);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> codes;
    std::size_t good;  // values decoded before the damage
  };
  // 20 values: three full rows of six and two pixels of the fourth.
  std::vector<std::uint8_t> half(all.begin(), all.begin() + 3 * w + 2);
  const std::vector<Case> cases = {
      {"data stop halfway (no end code)", LiteralCodes(half, 8, false), half.size()},
      {"end code halfway", LiteralCodes(half, 8, true), half.size()},
      {"no data at all", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GifSpec s = Picture(8, w, h);
    s.codes = c.codes;
    ReadResult r = Read(BuildGif(s));
    // A stream that stops early is still a picture; pixels that were never decoded have index 0.
    ASSERT_TRUE(r.ok());
    for (std::size_t i = 0; i < all.size(); ++i)
      ASSERT_EQ(IndexAt(r.image, int(i % w), int(i / w)), i < c.good ? all[i] : 0) << "value " << i;
  }
}

TEST_F(GifReader, CodesBeyondTheTableEndTheStream) {
  // clear (256), 7, 9, then 300 while the next free code is 259, then more literals.
  std::vector<int> codes = {256, 7, 9, 300, 5, 5, 257};
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (int c : codes) {
    // Packs the codes nine bits each, lowest bits first. The width stays at nine because the few
    // entries made here leave the next free code far below 512.
    bits |= std::uint32_t(c) << count;
    count += 9;
    while (count >= 8) {
      bytes.push_back(static_cast<std::uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  // Seven codes are 63 bits, so seven bits are left over for a last byte.
  bytes.push_back(static_cast<std::uint8_t>(bits));
  GifSpec s = Picture(8, 4, 2);
  s.codes = bytes;
  ReadResult r = Read(BuildGif(s));
  ASSERT_TRUE(r.ok());
  // The literals 7 and 9 survive. Code 300 ends the decoding, so the two 5s after it do not
  // appear.
  const std::uint8_t want[8] = {7, 9, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(IndexAt(r.image, i % 4, i / 4), want[i]) << i;

  // A table code right after a clear refers to nothing.
  s.codes = {0x00, 0x07, 0x02};  // 256 then 259 (9 bits each, least significant first)
  r = Read(BuildGif(s));
  ASSERT_TRUE(r.ok());
  // The clear has just emptied the table, so the first pixel is never decoded and keeps index 0.
  EXPECT_EQ(IndexAt(r.image, 0, 0), 0);
}

TEST_F(GifReader, ValuesBeyondTheTableShowEntryZero) {
  // 8 colours (a 4-bit Image) with values up to 15; 2 colours with values up to 255.
  struct Case {
    int tableBits, minCodeSize;
    std::vector<std::uint8_t> values;
    std::vector<std::uint8_t> want;
  };
  // In the first case 8 and 15 fit a 4-bit pixel but lie past the eight table entries. In the
  // second, 2 and 255 do not even fit a 1-bit pixel, and cutting 255 to its low bit would wrongly
  // give 1.
  const Case cases[] = {
      {3, 4, {1, 7, 8, 15}, {1, 7, 0, 0}},
      {1, 8, {1, 0, 2, 255}, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    GifSpec s = Picture(c.tableBits, 4, 1);
    s.minCodeSize = c.minCodeSize;
    s.codes = LiteralCodes(c.values, c.minCodeSize);
    ReadResult r = Read(BuildGif(s));
    ASSERT_TRUE(r.ok());
    ExpectSoundImage(r);
    ExpectIndices(r.image, c.want, 4);
  }
}

TEST_F(GifReader, EscStopsTheReadAndFreesThePicture) {
  // A hundred rows keep the read going long enough to reach the fourth poll.
  GifSpec s = Picture(8, 4, 100);
  const std::vector<std::uint8_t> file = BuildGif(s);
  platform.keys.escapeAfter = 4;
  ReadResult r = Read(file);
  EXPECT_EQ(r.status, ReadStatus::ReadFailed);
  EXPECT_FALSE(r.image);
  // Esc is the user's own choice, so it brings up no message, and the block count shows that the
  // half-read picture was released.
  EXPECT_TRUE(platform.messages.shown.empty());
  EXPECT_EQ(platform.blocks.live, 0);
}

TEST_F(GifReader, NoMemoryIsUnreadableAfterTheWarning) {
  for (int failAt : {1, 2}) {  // the file's bytes, the Image
    SCOPED_TRACE(failAt);
    // The count starts again in each round, so failAt refers to an allocation of this read.
    platform.blocks.allocations = 0;
    platform.blocks.failAt = failAt;
    platform.messages.shown.clear();
    ReadResult r = Read(BuildGif(Picture(8)));
    // Lack of memory gives Unreadable and exactly one warning, unlike Esc, which gives ReadFailed
    // and no message.
    EXPECT_EQ(r.status, ReadStatus::Unreadable);
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].text, Text(2004));
    EXPECT_EQ(platform.blocks.live, 0);
  }
}

TEST_F(GifReader, FileThatCannotBeOpenedIsReadFailed) {
  ReadResult r = ReadThroughPath(TempPath("missing.gif"), &ReadGif);
  EXPECT_EQ(r.status, ReadStatus::ReadFailed);
}

TEST_F(GifReader, EveryTruncationAndNoiseIsRefusedOrSound) {
  Image picture = KindPicture(ImageKind::Indexed256, 23, 17, 3);
  int result = 0;
  const auto file = WrittenBytes([&](FileStream& f) { return WriteGifTo(picture, f); }, &result);
  ASSERT_EQ(result, kWriteOk);
  ExpectTruncationsSafe(file, &ReadGifBytes);
  // The second file adds interlaced rows, a 4-bit Image and an extension, so cuts also fall in
  // places the written file does not have.
  GifSpec interlaced = Picture(3, 7, 11);
  interlaced.interlaced = true;
  interlaced.beforeImage = Extension(0xF9, {0x04, 0x2C, 0, 0});
  ExpectTruncationsSafe(BuildGif(interlaced), &ReadGifBytes);

  // Set before the noise starts, because a changed byte can hit the 16-bit width or height and ask
  // for a huge picture.
  BlockLimit limit(std::size_t(4) << 20);

  std::mt19937 rng(17);
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> noise = file;
    // Leaves the first 13 bytes, the signature and screen description, as they are, so the noise
    // gets past the first checks and reaches the tables, blocks and codes.
    for (int k = 0; k < 8; ++k) noise[13 + rng() % (noise.size() - 13)] = static_cast<std::uint8_t>(rng());
    ReadResult r = ReadGifBytes(noise.data(), noise.size());
    // Noise may be refused or accepted; only an accepted picture has anything to examine.
    if (r.ok()) ExpectSoundImage(r);
    // A failed ASSERT inside a helper returns only from that helper, so the loop has to be stopped
    // here, with the case number.
    ASSERT_FALSE(HasFatalFailure()) << "noise case " << i;
  }
}

// --- The code streams ------------------------------------------------------------------

TEST(GifLzw, DecoderReadsAcrossCallsAndKeepsTheStringState) {
  std::vector<std::uint8_t> values(5000);
  std::mt19937 rng(2);
  // Stretches of 37 values: one random, then two that repeat 0 to 3. The mix gives short and long
  // strings in the same stream.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint8_t>((i / 37) % 3 == 0 ? rng() % 4 : i % 4);
  std::vector<std::uint8_t> codes;
  {
    // The value 2 is the code size, enough for the pixel values 0 to 3.
    GifLzwEncoder encoder(2, &codes);
    encoder.put(values.data(), values.size());
    encoder.finish();
  }
  // Sub-blocks of 255 and the terminator, joined back.
  const std::size_t joined = JoinGifSubBlocks(codes.data(), codes.size());
  // With pieces of one value, a string decoded from a single code is handed out over several
  // calls, so the decoder has to remember where it stopped.
  for (std::size_t piece : {1u, 7u, 4096u}) {
    GifLzwDecoder decoder(2, codes.data(), joined);
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buf(piece);
    std::size_t got;
    while ((got = decoder.read(buf.data(), piece)) > 0) out.insert(out.end(), buf.begin(), buf.begin() + got);
    EXPECT_EQ(out, values) << "pieces of " << piece;
    // The loop ends when a read gives nothing; the decoder must then also report that its stream
    // is finished.
    EXPECT_TRUE(decoder.ended());
  }
}

TEST(GifLzw, JoiningSubBlocksStopsAtTheTerminatorOrTheEnd) {
  // Blocks of two and one bytes, then the zero that ends them; the 5 and x behind it are not
  // joined. The result is moved to the front of the same buffer.
  std::vector<std::uint8_t> a = {2, 'a', 'b', 1, 'c', 0, 5, 'x'};
  EXPECT_EQ(JoinGifSubBlocks(a.data(), a.size()), 3u);
  EXPECT_EQ(std::string(a.begin(), a.begin() + 3), "abc");
  // The last length claims nine bytes but only one is left, so that one is taken and the total is
  // again 3.
  std::vector<std::uint8_t> b = {2, 'a', 'b', 9, 'c'};
  EXPECT_EQ(JoinGifSubBlocks(b.data(), b.size()), 3u);
}

// --- Writing ----------------------------------------------------------------------------

class GifWriter : public ::testing::Test {
 protected:
  PlatformFixture platform;
};

TEST_F(GifWriter, LayoutOfEachDepth) {
  struct Case {
    ImageKind kind;
    std::uint8_t flags;
    int entries;
    int minCodeSize;
  };
  // The top bit of the flags marks a global table and the low three bits give its size as 2 to the
  // power of n + 1: 0xF7 has 7 for 256 entries, 0xB3 has 3 for 16 and 0x80 has 0 for 2.
  const Case cases[] = {
      {ImageKind::Indexed256, 0xF7, 256, 8},
      {ImageKind::Gray8, 0xF7, 256, 8},
      {ImageKind::Indexed16, 0xB3, 16, 4},
      {ImageKind::BlackWhite1, 0x80, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Image image = KindPicture(c.kind, 13, 6, 1);
    int result = 0;
    const auto f = WrittenBytes([&](FileStream& s) { return WriteGifTo(image, s); }, &result);
    ASSERT_EQ(result, kWriteOk);
    // 13 bytes of header, three per table entry, ten of picture descriptor and one for the code
    // size. Checked first because the lines below index into these bytes.
    ASSERT_GT(f.size(), 13u + 3 * c.entries + 11);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "GIF87a");
    EXPECT_EQ(Get16(&f[6]), 13);
    EXPECT_EQ(Get16(&f[8]), 6);
    EXPECT_EQ(f[10], c.flags);
    EXPECT_EQ(f[11], 0);
    EXPECT_EQ(f[12], 0);
    ImageLock lock(image);
    for (int i = 0; i < c.entries; ++i) {
      ASSERT_EQ(f[13 + 3 * i], lock.colour(i)[2]) << "red of entry " << i;
      ASSERT_EQ(f[14 + 3 * i], lock.colour(i)[1]);
      ASSERT_EQ(f[15 + 3 * i], lock.colour(i)[0]);
    }
    const std::size_t d = 13 + 3 * c.entries;
    // The marker, left and top of zero, width 13 and height 6 with the low byte first, and flags
    // of zero: no local table and no interlace.
    const std::uint8_t descriptor[10] = {0x2C, 0, 0, 0, 0, 13, 0, 6, 0, 0};
    EXPECT_EQ(std::memcmp(&f[d], descriptor, 10), 0);
    EXPECT_EQ(f[d + 10], c.minCodeSize);
    EXPECT_EQ(f[f.size() - 2], 0) << "terminator block";
    EXPECT_EQ(f.back(), 0x3B) << "trailer";
    ReadResult back = ReadGifBytes(f.data(), f.size());
    ASSERT_TRUE(back.ok());
    // Gray8 and Indexed256 are written with the same flags and code size, so the header alone
    // cannot bring the kind back.
    EXPECT_EQ(ImageKindOf(back.image), c.kind);
    EXPECT_EQ(ColourDifference(back.image, image), "");
  }
}

TEST_F(GifWriter, ShortTablesArePaddedWithBlack) {
  Image image = Image::Create(4, 4, 8, 5);
  {
    ImageLock lock(image);
    // Fills the three colour bytes of an entry and leaves the fourth alone. The values are 40 to
    // 44, none of them zero, so real entries differ from the padding.
    for (int i = 0; i < 5; ++i) std::memset(lock.colour(i), 40 + i, 3);
  }
  int result = 0;
  const auto f = WrittenBytes([&](FileStream& s) { return WriteGifTo(image, s); }, &result);
  ASSERT_EQ(result, kWriteOk);
  EXPECT_EQ(f[13 + 3 * 4], 44);
  // The three bytes joined by OR are zero only when each of them is.
  for (int i = 5; i < 256; ++i) ASSERT_EQ(f[13 + 3 * i] | f[14 + 3 * i] | f[15 + 3 * i], 0) << i;
}

TEST_F(GifWriter, OneBitPicturesUseCodeSizeTwoWithClearFourAndEndFive) {
  Image image = KindPicture(ImageKind::BlackWhite1, 61, 19, 4);
  int result = 0;
  const auto f = WrittenBytes([&](FileStream& s) { return WriteGifTo(image, s); }, &result);
  ASSERT_EQ(result, kWriteOk);
  std::vector<std::uint8_t> codes;
  int m = 0;
  ASSERT_TRUE(WrittenGifCodes(f, &codes, &m));
  EXPECT_EQ(m, 2);
  const CodeWalk walk = WalkGifCodes(codes, m);
  // The first and last codes are looked at next, which needs a list that is not empty.
  ASSERT_FALSE(walk.codes.empty());
  EXPECT_EQ(walk.codes.front(), 4);
  EXPECT_TRUE(walk.endSeen);
  EXPECT_EQ(walk.codes.back(), 5);
  // Code size 2 leaves room for the literals 2 and 3, but a 1-bit picture has no such pixels.
  for (int code : walk.codes) EXPECT_NE(code, 2) << "pixel values are 0 and 1 only";
  ReadResult back = ReadGifBytes(f.data(), f.size());
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(IndexDifference(back.image, image), "");
}

TEST_F(GifWriter, NoiseMakesTheEncoderClearWhenTheFreeCodePasses4093) {
  const int w = 1000, h = 1000;
  // A million random pixels hardly ever repeat a long string, so the code table fills up quickly
  // and over and over.
  Image image = Image::Create(w, h, 8, 256);
  {
    ImageLock lock(image);
    std::mt19937 rng(9);
    // A gray table that runs downwards, 255 for index 0, so index and gray value are not the same
    // number.
    for (int i = 0; i < 256; ++i) std::memset(lock.colour(i), 255 - i, 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) lock.rowFromBottom(y)[x] = static_cast<std::uint8_t>(rng());
  }
  int result = 0;
  const auto f = WrittenBytes([&](FileStream& s) { return WriteGifTo(image, s); }, &result);
  ASSERT_EQ(result, kWriteOk);
  std::vector<std::uint8_t> codes;
  int m = 0;
  ASSERT_TRUE(WrittenGifCodes(f, &codes, &m));
  const CodeWalk walk = WalkGifCodes(codes, m);
  EXPECT_TRUE(walk.endSeen);
  // Twelve bits is the widest code GIF allows, which is why the table has to be cleared before it
  // outgrows 4096 codes.
  EXPECT_EQ(walk.widest, 12);
  // About one table per 4000 pixels of noise.
  EXPECT_GT(walk.freeAtClear.size(), 200u);
  // The decoder, one entry behind the encoder, has 4093 as its next code at each clear.
  for (int free : walk.freeAtClear) ASSERT_EQ(free, 4093);
  ReadResult back = ReadGifBytes(f.data(), f.size());
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(IndexDifference(back.image, image), "");
}

TEST_F(GifWriter, RoundTripsArePixelIdentical) {
  const ImageKind kinds[] = {ImageKind::Gray8, ImageKind::Indexed256, ImageKind::Indexed16,
                             ImageKind::BlackWhite1};
  // A single pixel, an odd size, a wide and a tall picture. A row of 37 pixels does not fill its
  // last byte at one bit per pixel, since five bytes hold 40.
  const int sizes[][2] = {{1, 1}, {37, 23}, {300, 7}, {5, 200}};
  for (ImageKind kind : kinds)
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " at " + std::to_string(size[0]) + "x" +
                   std::to_string(size[1]));
      Image image = KindPicture(kind, size[0], size[1], 7);
      int result = 0;
      const auto f = WrittenBytes([&](FileStream& s) { return WriteGifTo(image, s); }, &result);
      ASSERT_EQ(result, kWriteOk);
      ReadResult back = ReadGifBytes(f.data(), f.size());
      ASSERT_TRUE(back.ok());
      EXPECT_EQ(ImageKindOf(back.image), kind);
      // Indices and colours are compared separately, because two tables in a different order could
      // show the same colours.
      EXPECT_EQ(IndexDifference(back.image, image), "");
      EXPECT_EQ(ColourDifference(back.image, image), "");
    }
}

TEST_F(GifWriter, TrueColourIsRefusedWithTheWarning) {
  Image image = KindPicture(ImageKind::Rgb24, 4, 4, 1);
  const std::string path = TempPath("rgb.gif");
  // The refusal must leave no file behind, which the last check of this test looks for.
  EXPECT_EQ(WriteGif(image, path.c_str()), kGifNotWritten);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, "GIF file is not available for 24-bit true color image.");
  EXPECT_FALSE(FileExists(path.c_str()));
}

TEST_F(GifWriter, FailuresAndEsc) {
  Image image = KindPicture(ImageKind::Indexed256, 64, 64, 2);
  // An empty Image ends as aborted and without a message; the count of one below belongs to the
  // missing folder alone.
  EXPECT_EQ(WriteGif(Image(), TempPath("none.gif").c_str()), kWriteAborted);

  EXPECT_EQ(WriteGif(image, (TempPath("no-such-folder") + "/x.gif").c_str()), kGifNotWritten);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, Text(2329));

  int ok = 0;
  // A first run without a limit gives the full size, from which the last limit is derived.
  const std::size_t size = WrittenBytes([&](FileStream& s) { return WriteGifTo(image, s); }, &ok).size();
  ASSERT_EQ(ok, kWriteOk);
  // The disk fills up inside the signature, right after the 13 header bytes, in the code data that
  // starts at 792, and just before the trailer byte.
  for (std::size_t limit : {std::size_t(3), std::size_t(13), std::size_t(800), size - 1}) {
    MemoryFile full;
    full.setWriteLimit(limit);
    EXPECT_EQ(WriteGifTo(image, full), kWriteFailed) << "disk full after " << limit;
  }

  // The write polls often enough on 64 rows to reach the tenth poll, and the result must be
  // kWriteAborted, not the kWriteFailed of a full disk.
  platform.keys.escapeAfter = 10;
  MemoryFile file;
  EXPECT_EQ(WriteGifTo(image, file), kWriteAborted);
}

TEST_F(GifWriter, WritesThroughThePath) {
  Image image = KindPicture(ImageKind::Indexed16, 40, 30, 5);
  const std::string path = TempPath("sixteen.gif");
  ASSERT_EQ(WriteGif(image, path.c_str()), kWriteOk);
  // Reads back from the disk, so opening, writing and closing the real file are covered as well as
  // the layout.
  ReadResult back = ReadThroughPath(path, &ReadGif);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(IndexDifference(back.image, image), "");
  RemoveFile(path.c_str());
}

}  // namespace
}  // namespace quill::test
