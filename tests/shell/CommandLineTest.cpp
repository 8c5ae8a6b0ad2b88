#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

struct Case {
  const char* line;
  std::vector<std::string> names;
};

const Case kCases[] = {
    {"", {}},
    {"   \t ", {}},
    {"c:\\photos\\a.bmp", {"c:\\photos\\a.bmp"}},
    // A switch is skipped; the space inside the first path does not split it.
    {"/p c:\\my photos\\beach.jpg d:\\b.tif", {"c:\\my photos\\beach.jpg", "d:\\b.tif"}},
    // Several switches, either prefix.
    {"-a /b  x.bmp", {"x.bmp"}},
    // Without a three-letter extension the next name joins it.
    {"c:\\readme c:\\b.bmp", {"c:\\readme c:\\b.bmp"}},
    // A four-letter extension does not end a name either.
    {"a.jpeg b.bmp", {"a.jpeg b.bmp"}},
    // The space must come more than three characters into the name.
    {".bm x.bmp", {".bm x.bmp"}},
    {".bmp x.bmp", {".bmp", "x.bmp"}},
    {"a.bmp   b.bmp  ", {"a.bmp", "b.bmp"}},
    // Quoted names, as the shell passes paths with spaces, run to the closing quote.
    {"\"c:\\my photos\\beach day.bmp\" d:\\b.tif", {"c:\\my photos\\beach day.bmp", "d:\\b.tif"}},
    {"/p \"c:\\no ext\" \"c:\\x.jpeg\"", {"c:\\no ext", "c:\\x.jpeg"}},
    {"\"\" a.bmp \"unclosed name", {"a.bmp", "unclosed name"}},
    // A switch after the first name is a name.
    {"a.bmp -x", {"a.bmp", "-x"}},
};

TEST(CommandLine, SplitsAfterThreeLetterExtensions) {
  for (const Case& c : kCases) EXPECT_EQ(SplitCommandLine(c.line), c.names) << "line: " << c.line;
}

}  // namespace
}  // namespace quill
