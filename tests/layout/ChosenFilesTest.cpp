// Names from the Get Photos dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/ChosenFiles.h"

namespace quill {
namespace {

// Splits the name buffer of a file dialog into full paths. The explorer form separates names with
// NUL bytes and the classic form with blanks; in both, the first entry is the folder when more
// names follow, and otherwise the whole path of one file.
TEST(ChosenFiles, ExplorerAndClassicLists) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    // The explicit lengths keep the NUL bytes inside each literal, which would otherwise end the
    // string at the first one.
    std::string buffer;
    bool explorer;
    Names files;
  } const cases[] = {
      {"one file", std::string("c:\\photos\\a.jpg\0\0", 17), true, {"c:\\photos\\a.jpg"}},
      {"several files", std::string("c:\\My Photos\0a b.jpg\0c.tif\0\0", 28), true,
       {"c:\\My Photos\\a b.jpg", "c:\\My Photos\\c.tif"}},
      {"from a drive's root", std::string("c:\\\0a.jpg\0\0", 11), true, {"c:\\a.jpg"}},
      {"no end mark within the buffer", std::string("c:\\d\0x.bmp", 10), true, {"c:\\d\\x.bmp"}},
      {"nothing chosen", std::string("\0\0", 2), true, {}},
      {"classic, several", std::string("c:\\photos a.jpg b.jpg\0", 22), false,
       {"c:\\photos\\a.jpg", "c:\\photos\\b.jpg"}},
      {"classic, one", std::string("c:\\photos\\a.jpg\0", 16), false, {"c:\\photos\\a.jpg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ChosenFiles(c.buffer.data(), c.buffer.size(), c.explorer), c.files) << c.name;
  EXPECT_TRUE(ChosenFiles(nullptr, 10, true).empty());
}

}  // namespace
}  // namespace quill
