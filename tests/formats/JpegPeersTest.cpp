// The reader and writer against other programs: djpeg and cjpeg of the same library,
// ImageMagick and Pillow, and the sample files of the corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "TestSupport.h"
#include "formats/Jpeg.h"
#include "formats/JpegTestFiles.h"
#include "shell/ProcessState.h"

namespace quill {
namespace {

using test::DecodeJpegReference;
using test::EncodeJpeg;
using test::JpegPicture;
using test::JpegSpace;
using test::JpegSpec;
using test::PixelFromTop;
using test::TempFile;

// A file that cannot be opened gives an empty vector, not an error, so the tests check the decoded
// result before they use it.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  // Binary mode matters on Windows, where text mode would turn CR LF pairs into LF and alter the
  // JPEG data.
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// ReadJpeg takes no path; it reads the file named by the global current file name, so the name has
// to be set first. The check is an EXPECT because ASSERT cannot be used in a function that returns
// a value.
ReadResult ReadPath(const std::string& path) {
  EXPECT_TRUE(SetCurrentFileName(path.c_str())) << path;
  return ReadJpeg(nullptr);
}

// Every pixel of an Image against top-down interleaved samples (gray, or R G B).
void ExpectPixels(const ReadResult& r, int w, int h, int components,
                  const std::vector<std::uint8_t>& samples) {
  // A failed ASSERT leaves just this helper; the calling test goes on.
  ASSERT_TRUE(r.ok());
  ImageLock lock(r.image);
  ASSERT_EQ(lock.width(), w);
  ASSERT_EQ(lock.height(), h);
  // This guards the indexing below: a short sample vector would otherwise be read past its end.
  ASSERT_EQ(samples.size(), std::size_t(w) * h * components);
  int wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* s = &samples[(std::size_t(y) * w + x) * components];
      const std::uint8_t* p = PixelFromTop(lock, x, y);
      // The Image holds blue first and the samples red first, hence the crossed indices. For gray
      // one byte of the pixel is compared.
      const bool same = components == 1 ? p[0] == s[0] : p[0] == s[2] && p[1] == s[1] && p[2] == s[0];
      // All differing pixels are counted but the first five are reported, so a wholly wrong
      // picture does not flood the log.
      if (!same && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << " differs";
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The CMYK rule written out from its definition, for the library's samples.
void ExpectCmykRule(const ReadResult& r, const JpegPicture& ref, int b, int u) {
  // The loop steps four samples at a time, so any other component count would mix up the pixels.
  ASSERT_EQ(ref.components, 4);
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < ref.samples.size(); i += 4) {
    const std::uint8_t* s = &ref.samples[i];
    // The samples are inverted: 255 means no ink, so s[3] = 255 gives k = 0 and the colours pass
    // through unchanged.
    const int k = 255 - s[3];
    // k == 0 has to be tested first: with b = 0 as well, pow(0, 0) is 1 and would turn absent
    // black into 255.
    const int bg = k == 0 ? 0 : b == 0 ? 255 : int(std::floor(255.0 * std::pow(k / 255.0, b / 100.0) + 0.5));
    // With b = 33, u = 20 and samples 200, 150, 100, 155: k is 100, bg is 187, and j is the larger
    // of 187 + 200 - 255 = 132 and 2050 / 100 = 20. Subtracting 132 gives 68, 18 and, clamped, 0.
    // The second term keeps j from going negative, so no channel is raised.
    const int j = std::max(bg + std::max({s[0], s[1], s[2]}) - 255, (50 + k * u) / 100);
    for (int c = 0; c < 3; ++c) rgb.push_back(static_cast<std::uint8_t>(std::max(s[c] - j, 0)));
  }
  ExpectPixels(r, ref.width, ref.height, 3, rgb);
}

class JpegCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::string(QUILLORA_CORPUS_DIR) + "/jpeg";
    // A skip here keeps the test body from running. A missing folder skips, but a single file
    // missing from an existing folder fails its test.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  }
  // The body's local results are destroyed by now, so a block still live has leaked.
  void TearDown() override { EXPECT_EQ(platform.blocks.live, 0); }
  test::PlatformFixture platform;
  std::string dir;
};

// Adobe CMYK (from Photoshop) and YCCK (from a camera), at the default settings.
TEST_F(JpegCorpus, CmykFilesFollowTheConversionRule) {
  for (const char* name : {"pil_sample_cmyk.jpg", "ycck-real.jpg"}) {
    SCOPED_TRACE(name);
    const std::string path = dir + "/" + name;
    const JpegPicture ref = DecodeJpegReference(ReadWholeFile(path));
    ASSERT_TRUE(ref.ok);
    ReadResult r = ReadPath(path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.headerBytes, 40u);
    ExpectCmykRule(r, ref, 33, 20);
  }
  EXPECT_TRUE(platform.messages.shown.empty());
}

// Extra 0xFF bytes and junk ahead of markers: the library skips them (with warnings that
// stay silent) and the picture opens whole.
TEST_F(JpegCorpus, JunkBeforeMarkersOpens) {
  const std::string path = dir + "/jpeg_ff00_header.jpg";
  const JpegPicture ref = DecodeJpegReference(ReadWholeFile(path));
  ASSERT_TRUE(ref.ok);
  ReadResult r = ReadPath(path);
  ExpectPixels(r, ref.width, ref.height, ref.components, ref.samples);
  EXPECT_TRUE(platform.messages.shown.empty());
}

#ifndef _WIN32
// Runs a shell command and returns what it wrote to standard output. djpeg ends with 2
// when the library warned (as it does for junk before markers); that is a success here.
bool RunTool(const std::string& command, std::vector<std::uint8_t>* out) {
  std::FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return false;
  out->clear();
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out->insert(out->end(), buf, buf + n);
  // The output is read to its end before pclose, which waits for the command; closing earlier
  // could break off a tool that is still writing.
  const int status = pclose(p);
  // A missing program makes the shell exit with 127, which counts as failure, as does death by a
  // signal. Status 2 is accepted only when the command text starts with djpeg.
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 ||
                               (WEXITSTATUS(status) == 2 && command.rfind("djpeg", 0) == 0));
}

bool HaveTool(const char* name) {
  std::vector<std::uint8_t> ignored;
  return RunTool(std::string("command -v ") + name, &ignored);
}

struct Pnm {
  int width = 0, height = 0, components = 0;
  std::vector<std::uint8_t> samples;
};

// P5 or P6 with maxval 255, as djpeg writes them.
bool ParsePnm(const std::vector<std::uint8_t>& bytes, Pnm* pnm) {
  std::size_t i = 0;
  // Skips whitespace and # comments, then reads a decimal number and leaves i just after it.
  // Without digits it returns 0.
  auto field = [&]() -> long {
    while (i < bytes.size() && (std::isspace(bytes[i]) || bytes[i] == '#')) {
      if (bytes[i] == '#') while (i < bytes.size() && bytes[i] != '\n') ++i;
      else ++i;
    }
    long v = 0;
    while (i < bytes.size() && std::isdigit(bytes[i])) v = v * 10 + (bytes[i++] - '0');
    return v;
  };
  if (bytes.size() < 3 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return false;
  pnm->components = bytes[1] == '5' ? 1 : 3;
  i = 2;
  pnm->width = static_cast<int>(field());
  pnm->height = static_cast<int>(field());
  if (field() != 255) return false;
  // Exactly one byte is skipped, because a first sample of 10 or 32 would look like more
  // whitespace.
  ++i;  // the single whitespace before the samples
  const std::size_t n = std::size_t(pnm->width) * pnm->height * pnm->components;
  // For 45 x 31 in colour n is 4185; shorter output is refused, and bytes after the samples are
  // ignored.
  if (bytes.size() < i + n) return false;
  pnm->samples.assign(bytes.begin() + i, bytes.begin() + i + n);
  return true;
}

class JpegPeers : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(platform.blocks.live, 0); }
  test::PlatformFixture platform;
};

TEST_F(JpegPeers, DecodesExactlyAsDjpeg) {
  if (!HaveTool("djpeg")) GTEST_SKIP() << "djpeg not installed";
  auto shape = [](JpegSpace space, bool progressive) {
    JpegSpec s;
    s.space = space;
    // Neither 45 nor 31 is a multiple of 8, so the partly filled blocks at the right and bottom
    // edges are compared too.
    s.width = 45;
    s.height = 31;
    s.progressive = progressive;
    return s;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"baseline", EncodeJpeg(shape(JpegSpace::YCbCr, false))},
      {"progressive", EncodeJpeg(shape(JpegSpace::YCbCr, true))},
      {"gray", EncodeJpeg(shape(JpegSpace::Gray, false))},
  };
  const std::string corpus = std::string(QUILLORA_CORPUS_DIR) + "/jpeg/jpeg_ff00_header.jpg";
  if (std::filesystem::exists(corpus)) cases.push_back({"junk before markers", ReadWholeFile(corpus)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file;
    file.write(c.bytes);
    std::vector<std::uint8_t> out;
    Pnm pnm;
    ASSERT_TRUE(RunTool(std::string("djpeg -pnm '") + file.path() + "'", &out));
    ASSERT_TRUE(ParsePnm(out, &pnm));
    ExpectPixels(ReadPath(file.path()), pnm.width, pnm.height, pnm.components, pnm.samples);
  }
}

// The file without its JFIF segment (cjpeg writes no density for a PPM).
std::vector<std::uint8_t> WithoutApp0(const std::vector<std::uint8_t>& bytes) {
  const auto app0 = test::FindMarkers(bytes, 0xE0);
  if (app0.empty() || app0[0] + 4 > bytes.size()) return bytes;
  // The big-endian length counts its own two bytes but not the marker. With the segment at offset
  // 2 and a length of 16, copying resumes at 2 + 2 + 16 = 20.
  const std::size_t length = (bytes[app0[0] + 2] << 8) | bytes[app0[0] + 3];
  std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + app0[0]);
  out.insert(out.end(), bytes.begin() + app0[0] + 2 + length, bytes.end());
  return out;
}

TEST_F(JpegPeers, WritesWhatCjpegWritesAtTheSameQuality) {
  if (!HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg not installed";
  const int w = 50, h = 23;
  Image image = Image::Create(w, h, 24, 0);
  std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  {
    ImageLock lock(image);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // One pattern feeds both inputs: blue first in the Image, red first in the PPM.
        const std::uint8_t rgb[3] = {test::PatternSample(x, y, 0), test::PatternSample(x, y, 1),
                                     test::PatternSample(x, y, 2)};
        std::uint8_t* p = lock.rowFromTop(y) + 3 * x;
        p[0] = rgb[2];
        p[1] = rgb[1];
        p[2] = rgb[0];
        ppm.append(reinterpret_cast<const char*>(rgb), 3);
      }
    }
  }
  TempFile input(".ppm");
  input.write(ppm);
  // Quality 3 scales the standard tables by 1666 percent, so an entry of 16 becomes 267 and is
  // held to 255 by -baseline. The writer must limit its tables the same way to match.
  for (int quality : {90, 50, 3}) {
    SCOPED_TRACE(quality);
    TempFile ours;
    ASSERT_EQ(WriteJpeg(image, ours.path(), quality), kWriteOk);
    std::vector<std::uint8_t> theirs;
    ASSERT_TRUE(RunTool("cjpeg -baseline -quality " + std::to_string(quality) + " '" + input.path() + "'",
                        &theirs));
    const JpegPicture a = DecodeJpegReference(ours.read());
    const JpegPicture b = DecodeJpegReference(theirs);
    ASSERT_TRUE(a.ok && b.ok);
    // The checks go from coarse to fine: tables, decoded samples, then the bytes of the file, so a
    // failure shows at which stage the two part.
    EXPECT_EQ(a.quantTables, b.quantTables);
    EXPECT_TRUE(a.samples == b.samples);
    EXPECT_TRUE(WithoutApp0(ours.read()) == WithoutApp0(theirs)) << "coded data differs";
  }
}

TEST_F(JpegPeers, WrittenFilesOpenElsewhereWithTheirDensity) {
  TempFile file;
  {
    Image image = Image::Create(12, 7, 24, 0);
    // The values are pixels per metre: 11811 x 0.0254 is 299.9994 and 5906 x 0.0254 is 150.01. The
    // temporary lock ends with this statement, before the image is written.
    ImageLock(image).setResolution(11811, 5906);  // 300 x 150 dpi
    ASSERT_EQ(WriteJpeg(image, file.path(), 90), kWriteOk);
  }
  std::vector<std::uint8_t> out;
  if (HaveTool("identify")) {
    ASSERT_TRUE(RunTool(std::string("identify -format '%w %h %x %y %U' '") + file.path() + "'", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "12 7 300 150 PixelsPerInch");
  }
  // The import doubles as the probe: it fails when either Python or Pillow is missing, and the
  // check is then left out.
  if (RunTool("python3 -c 'import PIL'", &out)) {
    ASSERT_TRUE(RunTool(std::string("python3 -c \"from PIL import Image; im = Image.open('") + file.path() +
                            "'); im.load(); print(im.size, im.mode, im.info.get('jfif_density'), "
                            "im.info.get('jfif_unit'))\"",
                        &out));
    // Unit 1 is dots per inch in JFIF. The newline comes from print; identify adds none to its
    // format.
    EXPECT_EQ(std::string(out.begin(), out.end()), "(12, 7) RGB (300, 150) 1\n");
  }
}
#endif  // !_WIN32

}  // namespace
}  // namespace quill
