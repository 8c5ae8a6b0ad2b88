// quillora-convert as a script sees it: exit status, standard output and the program's
// messages on standard error. Runs where the configuration builds the tool natively.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/BmpTestSupport.h"
#include "formats/PeerTools.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

namespace quill::test {
namespace {

// The default status of -1 stays when the command cannot be started. It equals none of the codes
// 0, 1 and 2 that the tests expect, so such a run cannot pass by accident.
struct Outcome {
  int status = -1;
  std::string out, err;
};

#if defined(QUILLORA_CONVERT_TOOL) && !defined(_WIN32)
// Runs the tool through the shell and collects its results. `args` is pasted into the command line
// as it stands, so callers must quote each path themselves.
Outcome RunTool(const std::string& args) {
  Outcome o;
  const std::string errPath = TempPath("stderr.txt");
  // popen gives a pipe for standard output only. Standard error goes to a file of its own, so the
  // tests can compare the two streams separately.
  const std::string cmd = Quoted(QUILLORA_CONVERT_TOOL) + " " + args + " 2>" + Quoted(errPath);
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return o;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) o.out.append(buf, n);
  // The pipe has been read to its end by now, so the tool cannot block on a full pipe. pclose
  // waits for the command to finish, which is why the error file is read only after it.
  const int raw = pclose(p);
  // pclose returns a wait status, not the exit code. The code can be taken from it only after a
  // normal exit; an end by a signal is reported as -1.
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const std::vector<std::uint8_t> err = ReadFileBytes(errPath);
  o.err.assign(err.begin(), err.end());
  std::remove(errPath.c_str());
  return o;
}
constexpr bool kHaveTool = true;
#else
// Lets the test bodies compile without the tool. They never call it at run time, because SetUp
// skips the test first when kHaveTool is false.
Outcome RunTool(const std::string&) { return {}; }
constexpr bool kHaveTool = false;
#endif

// Every test starts from two small input files, one indexed and one with 24 bits, written anew by
// SetUp and removed by TearDown together with the outputs listed in `made`.
class ConvertTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kHaveTool) GTEST_SKIP() << "quillora-convert is not built by this configuration";
    BmpSpec s;
    s.palette = TestPalette(4);
    s.coloursUsed = 4;
    s.pixels = PackRows({{0, 1, 2, 3}, {3, 2, 1, 0}}, 8);
    indexed = TempPath("indexed.bmp");
    ASSERT_TRUE(WriteFileBytes(indexed, BuildBmp(s)));
    BmpSpec r;
    r.bits = 24;
    r.width = 3;
    // Three 24-bit pixels take 9 bytes, padded to 12, so the two rows are 24 bytes. Filling them
    // with 0x80 makes the whole picture mid-gray.
    r.pixels.assign(RowStride(24, 3) * 2, 0x80);
    // The first stored byte is the blue of one pixel. Raising it to 0xFF gives the picture one
    // colour that is not gray.
    r.pixels[0] = 0xFF;
    rgb = TempPath("rgb.bmp");
    ASSERT_TRUE(WriteFileBytes(rgb, BuildBmp(r)));
  }
  // Runs after a skipped or failed test as well, so some of these files may not exist. The results
  // of std::remove are ignored for that reason.
  void TearDown() override {
    for (const std::string& f : made) std::remove(f.c_str());
    std::remove(indexed.c_str());
    std::remove(rgb.c_str());
  }
  // Notes the name for removal before the file exists, so an output is cleaned up even if the test
  // stops early. The string is returned by value because a later push_back may move the elements
  // of `made`.
  std::string Out(const std::string& name) {
    made.push_back(TempPath(name));
    return made.back();
  }
  std::string indexed, rgb;
  std::vector<std::string> made;
};

// header_bytes is the 40-byte header plus 4 table entries of 4 bytes: 40 + 16 = 56.
const char kInfoOfIndexed[] = "kind=3 width=4 height=2 header_bytes=56 xres=2835 yres=2835 colours=4\n";

TEST_F(ConvertTool, Info) {
  Outcome o = RunTool("info " + Quoted(indexed));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, kInfoOfIndexed);
  EXPECT_EQ(o.err, "");
}

TEST_F(ConvertTool, UsageErrorsExitWith2) {
  // The test creates neither a.bmp nor b.bmp. A missing input ends with 1, so a status of 2 shows
  // that the command line was refused before the input mattered. Qualities 0 and 101 are refused,
  // while 50 is accepted in a later test.
  const char* const cases[] = {
      "",
      "info",
      "info a.bmp b.bmp",
      "frob a.bmp",
      "convert a.bmp",
      "convert a.bmp b.bmp --kind purple",
      "convert a.bmp b.bmp --dither sideways",
      "convert a.bmp b.bmp --quality 0",
      "convert a.bmp b.bmp --quality 101",
      "convert a.bmp b.bmp --quality 9x",
      "convert a.bmp b.bmp --type 8",
      "convert a.bmp b.bmp --type",
      "convert a.bmp b.bmp --verbose",
  };
  for (const char* args : cases) {
    Outcome o = RunTool(args);
    EXPECT_EQ(o.status, 2) << args;
    EXPECT_NE(o.err.find("usage: quillora-convert"), std::string::npos) << args;
  }
}

TEST_F(ConvertTool, FailuresExitWith1WithTheProgramsMessage) {
  BmpSpec bad;
  bad.headerSize = 64;  // not a header size the reader takes
  bad.pixels.assign(8, 0);
  const std::string unreadable = Out("bad.bmp");
  ASSERT_TRUE(WriteFileBytes(unreadable, BuildBmp(bad)));
  // Only the name is reserved here; no file is written under it.
  const std::string missing = Out("missing.bmp");
  const std::string wrongName = Out("picture.xyz");
  // A valid BMP under a foreign extension: its contents would be readable, so the expected failure
  // comes from the name alone.
  ASSERT_TRUE(WriteFileBytes(wrongName, ReadFileBytes(indexed)));
  struct Case { std::string args, err; };
  const Case cases[] = {
      {"info " + Quoted(missing), "The file:\n" + missing + "\nis not found.\n"},
      {"info " + Quoted(unreadable), "Unknown file format.\n"},
      {"info " + Quoted(wrongName), "Unknown file format.\n"},
      {"convert " + Quoted(indexed) + " " + Quoted(Out("x.xyz")), "Unknown file format.\n"},
      {"convert " + Quoted(indexed) + " " + Quoted(testing::TempDir() + "no-such-folder/x.bmp"),
       "Insufficient disk space or disk error.\n"},
  };
  for (const Case& c : cases) {
    Outcome o = RunTool(c.args);
    EXPECT_EQ(o.status, 1) << c.args;
    // The whole text is compared, so an additional line on standard error would fail the case too.
    EXPECT_EQ(o.err, c.err) << c.args;
    EXPECT_EQ(o.out, "") << c.args;
  }
}

TEST_F(ConvertTool, ConvertKeepsTheImage) {
  const std::string out = Out("copy.bmp");
  Outcome o = RunTool("convert " + Quoted(indexed) + " " + Quoted(out));
  ASSERT_EQ(o.status, 0) << o.err;
  // Comparing the bytes covers headers, colour table and row padding as well as the pixels.
  EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(indexed)) << "an Image of the writer's own layout";
}

// Without an extension the type picks the writer and its extension is appended.
TEST_F(ConvertTool, TypeAppliesOnlyWithoutExtension) {
  const std::string base = Out("noext");
  // Both possible outputs are listed for removal: the name with the appended extension and the
  // bare name, should the tool write there.
  made.push_back(base + ".BMP");
  Outcome o = RunTool("convert " + Quoted(indexed) + " " + Quoted(base) + " --type 1");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFileBytes(base + ".BMP"), ReadFileBytes(indexed));
  EXPECT_TRUE(ReadFileBytes(base).empty());
  // With an extension the type is ignored.
  const std::string named = Out("named.bmp");
  o = RunTool("convert " + Quoted(indexed) + " " + Quoted(named) + " --type 6 --quality 50");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFileBytes(named), ReadFileBytes(indexed));
}

TEST_F(ConvertTool, KindConversions) {
  struct Case { const char* source; const char* options; const char* kindField; };
  const Case cases[] = {
      {"rgb", "--kind gray", "kind=1 "},
      {"rgb", "--kind bw", "kind=5 "},
      {"rgb", "--kind 16", "kind=4 "},
      {"rgb", "--kind 256", "kind=3 "},
      {"rgb", "--kind 256 --dither none", "kind=3 "},
      {"rgb", "--kind 256 --dither diffusion", "kind=3 "},
      {"rgb", "--kind rgb", "kind=2 "},
      {"indexed", "--kind rgb", "kind=2 "},
      {"indexed", "--kind 256", "kind=3 "},
      {"indexed", "--kind 16", "kind=4 "},
      {"indexed", "--kind gray --dither none", "kind=1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " " << c.options);
    const std::string out = Out("kind.bmp");
    const std::string& in = std::string(c.source) == "rgb" ? rgb : indexed;
    Outcome o = RunTool("convert " + Quoted(in) + " " + Quoted(out) + " " + c.options);
    ASSERT_EQ(o.status, 0) << o.err;
    o = RunTool("info " + Quoted(out));
    ASSERT_EQ(o.status, 0) << o.err;
    // rfind with position 0 matches only at the start of the line. The space at the end of each
    // kindField closes the number, so "kind=1 " would not accept a kind of 10.
    EXPECT_EQ(o.out.rfind(c.kindField, 0), 0u) << o.out;
  }
}

// The output is saved as the program saves: an existing file goes through a backup that
// is removed afterwards, and a backup left over from an earlier save is kept.
TEST_F(ConvertTool, ExistingOutputGoesThroughABackup) {
  const std::string out = Out("over.bmp");
  // Replaces the four characters of ".bmp", giving over.&#!. This file already occupies that
  // backup name when the tool saves.
  const std::string stale = out.substr(0, out.size() - 4) + ".&#!";
  made.push_back(stale);
  ASSERT_TRUE(WriteFileBytes(out, {'o', 'l', 'd'}));
  ASSERT_TRUE(WriteFileBytes(stale, {'s'}));
  Outcome o = RunTool("convert " + Quoted(indexed) + " " + Quoted(out));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(indexed));
  EXPECT_EQ(ReadFileBytes(stale), std::vector<std::uint8_t>{'s'});
  // With over.&#! taken, over.&#1 is the name checked for a leftover backup; any content found
  // there fails the test.
  EXPECT_TRUE(ReadFileBytes(out.substr(0, out.size() - 4) + ".&#1").empty());
}

}  // namespace
}  // namespace quill::test
