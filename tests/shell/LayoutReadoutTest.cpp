#include <gtest/gtest.h>

#include "image/Image.h"
#include "shell/CommandIds.h"
#include "shell/CommandKinds.h"
#include "shell/LayoutKinds.h"
#include "shell/PhotoSizeText.h"

namespace quill {
namespace {

TEST(LayoutKinds, ModesAndTheCycleWithOneFamily) {
  EXPECT_EQ(LayoutModeOfKind(kAveryLabels), 0);
  EXPECT_EQ(LayoutModeOfKind(kLandscapePhotos), 2);
  EXPECT_EQ(LayoutModeOfKind(kPortraitPhotos), 3);
  EXPECT_EQ(LayoutModeOfKind(kMixedPhotos), 1);
  EXPECT_EQ(LayoutModeOfKind(kOneSizePhotos), 4);
  EXPECT_EQ(LayoutModeOfKind(42), -1);
  // With the single family the labels take one press.
  LayoutChoice c{kOneSizePhotos, 0};
  c = NextLayoutChoice(c, 1);
  EXPECT_EQ(c.kind, kAveryLabels);
  c = NextLayoutChoice(c, 1);
  EXPECT_EQ(c.kind, kLandscapePhotos);
  EXPECT_EQ(c.labelIndex, 0);
}

TEST(PhotoSizeText, LabelAndPackedReadouts) {
  EXPECT_EQ(LabelPhotoSizeText((40 << 8) | 60, ""), " Photo Size: 4.0\"x6.0\"");
  EXPECT_EQ(LabelPhotoSizeText((25 << 8) | 10, "5160"), "5160, 2.5\"x1.0\"");
  // A 4 by 6 inch piece holding a 1000 by 1500 photo at 100 and at 80 per cent.
  EXPECT_EQ(PackedPhotoSizeText((6 << 8) | 4, (1500u << 16) | 1000, 100), " Photo Size: 4.0\"x6.0\"");
  EXPECT_EQ(PackedPhotoSizeText((6 << 8) | 4, (1500u << 16) | 1000, 80), " Photo Size: 3.2\"x4.8\"");
  // A landscape photo in a portrait piece: as wide as the piece.
  EXPECT_EQ(PackedPhotoSizeText((6 << 8) | 4, (1000u << 16) | 2000, 100), " Photo Size: 4.0\"x2.0\"");
  // An empty cell carries the piece again.
  EXPECT_EQ(PackedPhotoSizeText((7 << 8) | 5, (7u << 16) | 5, 100), " Photo Size: 5.0\"x7.0\"");
}

TEST(CommandKinds, ImageCommandsBeepForKindsTheyDoNotTake) {
  using K = ImageKind;
  struct Case {
    int command;
    K kind;
    bool accepted;
  } const cases[] = {
      {CMD_BRIGHTNESS, K::Gray8, true},      {CMD_BRIGHTNESS, K::Indexed16, true},
      {CMD_BRIGHTNESS, K::BlackWhite1, false}, {CMD_BRIGHTNESS, K::None, false},
      {CMD_HUE_SATURATION, K::Gray8, false}, {CMD_HUE_SATURATION, K::Rgb24, true},
      {CMD_TONE, K::Indexed256, true},       {CMD_BLUR, K::Indexed256, false},
      {CMD_SHARPEN, K::Gray8, true},         {CMD_EFFECT_LAST, K::Rgb24, true},
      {CMD_EFFECT_FIRST, K::Indexed16, false}, {CMD_STITCH, K::Indexed256, false},
      {CMD_TO_RGB, K::Rgb24, false},         {CMD_TO_GRAY, K::Rgb24, true},
      {CMD_FLIP_HORIZONTAL, K::None, true},  // no kind rule
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommandAcceptsKind(c.command, c.kind), c.accepted)
        << c.command << " kind " << static_cast<int>(c.kind);
}

}  // namespace
}  // namespace quill
