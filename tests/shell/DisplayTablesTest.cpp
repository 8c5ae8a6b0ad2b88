#include "shell/DisplayTables.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "shell/Helpers.h"
#include "shell/Settings.h"

namespace quill {
namespace {

TEST(GammaTables, IdentityAndTheClampedExtremes) {
  GammaTables one = BuildGammaTables(1.0, 1.0, 1.0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(one.channel[1][i], i);

  // A stored 0 is gamma 0.001: zero everywhere but 5 at 254 and 255 at 255.
  GammaTables low = BuildGammaTables(GammaFromSetting(0), 1.0, GammaFromSetting(16001));
  for (int i = 0; i < 254; ++i) ASSERT_EQ(low.channel[0][i], 0) << i;
  EXPECT_EQ(low.channel[0][254], 5);
  EXPECT_EQ(low.channel[0][255], 255);
  // Above 16000 is gamma 16.
  EXPECT_EQ(low.channel[2][1], 180);
  EXPECT_EQ(low.channel[2][0], 0);
  EXPECT_EQ(low.channel[2][255], 255);
}

TEST(DitherTables, EightBitDisplayIndexesTheCube) {
  test::PlatformFixture platform;
  GammaTables g = BuildGammaTables(1, 1, 1);
  EXPECT_EQ(BuildDitherTables(g, 24), nullptr);  // true colour: no tables
  EXPECT_EQ(BuildDitherTables(g, 16), nullptr);
  BlockHandle b = BuildDitherTables(g, 8);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(platform.blocks.size(b), 49162u);
  auto* t = static_cast<const std::uint8_t*>(platform.blocks.lock(b));
  // Pure levels never dither: 51 x k maps to cube level k in every cell.
  for (int cell = 0; cell < 64; ++cell) {
    EXPECT_EQ(DitherIndex(t, 0, 0, 0, cell), 0);
    EXPECT_EQ(DitherIndex(t, 255, 255, 255, cell), 215);
    EXPECT_EQ(DitherIndex(t, 102, 153, 51, cell), 2 + 6 * 3 + 36 * 1);
  }
  // Halfway between two levels, about half of the 64 cells take the upper one.
  int upper = 0;
  for (int cell = 0; cell < 64; ++cell) upper += t[25 * 64 + cell];
  EXPECT_EQ(upper, 31);  // fraction(25) = 31: the cells whose matrix value is below 31
  // Green and blue tables are scaled by 6 and 36.
  EXPECT_EQ(t[16384 + 255 * 64], 30);
  EXPECT_EQ(t[32768 + 255 * 64], 180);
  platform.blocks.unlock(b);
  FreeBlock(b);
}

TEST(DitherTables, FourBitDisplayUsesEightColours) {
  test::PlatformFixture platform;
  BlockHandle b = BuildDitherTables(BuildGammaTables(1, 1, 1), 4);
  ASSERT_NE(b, nullptr);
  auto* t = static_cast<const std::uint8_t*>(platform.blocks.lock(b));
  for (int cell = 0; cell < 64; ++cell) {
    EXPECT_EQ(DitherIndex(t, 0, 0, 0, cell), 0);
    EXPECT_EQ(DitherIndex(t, 255, 255, 255, cell), 7);
    EXPECT_EQ(DitherIndex(t, 255, 0, 0, cell), 1);
    EXPECT_EQ(DitherIndex(t, 0, 0, 255, cell), 4);
  }
  // Mid gray: threshold16(128) = 33 of the 64 cells light each channel.
  int lit = 0;
  for (int cell = 0; cell < 64; ++cell) lit += t[128 * 64 + cell];
  EXPECT_EQ(lit, 33);
  platform.blocks.unlock(b);
  FreeBlock(b);
}

TEST(DitherTables, AllocationFailureGivesNoTables) {
  test::PlatformFixture platform;
  platform.blocks.failAll = true;
  EXPECT_EQ(BuildDitherTables(BuildGammaTables(1, 1, 1), 8), nullptr);
  EXPECT_EQ(platform.messages.shown.size(), 1u);
}

TEST(ColourCube, EntriesFollowTheLevels) {
  auto p = ColourCubeEntries();
  EXPECT_EQ(p[0].red, 0);
  EXPECT_EQ(p[215].blue, 255);
  EXPECT_EQ(p[7].red, 51);
  EXPECT_EQ(p[7].green, 51);
  EXPECT_EQ(p[7].blue, 0);
  EXPECT_EQ(p[36].blue, 51);
}

}  // namespace
}  // namespace quill
