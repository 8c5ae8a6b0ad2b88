/*
 * Runs ImageMagick and Pillow as shell commands and brings their pictures and the program's own
 * into one form for comparison. To decode, a tool writes a binary PPM to standard output; Run
 * collects it and ParsePpm turns it into an RgbPicture. PictureOf does the same for an Image, and
 * FirstDifference compares the two. The search for each tool runs once per process and its result
 * is kept, so a tool installed later is not noticed.
 */
#include "formats/PeerTools.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "formats/BmpTestSupport.h"

namespace quill::test {
namespace {

#if defined(_WIN32)
// As this fails for each command, both tool checks report false and both decoders fail before
// parsing.
bool Run(const std::string&, std::vector<std::uint8_t>*) { return false; }
#else
// Runs a shell command, keeping its standard output; true when it exits with 0.
bool Run(const std::string& command, std::vector<std::uint8_t>* out) {
  // The redirection is added at the end of the text, so in a pipeline it would silence only the
  // last command.
  std::FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return false;
  std::uint8_t buf[65536];
  std::size_t n;
  // Output is read to the end even when nobody wants it; closing early could make the tool fail on
  // a broken pipe.
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
    if (out) out->insert(out->end(), buf, buf + n);
  // A program that is not found makes the shell exit with 127, so it counts as a failure as well.
  return pclose(p) == 0;
}
#endif

// The Python that has Pillow: the system one first, since a private installation on the
// path may lack it.
const std::string& PillowPython() {
  static const std::string found = [] {
    for (const char* candidate : {"/usr/bin/python3", "python3"})
      if (Run(std::string(candidate) + " -c 'import PIL.Image'", nullptr)) return std::string(candidate);
    // An empty string records that no candidate could import Pillow; HavePillow tests for it.
    return std::string();
  }();
  return found;
}

// Accepts only P6 with a maximum of 255. The output is left untouched until every check has
// passed, and bytes after the samples are ignored.
bool ParsePpm(const std::vector<std::uint8_t>& bytes, RgbPicture* out) {
  std::size_t pos = 0;
  auto token = [&]() {
    while (pos < bytes.size() && std::isspace(bytes[pos])) ++pos;
    std::string t;
    while (pos < bytes.size() && !std::isspace(bytes[pos])) t += static_cast<char>(bytes[pos++]);
    return t;
  };
  if (token() != "P6") return false;
  // The declarators are evaluated left to right, so the first token is the width.
  const int w = std::atoi(token().c_str()), h = std::atoi(token().c_str());
  if (token() != "255" || w <= 0 || h <= 0) return false;
  ++pos;  // the single white-space byte before the samples
  const std::size_t need = std::size_t(w) * h * 3;
  if (bytes.size() < pos + need) return false;
  out->width = w;
  out->height = h;
  out->rgb.assign(bytes.begin() + pos, bytes.begin() + pos + need);
  return true;
}

}  // namespace

std::string Quoted(const std::string& s) {
  std::string q = "'";
  // A quote inside the text closes the string, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

bool HaveImageMagick() {
  static const bool have = Run("convert -version", nullptr);
  return have;
}

bool HavePillow() { return !PillowPython().empty(); }

bool DecodeWithImageMagick(const std::string& path, RgbPicture* out) {
  std::vector<std::uint8_t> bytes;
  // The depth of 8 gives the maximum of 255 that ParsePpm insists on.
  return Run("convert " + Quoted(path) + " -alpha off -depth 8 ppm:-", &bytes) &&
         ParsePpm(bytes, out);
}

bool DecodeWithPillow(const std::string& path, RgbPicture* out) {
  if (!HavePillow()) return false;
  // The header ends in one space, the single byte ParsePpm skips before the samples.
  const std::string script =
      "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); "
      "sys.stdout.buffer.write(b'P6 %d %d 255 ' % im.size + im.tobytes())";
  std::vector<std::uint8_t> bytes;
  return Run(PillowPython() + " -c " + Quoted(script) + " " + Quoted(path), &bytes) &&
         ParsePpm(bytes, out);
}

// The arguments reach the shell as they are, so callers must pass paths through Quoted; the same
// holds for the args of RunPillow.
bool RunImageMagick(const std::string& args) { return Run("convert " + args, nullptr); }

bool RunPillow(const std::string& script, const std::string& args) {
  if (!HavePillow()) return false;
  return Run(PillowPython() + " -c " + Quoted("import sys; from PIL import Image; " + script) +
                 " " + args,
             nullptr);
}

bool WritePpm(const std::string& path, const RgbPicture& picture) {
  std::string head = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), picture.rgb.begin(), picture.rgb.end());
  return WriteFileBytes(path, bytes);
}

RgbPicture PictureOf(const Image& image) {
  RgbPicture p;
  ImageLock lock(image);
  p.width = lock.width();
  p.height = lock.height();
  p.rgb.reserve(std::size_t(p.width) * p.height * 3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // ColourAt gives blue first, while RgbPicture holds red first.
      const std::array<std::uint8_t, 3> bgr = ColourAt(image, x, y);
      p.rgb.push_back(bgr[2]);
      p.rgb.push_back(bgr[1]);
      p.rgb.push_back(bgr[0]);
    }
  return p;
}

std::string FirstDifference(const RgbPicture& ours, const RgbPicture& peer) {
  std::ostringstream s;
  // Sizes are compared first because the loop below uses our length to index the peer's bytes.
  if (ours.width != peer.width || ours.height != peer.height) {
    s << "size " << ours.width << "x" << ours.height << " against " << peer.width << "x" << peer.height;
    return s.str();
  }
  int differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < ours.rgb.size(); i += 3)
    if (ours.rgb[i] != peer.rgb[i] || ours.rgb[i + 1] != peer.rgb[i + 1] || ours.rgb[i + 2] != peer.rgb[i + 2])
      if (differing++ == 0) first = i;
  if (!differing) return std::string();
  const std::size_t px = first / 3;
  s << differing << " pixels differ; first at (" << px % ours.width << ", " << px / ours.width
    << ") from the top: ours " << int(ours.rgb[first]) << "," << int(ours.rgb[first + 1]) << ","
    << int(ours.rgb[first + 2]) << " against " << int(peer.rgb[first]) << ","
    << int(peer.rgb[first + 1]) << "," << int(peer.rgb[first + 2]);
  return s.str();
}

}  // namespace quill::test
