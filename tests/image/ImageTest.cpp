/*
 * Pins down how Images are classified, sized, created, copied and released. The tests that create
 * Images first set up a PlatformFixture, whose block allocator counts allocations and live blocks
 * and can be told to fail, and whose messages are recorded. The stride and header tests need no
 * platform, since they work on plain numbers and on byte arrays laid out by hand. Several tests
 * write header fields directly to reach states that Image::Create is not asked for.
 */
#include "image/Image.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace quill {
namespace {

// An 8-bit image whose table is the identity ramp with optional changes.
Image GrayLike(int coloursUsed, int changedEntry = -1) {
  Image img = Image::Create(4, 2, 8, coloursUsed);
  ImageLock lock(img);
  for (int i = 0; i < coloursUsed; ++i) {
    std::uint8_t* e = lock.colour(i);
    e[0] = e[1] = e[2] = static_cast<std::uint8_t>(i);
  }
  // Flips the lowest bit of the blue byte, the smallest possible departure from gray: entry 255
  // becomes 254 in blue, entry 0 becomes 1.
  if (changedEntry >= 0) lock.colour(changedEntry)[0] ^= 1;
  return img;
}

TEST(ImageKind, ClassifiesByDepthAndTable) {
  // Declared before any Image, so it is destroyed last and the blocks are released while the
  // platform still exists.
  test::PlatformFixture platform;
  EXPECT_EQ(ImageKindOf(GrayLike(256)), ImageKind::Gray8);
  EXPECT_TRUE(IsGrayImage(GrayLike(256)));
  // The identity ramp with fewer entries, or one entry off, is not gray.
  EXPECT_EQ(ImageKindOf(GrayLike(200)), ImageKind::Indexed256);
  EXPECT_EQ(ImageKindOf(GrayLike(256, 255)), ImageKind::Indexed256);  // (255, 255, 254)
  // Together with the case above, this shows that both ends of the ramp are compared.
  EXPECT_EQ(ImageKindOf(GrayLike(256, 0)), ImageKind::Indexed256);
  EXPECT_EQ(ImageKindOf(Image::Create(3, 3, 24, 0)), ImageKind::Rgb24);
  EXPECT_EQ(ImageKindOf(Image::Create(3, 3, 4, 16)), ImageKind::Indexed16);
  EXPECT_EQ(ImageKindOf(Image()), ImageKind::None);
  EXPECT_FALSE(IsGrayImage(Image()));

  // Colours used 0 with the ramp in place is still not gray.
  Image zero = GrayLike(256);
  { ImageLock lock(zero); Put32(lock.header() + bih::kColoursUsed, 0); }
  EXPECT_EQ(ImageKindOf(zero), ImageKind::Indexed256);

  // A red-and-blue two-colour table is still black and white.
  Image bw = Image::Create(9, 1, 1, 2);
  { ImageLock lock(bw); lock.colour(0)[2] = 255; lock.colour(1)[0] = 255; }
  EXPECT_EQ(ImageKindOf(bw), ImageKind::BlackWhite1);
  EXPECT_FALSE(IsGrayImage(bw));
}

TEST(ImageKind, OtherDepthsAreNone) {
  test::PlatformFixture platform;
  for (int bits : {16, 32, 2}) {
    Image img = Image::Create(2, 2, 24, 0);
    ImageLock lock(img);
    // Only the depth field changes; the block keeps its 24-bit size, which is enough because the
    // calls below are given just the header.
    Put16(lock.header() + bih::kBitCount, static_cast<std::uint16_t>(bits));
    EXPECT_EQ(KindOfHeader(lock.header()), ImageKind::None) << bits;
    EXPECT_EQ(ImageColourCount(lock.header()), bits == 2 ? 0 : 0) << bits;
  }
}

// A row is rounded up to whole 32-bit units. At 1 bit, width 33 needs 33 bits, so two units or 8
// bytes; at 24 bits, width 5 needs 120 bits, so four units or 16 bytes.
TEST(RowStride, PadsToFourBytes) {
  struct Case { std::uint32_t bits, width, stride; } const cases[] = {
      {1, 1, 4}, {4, 1, 4}, {8, 1, 4}, {24, 1, 4},
      {24, 3, 12}, {1, 9, 4}, {1, 33, 8}, {4, 9, 8}, {8, 5, 8}, {24, 5, 16},
  };
  for (const auto& c : cases) EXPECT_EQ(RowStride(c.bits, c.width), c.stride) << c.bits << "x" << c.width;
  std::uint32_t stride, bytes;
  EXPECT_FALSE(CheckedImageBytes(24, 0xFFFFFFFFu, 2, &stride, &bytes));
  // The stride, 180000 bytes, fits in 32 bits, but 60000 such rows come to 10.8 billion bytes and
  // do not.
  EXPECT_FALSE(CheckedImageBytes(24, 60000, 60000, &stride, &bytes));
  EXPECT_TRUE(CheckedImageBytes(24, 6000, 4000, &stride, &bytes));
  EXPECT_EQ(bytes, 18000u * 4000u);
}

TEST(HeaderHelpers, InfoAndCoreHeaders) {
  // A core header has 16-bit width and height and 3-byte table entries, so 4 bits per pixel gives
  // 16 * 3 = 48 bytes of table.
  std::uint8_t core[12 + 48] = {};
  Put32(core, 12);
  Put16(core + 4, 300);
  Put16(core + 6, 200);
  Put16(core + 8, 1);
  Put16(core + 10, 4);
  EXPECT_EQ(ImageColourCount(core), 16);
  EXPECT_EQ(ImageColourTableBytes(core), 48u);
  EXPECT_EQ(ImagePixels(core), core + 12 + 48);
  EXPECT_EQ(ImageWidth(core), 300);
  EXPECT_EQ(ImageHeight(core), 200);

  std::uint8_t info[40 + 1024] = {};
  Put32(info, 40);
  // Too large for 16 bits, so a width read the core-header way would fail here.
  Put32(info + bih::kWidth, 70000);
  Put16(info + bih::kBitCount, 8);
  Put32(info + bih::kColoursUsed, 20);
  EXPECT_EQ(ImageColourCount(info), 20);
  EXPECT_EQ(ImageColourTableBytes(info), 80u);
  // Info-header entries take 4 bytes: 20 of them put the pixels at 40 + 80 = 120.
  EXPECT_EQ(ImagePixels(info), info + 120);
  EXPECT_EQ(ImageWidth(info), 70000);
  // Zero colours used stands for the full table of the depth, 256 entries at 8 bits.
  Put32(info + bih::kColoursUsed, 0);
  EXPECT_EQ(ImageColourCount(info), 256);
  Put16(info + bih::kBitCount, 24);
  Put32(info + bih::kColoursUsed, 5);  // ignored above 8 bits
  EXPECT_EQ(ImageColourCount(info), 0);
}

TEST(Image, CreateFillsTheHeader) {
  test::PlatformFixture platform;
  Image img = Image::Create(3, 2, 24, 0);
  ImageLock lock(img);
  EXPECT_EQ(Get32(lock.header()), 40u);
  EXPECT_EQ(lock.width(), 3);
  EXPECT_EQ(lock.height(), 2);
  EXPECT_EQ(Get16(lock.header() + bih::kPlanes), 1);
  EXPECT_EQ(Get32(lock.header() + bih::kImageBytes), 24u);
  EXPECT_EQ(lock.headerBytes(), 40u);
  // Two rows of 12 bytes make 24, and the block carries 10 spare bytes behind the pixels.
  EXPECT_EQ(lock.blockSize(), 40u + 24u + 10u);
  // Rows are stored bottom up, so the top row of two is the second in memory.
  EXPECT_EQ(lock.rowFromTop(0), lock.rowFromBottom(1));
  EXPECT_EQ(HeaderBytesOf(GrayLike(256)), 1064u);
}

TEST(Image, DuplicateCopiesTheWholeAllocatedBlock) {
  test::PlatformFixture platform;
  // A 1 x 1 picture at 24 bits needs 40 + 4 bytes, so most of this 552-byte block lies beyond its
  // content, and a copy sized from the header would lose byte 540.
  BlockHandle big = platform.blocks.allocate(40 + 12 + 500);
  auto* p = static_cast<std::uint8_t*>(platform.blocks.lock(big));
  Put32(p, 40);
  Put32(p + 4, 1);
  Put32(p + 8, 1);
  Put16(p + 14, 24);
  p[540] = 0xAB;  // beyond the content
  platform.blocks.unlock(big);
  Image source(big);
  Image copy = DuplicateImage(source);
  ASSERT_TRUE(copy);
  EXPECT_EQ(platform.blocks.size(copy.handle()), 552u);
  ImageLock lock(copy);
  EXPECT_EQ(lock.header()[540], 0xAB);
  EXPECT_FALSE(DuplicateImage(Image()));
}

TEST(Image, AllocationFailureLeavesTheSourceAndWarns) {
  test::PlatformFixture platform;
  Image source = Image::Create(10, 10, 24, 0);
  platform.blocks.failAll = true;
  EXPECT_FALSE(DuplicateImage(source));
  EXPECT_FALSE(Image::Create(10, 10, 24, 0));
  // One message for each of the two failed calls.
  EXPECT_EQ(platform.messages.shown.size(), 2u);
  EXPECT_EQ(ImageKindOf(source), ImageKind::Rgb24);
  // Impossible sizes are refused before any allocation.
  platform.blocks.failAll = false;
  // The unchanged count proves that the refusals come from the size check and not from a failed
  // allocation.
  int before = platform.blocks.allocations;
  EXPECT_FALSE(Image::Create(100000, 100000, 24, 0));
  EXPECT_FALSE(Image::Create(0, 5, 24, 0));
  EXPECT_EQ(platform.blocks.allocations, before);
}

TEST(Image, OwnershipMovesAndReleases) {
  test::PlatformFixture platform;
  {
    Image a = Image::Create(2, 2, 8, 256);
    Image b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    // Gives up the handle without freeing it; c then takes it over, so the block is freed once, at
    // the end of the scope.
    BlockHandle raw = b.release();
    EXPECT_FALSE(b);
    Image c(raw);
  }
  EXPECT_EQ(platform.blocks.live, 0);
}

TEST(Image, KindNames) {
  EXPECT_EQ(KindNameStringId(ImageKind::Gray8), 2350);
  EXPECT_EQ(KindNameStringId(ImageKind::BlackWhite1), 2354);
  EXPECT_EQ(UntitledBaseStringId(ImageKind::Gray8), 164);
  EXPECT_EQ(UntitledBaseStringId(ImageKind::Indexed16), 160);
}

}  // namespace
}  // namespace quill
