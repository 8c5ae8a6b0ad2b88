/*
 * Checks the fade from a lit face to a normal one stage by stage: the step for a width, the
 * weights that a step yields, the tables for one weight and the blend of whole images. A weight is
 * the percentage of the normal face, so 0 is fully lit and 100 fully normal.
 */
#include "shell/FaceFade.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "TestSupport.h"

namespace quill {
namespace {

TEST(FaceFade, StepSizes) {
  struct Case {
    int width;
    bool pulse;
    int step;
  } const cases[] = {
      {26, false, 1}, {32, false, 1},  // narrow faces fade in single steps
      {33, false, 1}, {53, false, 2}, {54, false, 2}, {69, false, 2}, {107, false, 4},
      {54, true, 1},  {107, true, 1},  // the pulse always goes one by one
  };
  for (const Case& c : cases) EXPECT_EQ(FadeStep(c.width, c.pulse), c.step) << c.width;
}

// Weights are positions from 0 to 200, halved and cut: step 1 gives 0, 0, 1 and so on, step 4
// starts 0, 2. Step 3 reaches 198, which is 99, and needs a closing 100.
TEST(FaceFade, WeightsRunFromLitToNormalAndEndOnNormal) {
  const std::vector<int> one = FadeWeights(1);
  ASSERT_EQ(one.size(), 201u);
  EXPECT_EQ(one[0], 0);
  EXPECT_EQ(one[1], 0);
  EXPECT_EQ(one[2], 1);
  EXPECT_EQ(one.back(), 100);
  const std::vector<int> four = FadeWeights(4);
  ASSERT_EQ(four.size(), 51u);
  EXPECT_EQ(four[1], 2);
  EXPECT_EQ(four.back(), 100);
  // A step that does not divide 200 still ends with the normal face.
  const std::vector<int> three = FadeWeights(3);
  EXPECT_EQ(three[three.size() - 2], 99);
  EXPECT_EQ(three.back(), 100);
}

TEST(FaceFade, TablesBlendExactly) {
  struct Case {
    int weight;
    std::uint8_t lit, normal, out;
  } const cases[] = {
      {0, 200, 10, 200},   // all lit
      {100, 200, 10, 10},  // all normal
      {100, 255, 255, 255},
      {0, 255, 0, 255},
      {50, 200, 100, 150},
      {50, 255, 0, 127},   // (12800 + 0) / 64 = 127.5, cut
      {25, 0, 255, 63},    // lit 0 + normal (50 + 255 x 1600) / 100 = 4080 -> 63
  };
  for (const Case& c : cases) {
    const FadeTables t = MakeFadeTables(c.weight);
    EXPECT_EQ(FadeByte(t, c.lit, c.normal), c.out) << "weight " << c.weight;
  }
  // Identity at both ends for every value.
  const FadeTables lit = MakeFadeTables(0), normal = MakeFadeTables(100);
  // The other face gets 255 - v, which never equals v, so any trace of it in the result would
  // show.
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(FadeByte(lit, v, 255 - v), v);
    EXPECT_EQ(FadeByte(normal, 255 - v, v), v);
  }
}

// Fills whole rows up to the stride, padding included.
Image Filled(int width, int height, int bpp, std::uint8_t value) {
  Image image = Image::Create(width, height, bpp, bpp == 8 ? 256 : 0);
  ImageLock lock(image);
  for (int y = 0; y < height; ++y)
    for (std::uint32_t i = 0; i < lock.stride(); ++i) lock.rowFromTop(y)[i] = value;
  return image;
}

TEST(FaceFade, BlendsOnlyTwentyFourBitFacesOfOneSize) {
  test::PlatformFixture platform;
  Image lit = Filled(3, 2, 24, 240), normal = Filled(3, 2, 24, 40);
  ASSERT_TRUE(FacesBlend(lit, normal));
  Image frame = DuplicateImage(normal);
  BlendFaces(lit, normal, MakeFadeTables(50), &frame);
  {
    ImageLock f(frame);
    // Nine bytes are three pixels of three channels. Equal parts of 240 and 40 give 140.
    for (int y = 0; y < 2; ++y)
      for (int i = 0; i < 9; ++i) EXPECT_EQ(f.rowFromTop(y)[i], 140) << y << "," << i;
  }
  // Other depths or sizes: the copy stays the normal face.
  Image gray = Filled(3, 2, 8, 240), wider = Filled(4, 2, 24, 240);
  EXPECT_FALSE(FacesBlend(gray, Filled(3, 2, 8, 40)));
  EXPECT_FALSE(FacesBlend(wider, normal));
  EXPECT_FALSE(FacesBlend(Image(), normal));
  Image untouched = DuplicateImage(normal);
  // Called although the widths differ: the frame must keep its 40, where a blend would have left
  // 140.
  BlendFaces(wider, normal, MakeFadeTables(50), &untouched);
  ImageLock u(untouched);
  EXPECT_EQ(u.rowFromTop(0)[0], 40);
}

}  // namespace
}  // namespace quill
