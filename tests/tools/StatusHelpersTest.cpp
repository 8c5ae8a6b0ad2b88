/*
 * Tests the status line's hints and texts, and the enabling of commands by image kind. Quiet mode,
 * the last hint and the installed command states outlive a single call, so the tests set them up
 * and put them back.
 */
#include "tools/StatusHelpers.h"

#include <gtest/gtest.h>

#include <map>

#include "TestSupport.h"
#include "shell/CommandStates.h"
#include "shell/ProcessState.h"

namespace quill {
namespace {

class RecordingStates final : public CommandStates {
 public:
  void enable(int command, bool enabled) override { enabled_[command] = enabled; }
  void check(int, bool) override {}
  std::map<int, bool> enabled_;
};

TEST(StatusHelpers, QuietModeChangesNothing) {
  ResetStatus();
  ShowHint(2000);
  QuietMode = true;
  ShowProgress(50, Activity::Reading);
  // Must be cleared before the second ShowProgress, which proves that the same call does change
  // the hint otherwise.
  QuietMode = false;
  EXPECT_EQ(LastHintId(), 2000);
  ShowProgress(50, Activity::Reading);
  EXPECT_EQ(LastHintId(), 106);
}

TEST(StatusHelpers, Texts) {
  EXPECT_EQ(ProgressText(42, Activity::Saving), "  Saving: 42%");
  EXPECT_EQ(ProgressText(100, Activity::Saving), "  Ready");
  EXPECT_EQ(ZoomText(0), "View 1:1");
  EXPECT_EQ(ZoomText(2), "View 3:1");
  // Negative levels shrink: -3 gives 1:4, as 2 gives 3:1.
  EXPECT_EQ(ZoomText(-3), "View 1:4");
  // 102400 bytes are exactly 100K but show as 101K, and 10 bytes show as 1K.
  EXPECT_EQ(ImageSizeText(ImageKind::Rgb24, 102400), "  101K, 24-bit RGB Color");
  EXPECT_EQ(ImageSizeText(ImageKind::BlackWhite1, 10), "  1K, 1-bit Black/White");
  EXPECT_EQ(ImageSizeText(ImageKind::None, 10), "");
}

TEST(StatusHelpers, ViewStateSetsCommandsForTheKind) {
  test::PlatformFixture platform;
  RecordingStates states;
  InstallCommandStates(&states);
  Image rgb = Image::Create(2, 2, 24, 0);
  ShowViewState(&rgb, 0);
  EXPECT_TRUE(states.enabled_[250]);
  EXPECT_TRUE(states.enabled_[251]);
  EXPECT_TRUE(states.enabled_[310]);
  Image bw = Image::Create(2, 2, 1, 2);
  ShowViewState(&bw, 0);
  // A command missing from the map also reads as false, but 250 was true for the RGB image, so
  // this proves it was switched off.
  EXPECT_FALSE(states.enabled_[250]);
  EXPECT_FALSE(states.enabled_[253]);
  Image sixteen = Image::Create(2, 2, 4, 16);
  ShowViewState(&sixteen, 0);
  EXPECT_TRUE(states.enabled_[251]);
  EXPECT_FALSE(states.enabled_[254]);
  // The recorder is a local, so it is uninstalled before its pointer would dangle.
  InstallCommandStates(nullptr);
}

}  // namespace
}  // namespace quill
