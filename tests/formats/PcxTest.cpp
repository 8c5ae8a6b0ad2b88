// The PCX reader and writer: the four layouts and their tables, the gray mark, the
// 256-colour palette marker, stored and run-length lines, layouts refused, the written
// header and runs, round trips, failures and truncations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "TestSupport.h"
#include "formats/BmpTestSupport.h"
#include "formats/ByteReader.h"
#include "formats/GifTiffPcxTgaSupport.h"
#include "formats/Pcx.h"
#include "shell/StringTable.h"

namespace quill::test {
namespace {

ReadResult Read(const std::vector<std::uint8_t>& bytes) { return ReadPcxBytes(bytes.data(), bytes.size()); }

// One PCX file to be built: header fields, line data and the palette at the end. Nothing ties the
// fields together, so a case can alter one and leave the rest contradicting it. xMax and yMax are
// the last column and line, inclusive: a width of 21 from xMin 0 needs xMax 20.
struct PcxSpec {
  std::uint8_t manufacturer = 10, version = 5, encoding = 1, bitsPerPlane = 8, planes = 1;
  std::uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0, hDpi = 300, vDpi = 300;
  std::uint16_t bytesPerLine = 0, paletteInfo = 1;
  std::uint8_t headerPalette[48] = {};
  std::vector<std::uint8_t> data;  // the lines as stored
  bool endPalette = false;
  std::uint8_t marker = 12;
  std::uint8_t palette[768] = {};
};

// Writes the fields in file order with no checks, so a broken spec gives an equally broken file.
std::vector<std::uint8_t> BuildPcx(const PcxSpec& s) {
  ByteWriter w;
  w.u8(s.manufacturer);
  w.u8(s.version);
  w.u8(s.encoding);
  w.u8(s.bitsPerPlane);
  w.u16le(s.xMin);
  w.u16le(s.yMin);
  w.u16le(s.xMax);
  w.u16le(s.yMax);
  w.u16le(s.hDpi);
  w.u16le(s.vDpi);
  w.bytes(s.headerPalette, 48);
  w.u8(0);
  w.u8(s.planes);
  w.u16le(s.bytesPerLine);
  w.u16le(s.paletteInfo);
  // The fields end at byte 70, so this adds 58 zeros; the line data has to start at byte 128.
  w.fill(128 - w.size(), 0);
  w.bytes(s.data.data(), s.data.size());
  if (s.endPalette) {
    // The marker and 768 palette bytes form the last 769 bytes of the file.
    w.u8(s.marker);
    w.bytes(s.palette, 768);
  }
  return w.take();
}

// Lines as the simplest encoder writes them: every byte alone, those of 192 and more as a
// run of one.
std::vector<std::uint8_t> Literal(const std::vector<std::uint8_t>& lines) {
  std::vector<std::uint8_t> out;
  for (std::uint8_t b : lines) {
    // A byte of 192 or more would be taken for a run count, so it needs a count of its own: 200
    // becomes 193, 200, while 191 stays as it is.
    if (b >= 192) out.push_back(193);
    out.push_back(b);
  }
  return out;
}

// A picture of planes x bytesPerLine bytes per line, byte(plane, i, y).
std::vector<std::uint8_t> Lines(int height, int planes, int bytesPerLine,
                                const std::function<int(int, int, int)>& byte) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < height; ++y)
    for (int p = 0; p < planes; ++p)
      for (int i = 0; i < bytesPerLine; ++i) out.push_back(static_cast<std::uint8_t>(byte(p, i, y)));
  return out;
}

// Depends on nothing but its arguments, so FileColour can make the same bytes again. For p 1, i 2,
// y 3 the sum is 97 + 62 + 171 + 6 = 336, which gives 80.
int Noise(int p, int i, int y) { return (p * 97 + i * 31 + y * 57 + (i * y) % 13) & 0xFF; }

// Makes a consistent file filled with Noise; the cases then change single fields of it.
PcxSpec Layout(int bitsPerPlane, int planes, int width, int height, int bytesPerLine = 0) {
  PcxSpec s;
  s.bitsPerPlane = static_cast<std::uint8_t>(bitsPerPlane);
  s.planes = static_cast<std::uint8_t>(planes);
  s.xMax = static_cast<std::uint16_t>(width - 1);
  s.yMax = static_cast<std::uint16_t>(height - 1);
  // With bytesPerLine 0 the line takes the fewest whole bytes: 21 pixels of 1 bit need (21 + 7) /
  // 8 = 3, of 8 bits 21.
  s.bytesPerLine = static_cast<std::uint16_t>(bytesPerLine ? bytesPerLine : (width * bitsPerPlane + 7) / 8);
  s.data = Literal(Lines(height, planes, s.bytesPerLine, Noise));
  for (int i = 0; i < 48; ++i) s.headerPalette[i] = static_cast<std::uint8_t>(i * 5);
  // Entry k is the gray 255 - k, the reverse of its index, so a reader that took the index itself
  // for the gray level would be caught.
  for (int i = 0; i < 768; ++i) s.palette[i] = static_cast<std::uint8_t>(255 - i / 3);
  s.endPalette = bitsPerPlane == 8 && planes == 1;
  return s;
}

// The colour the file means at pixel x of line y.
std::array<std::uint8_t, 3> FileColour(const PcxSpec& s, int x, int y) {
  // Starts from Noise again instead of decoding s.data, so the expected colour does not depend on
  // any run-length code. It holds only for specs whose data still comes from Noise with the same
  // height, planes and bytes per line.
  const std::vector<std::uint8_t> lines = Lines(s.yMax - s.yMin + 1, s.planes, s.bytesPerLine, Noise);
  const std::uint8_t* line = lines.data() + std::size_t(y) * s.planes * s.bytesPerLine;
  // The leftmost pixel is the top bit of its byte: x = 10 is in byte 1, shifted right by 7 - 2 =
  // 5.
  auto bit = [&](int plane) { return (line[plane * s.bytesPerLine + x / 8] >> (7 - (x & 7))) & 1; };
  // The planes are stored red, green, blue; the result is blue first, the order ColourAt gives.
  if (s.bitsPerPlane == 8 && s.planes == 3)
    return {line[2 * s.bytesPerLine + x], line[s.bytesPerLine + x], line[x]};
  if (s.bitsPerPlane == 1 && s.planes == 1) {
    const std::uint8_t v = bit(0) ? 255 : 0;
    return {v, v, v};
  }
  int index = 0;
  const std::uint8_t* table = s.palette;
  if (s.planes == 4) {
    // Plane 3 is the high bit of the index: planes 0 and 3 set give 8 + 1 = 9.
    index = bit(3) * 8 + bit(2) * 4 + bit(1) * 2 + bit(0);
    table = s.headerPalette;
  } else {
    index = line[x];
    // With the gray mark the byte is the level itself and no table is used.
    if (s.paletteInfo == 2) return {line[x], line[x], line[x]};
  }
  // Both tables hold red, green, blue, so the entry is turned round to blue first.
  return {table[3 * index + 2], table[3 * index + 1], table[3 * index]};
}

// One spec and what reading it must give. The kind is compared only when the status is Ok.
struct ReaderCase {
  const char* what;
  std::function<PcxSpec()> shape;
  ReadStatus status;
  ImageKind kind;
};

// The accepted rows also cover a spare byte per plane line (22 bytes for 21 pixels) and a gray
// file with no end palette. A wrong manufacturer byte must give NotThisFormat; the other refused
// rows keep that byte right and must give Unreadable.
const ReaderCase kReaderCases[] = {
    {"1 bit, 1 plane: black and white whatever the header palette", [] { return Layout(1, 1, 21, 5); }, ReadStatus::Ok, ImageKind::BlackWhite1},
    {"1 bit, 4 planes: the header's 16 colours", [] { return Layout(1, 4, 21, 5); }, ReadStatus::Ok, ImageKind::Indexed16},
    {"8 bits, 1 plane: the palette at the end", [] { return Layout(8, 1, 21, 5); }, ReadStatus::Ok, ImageKind::Indexed256},
    {"8 bits, 3 planes: true colour", [] { return Layout(8, 3, 21, 5); }, ReadStatus::Ok, ImageKind::Rgb24},
    {"even bytes per line beyond the picture", [] { return Layout(8, 3, 21, 5, 22); }, ReadStatus::Ok, ImageKind::Rgb24},
    {"gray mark without a palette at the end",
     [] { PcxSpec s = Layout(8, 1, 21, 5); s.paletteInfo = 2; s.endPalette = false; return s; }, ReadStatus::Ok, ImageKind::Gray8},
    {"stored lines (encoding 0) with bytes of 192 and more",
     [] { PcxSpec s = Layout(8, 3, 21, 5); s.encoding = 0; s.data = Lines(5, 3, 21, Noise); return s; }, ReadStatus::Ok, ImageKind::Rgb24},
    {"version 3 1-bit file", [] { PcxSpec s = Layout(1, 1, 9, 3); s.version = 3; return s; }, ReadStatus::Ok, ImageKind::BlackWhite1},
    {"palette marker not 12", [] { PcxSpec s = Layout(8, 1, 21, 5); s.marker = 13; return s; }, ReadStatus::Unreadable, ImageKind::None},
    {"no palette at the end", [] { PcxSpec s = Layout(8, 1, 21, 5); s.endPalette = false; return s; }, ReadStatus::Unreadable, ImageKind::None},
    {"2 bits, 1 plane", [] { return Layout(2, 1, 21, 5); }, ReadStatus::Unreadable, ImageKind::None},
    {"4 bits, 1 plane", [] { return Layout(4, 1, 21, 5); }, ReadStatus::Unreadable, ImageKind::None},
    {"1 bit, 2 planes", [] { return Layout(1, 2, 21, 5); }, ReadStatus::Unreadable, ImageKind::None},
    {"1 bit, 3 planes", [] { return Layout(1, 3, 21, 5); }, ReadStatus::Unreadable, ImageKind::None},
    {"8 bits, 4 planes", [] { return Layout(8, 4, 21, 5); }, ReadStatus::Unreadable, ImageKind::None},
    {"24 bits, 1 plane", [] { return Layout(24, 1, 21, 5); }, ReadStatus::Unreadable, ImageKind::None},
    {"lines shorter than the picture", [] { return Layout(8, 3, 21, 5, 20); }, ReadStatus::Unreadable, ImageKind::None},
    {"last column before the first", [] { PcxSpec s = Layout(8, 3, 21, 5); s.xMin = 30; return s; }, ReadStatus::Unreadable, ImageKind::None},
    {"manufacturer 11", [] { PcxSpec s = Layout(8, 3, 21, 5); s.manufacturer = 11; return s; }, ReadStatus::NotThisFormat, ImageKind::None},
};

class PcxReader : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so key and memory settings left by one
  // test do not reach the next.
  PlatformFixture platform;
};

TEST_F(PcxReader, LayoutsTablesAndMarks) {
  for (const ReaderCase& c : kReaderCases) {
    SCOPED_TRACE(c.what);
    const PcxSpec shape = c.shape();
    ReadResult r = Read(BuildPcx(shape));
    ASSERT_EQ(r.status, c.status);
    // A refused file must leave no image behind, and there are no pixels to compare.
    if (c.status != ReadStatus::Ok) {
      EXPECT_FALSE(r.image);
      continue;
    }
    ExpectSoundImage(r);
    EXPECT_EQ(ImageKindOf(r.image), c.kind);
    EXPECT_EQ(r.width, shape.xMax - shape.xMin + 1);
    EXPECT_EQ(r.height, shape.yMax - shape.yMin + 1);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) ASSERT_EQ(ColourAt(r.image, x, y), FileColour(shape, x, y)) << x << "," << y;
  }
}

TEST_F(PcxReader, SixteenColoursTakePlaneThreeAsTheHighBit) {
  // One line of 8 pixels; pixel k has plane k & 3 set only, pixel 7 all planes.
  PcxSpec s = Layout(1, 4, 8, 1);
  // The four bytes are 0x91, 0x61, 0x21 and 0x11, one per plane. All are below 192, so Literal
  // adds no counts.
  s.data = Literal({0x81 | 0x10, 0x41 | 0x20, 0x21, 0x11 | 0x01});
  // plane 0: 10010001, plane 1: 01100001, plane 2: 00100001, plane 3: 00010001
  ReadResult r = Read(BuildPcx(s));
  ASSERT_TRUE(r.ok());
  // Pixel 2 is set in planes 1 and 2 and gives 2 + 4 = 6; pixel 3 is set in planes 0 and 3 and
  // gives 9.
  const int want[8] = {1, 2, 2 | 4 | 0, 8 | 1, 0, 0, 0, 15};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(IndexAt(r.image, x, 0), want[x]) << x;
}

TEST_F(PcxReader, OffsetOriginSizesAndResolution) {
  PcxSpec s = Layout(8, 3, 100, 2);
  // Both corners move by the same amount, so the size stays 109 - 10 + 1 = 100 by 2 and the line
  // data still fits.
  s.xMin = 10;
  s.xMax = 109;
  s.yMin = 5;
  s.yMax = 6;
  s.hDpi = 300;
  s.vDpi = 72;
  ReadResult r = Read(BuildPcx(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 2);
  ImageLock lock(r.image);
  // Dots per inch become pixels per metre with the fraction cut off: 300 / 0.0254 is 11811.02, and
  // 72 / 0.0254 is 2834.6, which gives 2834, not 2835.
  EXPECT_EQ(lock.xResolution(), 11811);
  EXPECT_EQ(lock.yResolution(), 2834);
}

TEST_F(PcxReader, RunsStopAtTheEndOfTheLineAndMissingLinesReadAsZero) {
  // Width 4, one plane of 8 bits: a run of 6 in the first line is cut at 4; the next line
  // starts afresh; the file then ends halfway through the third line.
  PcxSpec s = Layout(8, 1, 4, 4);
  s.data = {192 + 6, 7, 1, 2, 3, 4, 9};
  ReadResult r = Read(BuildPcx(s));
  ASSERT_TRUE(r.ok());
  const int want[4][4] = {{7, 7, 7, 7}, {1, 2, 3, 4}, {9, 0, 0, 0}, {0, 0, 0, 0}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(IndexAt(r.image, x, y), want[y][x]) << x << "," << y;
}

TEST_F(PcxReader, ShortFilesEscAndMemory) {
  // The first byte is right, but the file is one byte short of a whole header.
  EXPECT_EQ(Read(std::vector<std::uint8_t>(127, 10)).status, ReadStatus::NotThisFormat);
  EXPECT_EQ(Read({}).status, ReadStatus::NotThisFormat);
  EXPECT_EQ(ReadThroughPath(TempPath("missing.pcx"), &ReadPcx).status, ReadStatus::ReadFailed);

  const auto file = BuildPcx(Layout(8, 3, 9, 300));
  platform.keys.escapeAfter = 4;
  EXPECT_EQ(Read(file).status, ReadStatus::ReadFailed);
  // A read stopped by Esc must give back every block it took.
  EXPECT_EQ(platform.blocks.live, 0);
  // Esc is switched off and the old messages are cleared, so that the one message counted below
  // belongs to the memory failure.
  platform.keys.escapeAfter = 0;
  platform.messages.shown.clear();
  platform.blocks.failAt = 1;
  EXPECT_EQ(Read(file).status, ReadStatus::Unreadable);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, Text(2004));
}

TEST_F(PcxReader, EveryTruncationAndNoiseIsRefusedOrSound) {
  for (const KindCase& k : kAllKinds) {
    SCOPED_TRACE(k.name);
    Image picture = KindPicture(k.kind, 13, 9, 5);
    int result = 0;
    // Damage starts from a valid file, so that truncations and noise reach past the first header
    // checks.
    const auto file = WrittenBytes([&](FileStream& f) { return WritePcxTo(picture, f); }, &result);
    ASSERT_EQ(result, kWriteOk);
    ExpectTruncationsSafe(file, &ReadPcxBytes);
    // Noise can land in the 16-bit corner fields and claim up to 65536 pixels a side; the limit of
    // 4 MiB is there for such sizes.
    BlockLimit limit(std::size_t(4) << 20);
    // The seed is fixed for each kind, so a reported noise case number can be run again.
    std::mt19937 rng(static_cast<unsigned>(k.kind));
    for (int i = 0; i < 200; ++i) {
      std::vector<std::uint8_t> noise = file;
      // The same position may be drawn twice, so at most four bytes differ from the valid file.
      for (int n = 0; n < 4; ++n) noise[rng() % noise.size()] = static_cast<std::uint8_t>(rng());
      ReadResult r = Read(noise);
      if (r.ok()) ExpectSoundImage(r);
      // A fatal failure inside ExpectSoundImage returns only from that function; this check ends
      // the test at the first bad case.
      ASSERT_FALSE(HasFatalFailure()) << "noise case " << i;
    }
  }
}

// --- Writing ----------------------------------------------------------------------------

class PcxWriter : public ::testing::Test {
 protected:
  PlatformFixture platform;
};

// EXPECT is used because GoogleTest's ASSERT macros need a void function; after a failed write the
// bytes written so far are still returned.
std::vector<std::uint8_t> Written(const Image& image) {
  int result = 0;
  const auto f = WrittenBytes([&](FileStream& s) { return WritePcxTo(image, s); }, &result);
  EXPECT_EQ(result, kWriteOk);
  return f;
}

TEST_F(PcxWriter, HeaderOfEachKind) {
  struct Case {
    ImageKind kind;
    int bitsPerPlane, planes, bytesPerLine, paletteInfo;
    bool endPalette;
  };
  // An odd width shows that lines are not padded: 13 bytes at 8 bits, and (13 + 7) / 8 = 2 bytes
  // at 1 bit.
  const int w = 13;
  const Case cases[] = {
      {ImageKind::BlackWhite1, 1, 1, 2, 1, false}, {ImageKind::Indexed16, 1, 4, 2, 1, false},
      {ImageKind::Indexed256, 8, 1, 13, 1, true},  {ImageKind::Gray8, 8, 1, 13, 2, false},
      {ImageKind::Rgb24, 8, 3, 13, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Image image = KindPicture(c.kind, w, 4, 3);
    const auto f = Written(image);
    ASSERT_GT(f.size(), 128u);
    ByteReader h(f);
    EXPECT_EQ(h.u8At(0), 10);
    EXPECT_EQ(h.u8At(1), 5);
    EXPECT_EQ(h.u8At(2), 1);
    EXPECT_EQ(h.u8At(3), c.bitsPerPlane);
    EXPECT_EQ(h.u16leAt(4), 0);
    EXPECT_EQ(h.u16leAt(6), 0);
    EXPECT_EQ(h.u16leAt(8), w - 1);
    EXPECT_EQ(h.u16leAt(10), 3);
    // 11811 * 0.0254 is 299.9994, so the writer has to round; cutting the fraction off would give
    // 299.
    EXPECT_EQ(h.u16leAt(12), 300) << "11811 pixels per metre";
    EXPECT_EQ(h.u16leAt(14), 300);
    EXPECT_EQ(h.u8At(64), 0);
    EXPECT_EQ(h.u8At(65), c.planes);
    EXPECT_EQ(h.u16leAt(66), c.bytesPerLine) << "not rounded up to an even number";
    EXPECT_EQ(h.u16leAt(68), c.paletteInfo);
    for (int i = 70; i < 128; ++i) ASSERT_EQ(f[i], 0) << i;
    ImageLock lock(image);
    // Only the 16-colour kind stores its table here. A black and white file has white as entry 1,
    // and everything else is zero.
    for (int i = 0; i < 16; ++i) {
      std::array<std::uint8_t, 3> want = {0, 0, 0};
      if (c.kind == ImageKind::Indexed16) want = {lock.colour(i)[2], lock.colour(i)[1], lock.colour(i)[0]};
      if (c.kind == ImageKind::BlackWhite1 && i == 1) want = {255, 255, 255};
      EXPECT_EQ((std::array<std::uint8_t, 3>{f[16 + 3 * i], f[17 + 3 * i], f[18 + 3 * i]}), want) << "entry " << i;
    }
    // The size test keeps the index from wrapping below zero. The kinds without an end palette
    // stay far below 897 bytes at 13 by 4, so a chance 12 cannot pass for a marker.
    const bool marker = f.size() > 128 + 769 && f[f.size() - 769] == 12;
    EXPECT_EQ(marker, c.endPalette);
    if (c.endPalette) {
      for (int i = 0; i < 256; ++i) ASSERT_EQ(f[f.size() - 768 + 3 * i], lock.colour(i)[2]) << "red " << i;
    }
    ReadResult back = Read(f);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(ImageKindOf(back.image), c.kind);
    EXPECT_EQ(ColourDifference(back.image, image), "");
  }
}

TEST_F(PcxWriter, RunsAndSingleBytes) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> encoded;
  };
  std::vector<std::uint8_t> hundred(100, 7);
  // A count byte is 192 plus the length and stops at 255, a run of 63. The single 250 left over
  // from 64 still needs its 193, being 192 or more.
  const Case cases[] = {
      {"a run of 100 is a run of 63 and a run of 37", hundred, {255, 7, 192 + 37, 7}},
      {"a lone 200", {200}, {193, 200}},
      {"a lone 191", {191}, {191}},
      {"two equal bytes make a run", {5, 5, 9}, {194, 5, 9}},
      {"64 equal bytes: a run of 63 and a single byte", std::vector<std::uint8_t>(64, 250), {255, 250, 193, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = Image::Create(static_cast<int>(c.row.size()), 1, 8, 256);
    {
      ImageLock lock(image);
      std::memcpy(lock.rowFromTop(0), c.row.data(), c.row.size());
    }
    const auto f = Written(image);
    // An exact size: header, encoded line, then marker and palette, with no padding between them.
    ASSERT_EQ(f.size(), 128 + c.encoded.size() + 769);
    EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 128, f.end() - 769), c.encoded);
  }
}

TEST_F(PcxWriter, RoundTripsOfEveryKind) {
  // Widths 1 and 37 leave unused bits in the last byte of 1-bit lines; at 8 bits, 300 pixels are
  // longer than any single run.
  for (const KindCase& k : kAllKinds)
    for (const auto& size : {std::pair<int, int>{1, 1}, {37, 23}, {300, 5}}) {
      SCOPED_TRACE(std::string(k.name) + " " + std::to_string(size.first));
      Image image = KindPicture(k.kind, size.first, size.second, 9);
      const auto f = Written(image);
      ReadResult back = Read(f);
      ASSERT_TRUE(back.ok());
      EXPECT_EQ(ImageKindOf(back.image), k.kind);
      EXPECT_EQ(ColourDifference(back.image, image), "");
      // Equal colours could hide a changed index where two entries share a colour, so the indices
      // are compared as well; true colour has none.
      if (k.kind != ImageKind::Rgb24) {
        EXPECT_EQ(IndexDifference(back.image, image), "");
      }
      ImageLock lock(back.image);
      EXPECT_EQ(lock.xResolution(), 11811);
    }
}

TEST_F(PcxWriter, FailuresAndEsc) {
  Image image = KindPicture(ImageKind::Indexed256, 60, 50, 1);
  EXPECT_EQ(WritePcx(Image(), TempPath("none.pcx").c_str()), kWriteAborted);
  EXPECT_EQ(WritePcx(image, (TempPath("no-such-folder") + "/x.pcx").c_str()), kPcxNotCreated);
  // The count covers both calls above: only one message may appear for the empty image and the
  // missing folder together.
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, Text(2329));
  // Taken while writing still succeeds, as the limits below are measured from the full size.
  const std::size_t size = Written(image).size();
  // 10 stops inside the header, the last two inside the end palette; size - 1 shows that losing
  // only the final byte must be reported too.
  for (std::size_t limit : {std::size_t(10), std::size_t(500), size - 100, size - 1}) {
    MemoryFile full;
    full.setWriteLimit(limit);
    EXPECT_EQ(WritePcxTo(image, full), kWriteFailed) << "full after " << limit;
  }
  platform.keys.escapeAfter = 5;
  MemoryFile file;
  EXPECT_EQ(WritePcxTo(image, file), kWriteAborted);
  // Without this reset, Esc could also stop the write to a path below.
  platform.keys.escapeAfter = 0;

  const std::string path = TempPath("path.pcx");
  ASSERT_EQ(WritePcx(image, path.c_str()), kWriteOk);
  ReadResult back = ReadThroughPath(path, &ReadPcx);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(ColourDifference(back.image, image), "");
  RemoveFile(path.c_str());
}

}  // namespace
}  // namespace quill::test
