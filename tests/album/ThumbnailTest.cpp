// Thumbnail sizes, nearest-neighbour sampling at every depth, and the checks on stored data
// blocks before they are decoded.
#include <gtest/gtest.h>

#include <cstring>

#include "AlbumTestSupport.h"
#include "album/Thumbnail.h"

namespace quill::test {
namespace {

// The longer side comes down to 100 and the other follows in proportion, rounded to the nearest:
// 1000 x 4 would give 0.4 and so 0, which is raised to 1. A side of zero or less gives 0 x 0.
TEST(Thumbnail, Sizes) {
  struct Case {
    int w, h, tw, th;
  };
  const Case cases[] = {
      {400, 300, 100, 75},
      {300, 400, 75, 100},
      {1000, 4, 100, 1},   // the short side never becomes 0
      {4, 1000, 1, 100},
      {80, 60, 80, 60},    // small pictures keep their size
      {100, 100, 100, 100},
      {101, 101, 100, 100},
      {300, 200, 100, 67},  // 66.7 rounds up
      {300, 199, 100, 66},  // 66.3 rounds down
      {101, 1, 100, 1},
      {40000, 30000, 100, 75},
      {0, 10, 0, 0},
      {10, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const ThumbnailSize s = ThumbnailSizeFor(c.w, c.h);
    EXPECT_EQ(s.width, c.tw);
    EXPECT_EQ(s.height, c.th);
  }
}

// A block is a 40-byte header plus padded rows: 100 x 75 has rows of 300 bytes, so 40 + 22500. An
// empty size needs 0 bytes, not a lone header.
TEST(Thumbnail, BlockBytes) {
  EXPECT_EQ(ThumbnailBlobBytes({75, 1}), 40u + 228u) << "225 bytes of a row pad to 228";
  EXPECT_EQ(ThumbnailBlobBytes({100, 75}), 22540u);
  EXPECT_EQ(ThumbnailBlobBytes({100, 100}), 30040u);
  EXPECT_EQ(ThumbnailBlobBytes({1, 1}), 44u);
  EXPECT_EQ(ThumbnailBlobBytes({0, 5}), 0u);
}

// The table size is separate from the depth so that an 8-bit picture with only 20 entries can be
// tried; 24-bit pictures have 0.
struct Depth {
  int bits;
  int colours;
};

class ThumbnailDepth : public ::testing::TestWithParam<Depth> {
 protected:
  PlatformFixture platform;
};

// Every pixel of the thumbnail against the source pixel the sampling rule names.
TEST_P(ThumbnailDepth, SamplesTheNamedSourcePixels) {
  const Depth d = GetParam();
  std::vector<std::array<std::uint8_t, 3>> table;
  // Blue and green are different for each index, and so is red, since multiplying by the odd
  // number 37 modulo 256 repeats no value. A wrong index therefore shows in all three bytes.
  for (int i = 0; i < d.colours; ++i)
    table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                     static_cast<std::uint8_t>(i * 37)});
  // Gives the expected colour of a source pixel with y counted from the top. For indexed depths
  // its formula must stay the same as the one handed to MakeIndexedPicture below, or the
  // comparison means nothing.
  auto colourOf = [&](int x, int y, std::uint8_t* bgr) {
    if (d.bits == 24) {
      bgr[0] = static_cast<std::uint8_t>(x);
      bgr[1] = static_cast<std::uint8_t>(y);
      bgr[2] = static_cast<std::uint8_t>(x * 3 + y * 5);
      return;
    }
    const auto& e = table[(x * 7 + y * 3) % d.colours];
    std::memcpy(bgr, e.data(), 3);
  };
  struct Shape {
    int w, h;
  };
  // The shapes cover both sides shrinking, a picture kept at its size, and a short side that ends
  // as a single column or row.
  for (const Shape shape : {Shape{400, 300}, Shape{7, 5}, Shape{3, 250}, Shape{1000, 4}}) {
    SCOPED_TRACE(testing::Message() << d.bits << " bits, " << shape.w << " x " << shape.h);
    Image picture =
        d.bits == 24
            ? MakeRgbPicture(shape.w, shape.h, colourOf)
            : MakeIndexedPicture(shape.w, shape.h, d.bits, table,
                                 [&](int x, int y) { return (x * 7 + y * 3) % d.colours; });
    // Two different values, so that swapped or fixed resolutions in the thumbnail header would be
    // noticed.
    ImageLock(picture).setResolution(3937, 1181);
    const ThumbnailSize size = ThumbnailSizeFor(shape.w, shape.h);
    // Eight extra bytes stand behind the block and are not included in the size passed on. The
    // 0xEE fill also proves that row padding is written as zeros and not just left alone.
    std::vector<std::uint8_t> blob(ThumbnailBlobBytes(size) + 8, 0xEE);
    ASSERT_TRUE(SampleThumbnail(picture, size, blob.data(), blob.size() - 8));
    EXPECT_EQ(blob[blob.size() - 8], 0xEE) << "wrote past the block";

    EXPECT_EQ(Field32(blob, 0), 40u);
    EXPECT_EQ(Field32(blob, 4), static_cast<std::uint32_t>(size.width));
    EXPECT_EQ(Field32(blob, 8), static_cast<std::uint32_t>(size.height));
    EXPECT_EQ(Field16(blob, 12), 1u);
    EXPECT_EQ(Field16(blob, 14), 24u);
    EXPECT_EQ(Field32(blob, 16), 0u);
    EXPECT_EQ(Field32(blob, 20), ThumbnailBlobBytes(size) - 40);
    EXPECT_EQ(Field32(blob, 24), 3937u);
    EXPECT_EQ(Field32(blob, 28), 1181u);
    EXPECT_EQ(Field32(blob, 32), 0u);
    EXPECT_EQ(Field32(blob, 36), 0u);

    const std::size_t stride = RowStride(24, size.width);
    int wrong = 0;
    for (int y = 0; y < size.height; ++y) {  // y counts from the bottom
      // The division rounds down: with 300 rows brought to 75, row 74 samples source row 296.
      const int sy = y * shape.h / size.height;
      for (int x = 0; x < size.width; ++x) {
        const int sx = x * shape.w / size.width;
        std::uint8_t want[3];
        // The sampled row counts from the bottom but colourOf counts from the top, so row 296 of
        // 300 is asked for as 299 - 296 = 3.
        colourOf(sx, shape.h - 1 - sy, want);
        const std::uint8_t* got = blob.data() + 40 + y * stride + 3 * x;
        // The counter moves only on a mismatch, and just the first three per shape are reported,
        // so a broken rule does not flood the output.
        if (std::memcmp(got, want, 3) != 0 && ++wrong <= 3)
          ADD_FAILURE() << "thumbnail (" << x << ", " << y << ") from source (" << sx << ", "
                        << sy << ")";
      }
      // A width of 7 uses 21 bytes of a 24-byte row, which leaves 3 to check.
      for (std::size_t pad = 3 * size.width; pad < stride; ++pad)
        EXPECT_EQ(blob[40 + y * stride + pad], 0) << "row padding";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllDepths, ThumbnailDepth,
                         ::testing::Values(Depth{24, 0}, Depth{8, 256}, Depth{8, 20},
                                           Depth{4, 16}, Depth{1, 2}),
                         [](const auto& info) {
                           // The colour count belongs in the name because two of the cases are 8
                           // bits deep and test names must be unique.
                           return std::to_string(info.param.bits) + "bit" +
                                  std::to_string(info.param.colours);
                         });

// The second pixel has index 77 in a table of two entries and must come out black, with no read
// past the table.
TEST(Thumbnail, IndexBeyondTheTableIsBlack) {
  PlatformFixture platform;
  Image picture = MakeIndexedPicture(2, 1, 8, {{9, 9, 9}, {200, 100, 50}},
                                     [](int x, int) { return x == 0 ? 1 : 77; });
  std::vector<std::uint8_t> blob(ThumbnailBlobBytes({2, 1}));
  ASSERT_TRUE(SampleThumbnail(picture, {2, 1}, blob.data(), blob.size()));
  // The two pixels fill bytes 40 to 45; the last two bytes of the 48 are padding.
  EXPECT_EQ(std::vector<std::uint8_t>(blob.begin() + 40, blob.begin() + 46),
            (std::vector<std::uint8_t>{200, 100, 50, 0, 0, 0}));
}

TEST(Thumbnail, RefusesPicturesItCannotRead) {
  PlatformFixture platform;
  struct Case {
    const char* what;
    std::function<void(std::uint8_t* header)> damage;
  };
  // Each case spoils one header field of a sound 10 x 10 picture. Its rows take 32 bytes, so 4000
  // of them would need 128000 where the block has 320, and 0xFFFFFFF6 is -10 as a signed height.
  const Case cases[] = {
      {"16 bits per pixel", [](std::uint8_t* h) { Put16(h + bih::kBitCount, 16); }},
      {"header size 12", [](std::uint8_t* h) { Put32(h + bih::kSize, 12); }},
      {"300 colours", [](std::uint8_t* h) { Put32(h + bih::kColoursUsed, 300); }},
      {"rows beyond the block", [](std::uint8_t* h) { Put32(h + bih::kHeight, 4000); }},
      {"width 0", [](std::uint8_t* h) { Put32(h + bih::kWidth, 0); }},
      {"top-down height", [](std::uint8_t* h) { Put32(h + bih::kHeight, 0xFFFFFFF6u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image picture = MakePatternPicture(10, 10, 1);
    // The temporary lock lasts until the end of this statement, which keeps the header pointer
    // valid during the damage and releases the picture before it is sampled.
    c.damage(ImageLock(picture).header());
    // The fill shows that a refusal comes before the first byte is written.
    std::vector<std::uint8_t> blob(ThumbnailBlobBytes({10, 10}), 0x5A);
    EXPECT_FALSE(SampleThumbnail(picture, {10, 10}, blob.data(), blob.size()));
    EXPECT_EQ(blob[0], 0x5A) << "output touched";
  }
  Image picture = MakePatternPicture(10, 10, 1);
  // One byte less than the 40 + 10 x 32 = 360 that the thumbnail needs.
  std::vector<std::uint8_t> small(ThumbnailBlobBytes({10, 10}) - 1);
  EXPECT_FALSE(SampleThumbnail(picture, {10, 10}, small.data(), small.size()));
  EXPECT_FALSE(SampleThumbnail(Image(), {10, 10}, small.data(), small.size()));
}

TEST(Thumbnail, StoredBlocksAreCheckedBeforeDecoding) {
  PlatformFixture platform;
  const std::vector<std::uint8_t> good = RawThumbnail(5, 3, 10, 20, 30);  // 40 + 16 x 3
  struct Case {
    const char* what;
    std::size_t at;     // field to patch, or SIZE_MAX for none
    std::uint32_t value;
    std::size_t size;   // bytes handed to the decoder
    bool sound;
  };
  const std::size_t kNone = static_cast<std::size_t>(-1);
  // The sound block is 88 bytes. A height of 4 would need 40 + 64 = 104, a width of 6 needs rows
  // of 20 and so 100, and 200 colours mean 800 bytes of table. With 8 bits and no colour count a
  // full table of 256 entries is implied, which does not fit either.
  const Case cases[] = {
      {"as stored", kNone, 0, good.size(), true},
      {"one pixel byte missing", kNone, 0, good.size() - 1, false},
      {"header only", kNone, 0, 40, false},
      {"shorter than a header", kNone, 0, 39, false},
      {"empty", kNone, 0, 0, false},
      {"height says 4", bih::kHeight, 4, good.size(), false},
      {"width says 6", bih::kWidth, 6, good.size(), false},
      {"huge width", bih::kWidth, 0x7FFFFFFF, good.size(), false},
      {"negative height", bih::kHeight, 0xFFFFFFFD, good.size(), false},
      {"header size 12", bih::kSize, 12, good.size(), false},
      {"compressed", bih::kCompression, 1, good.size(), false},
      {"32 bits", bih::kBitCount, 32, good.size(), false},
      {"colour table beyond the block", bih::kColoursUsed, 200, good.size(), false},
      {"8 bits and its table missing", bih::kBitCount, 8, good.size(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> blob = good;
    // The bit count is two bytes wide; a 32-bit write would run on into the compression field
    // behind it.
    if (c.at == bih::kBitCount) {
      Put16(blob.data() + c.at, static_cast<std::uint16_t>(c.value));
    } else if (c.at != kNone) {
      Put32(blob.data() + c.at, c.value);
    }
    // The check and the decoder are run on the same bytes and must agree in each case. The size
    // passed may be smaller than the vector, so only the size tells them where the data ends.
    EXPECT_EQ(AlbumBlobIsSound(blob.data(), c.size), c.sound);
    Image decoded = DecodeAlbumBlob(blob.data(), c.size);
    EXPECT_EQ(static_cast<bool>(decoded), c.sound);
  }
  Image decoded = DecodeAlbumBlob(good.data(), good.size());
  ImageLock lock(decoded);
  EXPECT_EQ(lock.width(), 5);
  EXPECT_EQ(lock.height(), 3);
  EXPECT_EQ(lock.bitsPerPixel(), 24);
  EXPECT_EQ(lock.xResolution(), 2835);
  EXPECT_EQ(std::memcmp(lock.pixels(), good.data() + 40, good.size() - 40), 0);
}

TEST(Thumbnail, IndexedBlocksDecodeWithTheirTable) {
  PlatformFixture platform;
  // A 1-bit block of 9 x 2 pixels with a two-entry table, as a face archive may hold.
  std::vector<std::uint8_t> blob = RawThumbnail(1, 1, 0, 0, 0);
  // Keeps just the header. Its image size field still says 4 from the 1 x 1 block although the new
  // rows take 8 bytes, and the block must count as sound all the same.
  blob.resize(40);
  Put32(blob.data() + bih::kWidth, 9);
  Put32(blob.data() + bih::kHeight, 2);
  Put16(blob.data() + bih::kBitCount, 1);
  Put32(blob.data() + bih::kColoursUsed, 2);
  // Two table entries of four bytes, black and white, then the bottom row and the top row. Nine
  // pixels need two bytes, padded to four.
  const std::uint8_t rest[] = {0, 0, 0, 0, 255, 255, 255, 0, 0xAA, 0x80, 0, 0, 0x55, 0, 0, 0};
  blob.insert(blob.end(), std::begin(rest), std::end(rest));
  ASSERT_TRUE(AlbumBlobIsSound(blob.data(), blob.size()));
  Image decoded = DecodeAlbumBlob(blob.data(), blob.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(ImageKindOf(decoded), ImageKind::BlackWhite1);
  ImageLock lock(decoded);
  EXPECT_EQ(lock.colour(1)[0], 255);
  EXPECT_EQ(lock.rowFromBottom(0)[0], 0xAA);
  // The block is exactly 40 + 8 + 8 = 56 bytes, so losing one cuts into the last row.
  EXPECT_FALSE(AlbumBlobIsSound(blob.data(), blob.size() - 1));

  // A 4-bit block with 3 of its 16 entries: index 9 must still name a (black) entry.
  std::vector<std::uint8_t> nibbles(40, 0);
  Put32(nibbles.data() + bih::kSize, 40);
  Put32(nibbles.data() + bih::kWidth, 2);
  Put32(nibbles.data() + bih::kHeight, 1);
  Put16(nibbles.data() + bih::kBitCount, 4);
  Put32(nibbles.data() + bih::kColoursUsed, 3);
  // Three table entries, then one row whose first byte 0x29 holds the indices 2 and 9.
  const std::uint8_t table[] = {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0, 0x29, 0, 0, 0};
  nibbles.insert(nibbles.end(), std::begin(table), std::end(table));
  Image four = DecodeAlbumBlob(nibbles.data(), nibbles.size());
  ASSERT_TRUE(four);
  ImageLock fourLock(four);
  // The decoded table is filled up to the 16 entries that four bits can address, and the added
  // ones are black.
  EXPECT_EQ(fourLock.coloursUsed(), 16u);
  EXPECT_EQ(fourLock.colour(2)[0], 3);
  EXPECT_EQ(fourLock.colour(9)[0], 0);
  EXPECT_EQ(fourLock.rowFromBottom(0)[0], 0x29);

  // A 24-bit block that carries a table anyway decodes without it.
  std::vector<std::uint8_t> tabled = RawThumbnail(1, 1, 7, 8, 9);
  Put32(tabled.data() + bih::kColoursUsed, 1);
  // The entry pushes the pixels back to offset 44. Reading blue as 7 and not 50 proves that the
  // decoder steps over the table before it copies the rows.
  tabled.insert(tabled.begin() + 40, {50, 50, 50, 0});
  Image plain = DecodeAlbumBlob(tabled.data(), tabled.size());
  ASSERT_TRUE(plain);
  EXPECT_EQ(ImageLock(plain).coloursUsed(), 0u);
  EXPECT_EQ(ImageLock(plain).pixels()[0], 7);
}

}  // namespace
}  // namespace quill::test
