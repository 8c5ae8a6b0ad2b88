// The shared byte reader and writer: byte order, bounds and the sticky error.
#include <gtest/gtest.h>

#include <vector>

#include "formats/ByteReader.h"

namespace quill {
namespace {

// Exercises a reader that walks a byte array with a moving position and an error that stays set,
// and a writer that appends fields and patches earlier ones. The reader tests share these seven
// bytes; each value is its offset plus one, so an expected number shows which bytes were read and
// in which order. A failed reader cannot be rewound, so each case starts with a reader of its own.
const std::vector<std::uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};

TEST(ByteReader, ByteOrders) {
  ByteReader r(kBytes);
  EXPECT_EQ(r.u8(), 0x01);
  EXPECT_EQ(r.u16le(), 0x0302);
  EXPECT_EQ(r.u16be(), 0x0405);
  EXPECT_EQ(r.offset(), 5u);
  ASSERT_TRUE(r.seek(0));
  EXPECT_EQ(r.u32le(), 0x04030201u);
  ASSERT_TRUE(r.seek(1));
  EXPECT_EQ(r.u32be(), 0x02030405u);
  EXPECT_EQ(r.u32leAt(3), 0x07060504u);
  EXPECT_EQ(r.u16beAt(5), 0x0607);
  EXPECT_EQ(r.offset(), 5u) << "reads at an offset do not move the position";
  EXPECT_TRUE(r.ok());
}

// Each row: a read that does not fit, after which everything fails.
TEST(ByteReader, ReadsPastTheEndFailAndStayFailed) {
  struct Case {
    const char* name;
    bool (*overrun)(ByteReader&);
  };
  // Each lambda returns true when the call itself reports failure, by 0, nullptr or false. No byte
  // of kBytes is zero, so a 0 cannot be data. The huge values catch bounds checks that add:
  // position 1 plus the largest size wraps to 0, and offset -2 plus 4 wraps to 2.
  const Case cases[] = {
      {"u32le at 4 of 7", [](ByteReader& r) { r.seek(4); return r.u32le() == 0; }},
      {"u16be at 6 of 7", [](ByteReader& r) { r.seek(6); return r.u16be() == 0; }},
      {"u8 at the end", [](ByteReader& r) { r.seek(7); return r.u8() == 0; }},
      {"bytes(8)", [](ByteReader& r) { return r.bytes(8) == nullptr; }},
      {"skip(8)", [](ByteReader& r) { return !r.skip(8); }},
      {"skip(huge)", [](ByteReader& r) { r.skip(1); return !r.skip(static_cast<std::size_t>(-1)); }},
      {"seek(8)", [](ByteReader& r) { return !r.seek(8); }},
      {"u32leAt(5)", [](ByteReader& r) { return r.u32leAt(5) == 0; }},
      {"u32leAt(huge)", [](ByteReader& r) { return r.u32leAt(static_cast<std::size_t>(-2)) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader r(kBytes);
    EXPECT_TRUE(c.overrun(r));
    EXPECT_FALSE(r.ok());
    const std::size_t at = r.offset();
    EXPECT_EQ(r.u8(), 0) << "a failed reader reads nothing";
    EXPECT_FALSE(r.seek(0));
    EXPECT_EQ(r.offset(), at);
  }
}

TEST(ByteReader, ExactFitAndEmptyViews) {
  ByteReader r(kBytes);
  std::uint8_t out[7] = {};
  EXPECT_TRUE(r.bytes(out, 7));
  EXPECT_EQ(out[6], 0x07);
  EXPECT_EQ(r.remaining(), 0u);
  // Zero bytes fit even at the very end, and the pointer must not be null because null means
  // failure.
  EXPECT_NE(r.bytes(0), nullptr);
  EXPECT_TRUE(r.ok());

  ByteReader empty(nullptr, 5);  // no data: nothing to read whatever the size says
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(empty.u8(), 0);
  EXPECT_FALSE(empty.ok());
}

TEST(ByteReader, SubReader) {
  ByteReader r(kBytes);
  ByteReader s = r.sub(2, 3);
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(s.u16le(), 0x0403);
  // Two of the three bytes are used, so a second 16-bit read lacks one byte.
  EXPECT_EQ(s.u16le(), 0);
  EXPECT_FALSE(s.ok());
  EXPECT_TRUE(r.ok()) << "the parent is not affected";
  EXPECT_FALSE(r.sub(5, 3).ok());
  // Here start plus length wraps to 1, which would look like a range inside the parent.
  EXPECT_FALSE(r.sub(static_cast<std::size_t>(-1), 2).ok());
}

TEST(ByteWriter, FieldsAndPatches) {
  ByteWriter w;
  w.u16le(0x4D42);
  w.u32le(0);
  w.u16be(0x0102);
  w.u32be(0x03040506);
  w.fill(2, 0xAA);
  // 14 bytes are written so far (2 + 4 + 2 + 4 + 2), so aligning to 4 adds two zeros.
  w.align(4);
  // Overwrites the four zero bytes put at offsets 2 to 5 by u32le(0).
  w.patch32le(2, 0x11223344);
  EXPECT_TRUE(w.ok());
  const std::vector<std::uint8_t> want = {0x42, 0x4D, 0x44, 0x33, 0x22, 0x11, 0x01, 0x02,
                                          0x03, 0x04, 0x05, 0x06, 0xAA, 0xAA, 0, 0};
  EXPECT_EQ(w.vector(), want);
  w.patch16le(15, 1);  // one byte short of room
  EXPECT_FALSE(w.ok());
  EXPECT_EQ(w.vector(), want) << "a patch outside writes nothing";
}

}  // namespace
}  // namespace quill
