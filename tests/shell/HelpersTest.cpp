/*
 * Pins down exact results of the shell helpers: number and path formatting, untitled names, block
 * allocation, abort polling and message boxes. Tests that need the platform create a
 * PlatformFixture first, set how its blocks, keys or messages behave, and then read back what was
 * recorded. Some helpers also depend on globals that outlive a test, such as QuietMode and
 * CurrentFileName, so a test has to set or restore the ones it relies on.
 */
#include "shell/Helpers.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "shell/ProcessState.h"

namespace quill {
namespace {

TEST(FormatDecimal, RoundsAndCarries) {
  struct Case {
    double value;
    int digits;
    char separator;
    const char* text;
  } const cases[] = {
      {3.14159, 2, '.', "3.14"},
      {2.995, 2, '.', "3.00"},  // rounding carries into the integer part
      {0.05, 1, ',', "0,1"},
      {12.0, 1, '.', "12.0"},
      {1.005, 2, '.', "1.00"},  // 1.005 is stored just below, so no carry
      {7.25, 2, '.', "7.25"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDecimal(c.value, c.digits, c.separator), c.text) << c.value;
}

// The budget counts differently in the two cut forms. A kept tail may fill it alone, with the dots
// on top: "\holiday\beach.bmp" is exactly 18 characters. A cut name includes its dots: 7 + 3 = 10.
TEST(ShortenPath, KeepsTheTailOrCutsTheName) {
  struct Case {
    const char* path;
    std::size_t budget;
    const char* result;
  } const cases[] = {
      {"c:\\a\\b.bmp", 20, "c:\\a\\b.bmp"},                       // fits: unchanged
      {"c:\\photos\\holiday\\beach.bmp", 18, "...\\holiday\\beach.bmp"},
      {"c:\\photos\\holiday\\beach.bmp", 10, "...\\beach.bmp"},
      {"c:\\averyveryverylongname.bmp", 10, "averyve..."},       // the name alone is too long
      {"noslashesatalltoolong.txt", 8, "nosla..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortenPath(std::string(c.path), c.budget), c.result) << c.path;
    // The second overload shortens in place and must agree with the one that returns a string.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s", c.path);
    ShortenPath(buffer, c.budget);
    EXPECT_STREQ(buffer, c.result);
  }
}

TEST(UntitledNames, CounterWrapsAfter99) {
  test::PlatformFixture platform;
  // The counter is shared state, so it is reset for the first name to end in 00.
  UntitledCounter() = 0;
  char name[64];
  for (int i = 0; i < 100; ++i) {
    MakeUntitledName(name, sizeof name, 164);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Untitled-Grayscale-%02d", i);
    ASSERT_STREQ(name, expected);
  }
  MakeUntitledName(name, sizeof name, 164);
  EXPECT_STREQ(name, "Untitled-Grayscale-00");
  EXPECT_TRUE(IsUntitledName(name));
  // The prefix is matched with its case, and only at the start of the name, so a full path does
  // not count.
  EXPECT_FALSE(IsUntitledName("untitled-x"));
  EXPECT_FALSE(IsUntitledName("c:\\Untitled-1.bmp"));
}

TEST(AllocBlock, FailureWarnsOncePerCallAndReturnsNull) {
  test::PlatformFixture platform;
  platform.blocks.failAll = true;
  EXPECT_EQ(AllocBlock(100), nullptr);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, "There is not enough memory.");
  EXPECT_EQ(platform.messages.shown[0].title, "Warning");
  EXPECT_EQ(platform.messages.shown[0].icon, MessageIcon::Warning);
  EXPECT_EQ(AllocBlock(static_cast<std::size_t>(-1)), nullptr);  // no wrap-around either
  EXPECT_EQ(platform.messages.shown.size(), 2u);
}

TEST(AllocBlock, AddsTenSpareZeroedBytes) {
  test::PlatformFixture platform;
  BlockHandle b = AllocBlock(6);
  ASSERT_NE(b, nullptr);
  // 6 requested bytes plus 10 spare ones.
  EXPECT_EQ(platform.blocks.size(b), 16u);
  auto* p = static_cast<unsigned char*>(platform.blocks.lock(b));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  platform.blocks.unlock(b);
  FreeBlock(b);
  EXPECT_EQ(platform.blocks.live, 0);
}

TEST(PollAbort, QuietModeAndButtonIgnoreFlag) {
  test::PlatformFixture platform;
  platform.keys.escapeAfter = 1;
  platform.keys.button = true;
  EXPECT_TRUE(PollAbort(AbortSource::Escape));
  EXPECT_TRUE(PollAbort(AbortSource::Button));
  // 7 is neither of the two sources, so it reports no abort even with both inputs active.
  EXPECT_FALSE(PollAbort(7));
  QuietMode = true;
  IgnoreButton = true;
  EXPECT_FALSE(PollAbort(AbortSource::Escape));
  EXPECT_FALSE(PollAbort(AbortSource::Button));
  // Restored by hand for later tests. The checks above are EXPECT, which carries on after a
  // failure; an ASSERT would return and leave both flags set.
  QuietMode = false;
  IgnoreButton = false;
}

TEST(MessageHelpers, TitlesIconsAndAnswers) {
  test::PlatformFixture platform;
  // Answers are used up in order, one for each box shown: No gives false, then Yes gives true.
  platform.messages.answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(AskYesNo(nullptr, 2333));
  EXPECT_TRUE(AskYesNo(nullptr, 2333));
  EXPECT_TRUE(AskYesNo(nullptr, 99999));  // a missing string counts as yes, shows nothing
  ASSERT_EQ(platform.messages.shown.size(), 2u);
  EXPECT_EQ(platform.messages.shown[0].title, "Quillora 2.0");
  EXPECT_EQ(platform.messages.shown[0].buttons, MessageButtons::YesNo);
  ShowWarning(nullptr, 99999);
  EXPECT_EQ(platform.messages.shown.size(), 2u);
  ShowWarningText(nullptr, std::string(300, 'x'));
  // A text of 300 characters is cut to 128.
  EXPECT_EQ(platform.messages.shown.back().text.size(), 128u);
}

TEST(MessageHelpers, FileNotFoundHonoursQuietAndBatch) {
  test::PlatformFixture platform;
  ASSERT_TRUE(SetCurrentFileName("C:\\Photos\\Gone.BMP"));
  // The name is stored in lower case, and the message below shows that stored form.
  EXPECT_STREQ(CurrentFileName, "c:\\photos\\gone.bmp");
  ShowFileNotFound(nullptr);
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text, "The file:\nc:\\photos\\gone.bmp\nis not found.");
  // Each flag is tried alone: QuietMode on, then BatchOpen off, must silence the message, so the
  // count stays at 1.
  QuietMode = true;
  ShowFileNotFound(nullptr);
  QuietMode = false;
  BatchOpen = false;
  ShowFileNotFound(nullptr);
  BatchOpen = true;
  EXPECT_EQ(platform.messages.shown.size(), 1u);
}

TEST(CurrentFileName, RefusesAPathThatDoesNotFit) {
  ASSERT_TRUE(SetCurrentFileName("c:\\keep.bmp"));
  // 3 + 130 + 4 = 137 characters. A refusal must leave the earlier name untouched.
  std::string longPath = "c:\\" + std::string(130, 'a') + ".bmp";
  EXPECT_FALSE(SetCurrentFileName(longPath.c_str()));
  EXPECT_STREQ(CurrentFileName, "c:\\keep.bmp");
  // The limit is 127 characters; 128 is the first length refused.
  EXPECT_TRUE(SetCurrentFileName(std::string(127, 'b').c_str()));
  EXPECT_FALSE(SetCurrentFileName(std::string(128, 'b').c_str()));
}

TEST(ProgramPaths, DirectoryAndShellVersion) {
  // The closing backslash or colon stays, so a file name can be appended directly.
  EXPECT_EQ(DirectoryOf("C:\\Program Files\\Quillora\\quillora.exe"), "C:\\Program Files\\Quillora\\");
  EXPECT_EQ(DirectoryOf("A:QUILLORA.EXE"), "A:");
  EXPECT_EQ(DirectoryOf("quillora.exe"), "");
  // 4.0 must pass although its minor number is below 95, so the minor number cannot be tested on
  // its own.
  EXPECT_TRUE(IsNewShellVersion(4, 0));
  EXPECT_TRUE(IsNewShellVersion(3, 95));
  EXPECT_FALSE(IsNewShellVersion(3, 10));
}

}  // namespace
}  // namespace quill
