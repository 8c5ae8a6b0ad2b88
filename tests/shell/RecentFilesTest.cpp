/*
 * Checks how a list of four recent paths reorders itself when a path is added, while slot 0 holds
 * a directory apart from slots 1 to 4. The list tests start from Filled, call add and compare
 * slots through Files; the last test needs no list, because it covers the free function and the
 * static command mapping.
 */
#include "shell/RecentFiles.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

std::vector<std::string> Files(const RecentFileList& r) {
  return {r.slot(1), r.slot(2), r.slot(3), r.slot(4)};
}

RecentFileList Filled() {
  RecentFileList r;
  r.setSlot(1, "c:\\a.bmp");
  r.setSlot(2, "c:\\b.bmp");
  r.setSlot(3, "c:\\c.bmp");
  r.setSlot(4, "c:\\d.bmp");
  return r;
}

TEST(RecentFiles, SecondMovesToTopAndTopStays) {
  RecentFileList r = Filled();
  EXPECT_TRUE(r.add("c:\\b.bmp"));
  EXPECT_EQ(Files(r), (std::vector<std::string>{"c:\\b.bmp", "c:\\a.bmp", "c:\\c.bmp", "c:\\d.bmp"}));
  r.setSlot(0, "elsewhere");
  EXPECT_FALSE(r.add("c:\\b.bmp"));  // already on top: only slot 0 changes
  EXPECT_EQ(r.slot(0), "c:");
  EXPECT_EQ(Files(r)[0], "c:\\b.bmp");
}

TEST(RecentFiles, NewPathDropsTheOldest) {
  RecentFileList r = Filled();
  EXPECT_TRUE(r.add("d:\\photos\\new.jpg"));
  EXPECT_EQ(Files(r), (std::vector<std::string>{"d:\\photos\\new.jpg", "c:\\a.bmp", "c:\\b.bmp", "c:\\c.bmp"}));
  EXPECT_EQ(r.slot(0), "d:\\photos");
}

TEST(RecentFiles, FourthMovesUpAndComparisonIsCaseSensitive) {
  RecentFileList r = Filled();
  EXPECT_TRUE(r.add("c:\\d.bmp"));
  EXPECT_EQ(Files(r), (std::vector<std::string>{"c:\\d.bmp", "c:\\a.bmp", "c:\\b.bmp", "c:\\c.bmp"}));
  // Differs from c:\a.bmp only in case, so it goes in as a new path and pushes c:\d.bmp down to
  // slot 2.
  EXPECT_TRUE(r.add("C:\\A.BMP"));
  EXPECT_EQ(Files(r)[0], "C:\\A.BMP");
  EXPECT_EQ(Files(r)[1], "c:\\d.bmp");
}

TEST(RecentFiles, DirectoryPartAndCommandSlots) {
  EXPECT_EQ(DirectoryPart("c:\\x\\y.bmp"), "c:\\x");
  EXPECT_EQ(DirectoryPart("a:y.bmp"), "a:");
  EXPECT_EQ(DirectoryPart("y.bmp"), "");
  EXPECT_EQ(RecentFileList::slotForCommand(114), 1);
  EXPECT_EQ(RecentFileList::slotForCommand(117), 4);
  // Commands 114 to 117 map to slots 1 to 4; 100 and 200 lie outside and land on the nearest end.
  EXPECT_EQ(RecentFileList::slotForCommand(100), 1);
  EXPECT_EQ(RecentFileList::slotForCommand(200), 4);
}

}  // namespace
}  // namespace quill
