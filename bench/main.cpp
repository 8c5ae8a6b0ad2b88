// quillora-bench: times core operations in-process on large generated inputs.
//
//   quillora-bench make FILE WIDTH HEIGHT   writes a photo-like 24-bit BMP
//   quillora-bench time FILE [RUNS]         reads and writes it, reduces it to 256
//                                           colours, resamples, rotates and flips it,
//                                           writes and reads it as GIF, TIFF, PCX, TGA
//                                           RUNS times (default 5); prints one line per
//                                           operation: name, median seconds, fastest
//                                           seconds
//
// scripts/bench.sh runs it beside the same work done by other programs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formats/Bmp.h"
#include "formats/Gif.h"
#include "formats/Pcx.h"
#include "formats/Tga.h"
#include "formats/Tiff.h"
#include "image/Image.h"
#include "ops/ColourReduction.h"
#include "ops/Flip.h"
#include "ops/Resample.h"
#include "ops/Rotate.h"
#include "shell/ProcessState.h"

namespace {

using Clock = std::chrono::steady_clock;

// Smooth colour ramps with soft waves, edges and a little noise: many colours, as a
// photograph has, but the same every time.
quill::Image MakePhoto(int width, int height) {
  quill::Image image = quill::Image::Create(width, height, 24, 0);
  if (!image) return image;
  quill::ImageLock lock(image);
  std::vector<int> wave(width);
  for (int x = 0; x < width; ++x)
    wave[x] = static_cast<int>(40 * std::sin(x * 0.013) + 25 * std::sin(x * 0.071));
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = lock.rowFromTop(y);
    const int wy = static_cast<int>(30 * std::cos(y * 0.009));
    for (int x = 0; x < width; ++x, p += 3) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 28) - 8;
      const bool edge = ((x / 700) + (y / 500)) & 1;
      const int r = 255 * x / width + wave[x] + noise + (edge ? 30 : 0);
      const int g = 255 * y / height + wy + noise;
      const int b = 128 + wave[(x + y) % width] - wy + noise - (edge ? 40 : 0);
      p[0] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
    }
  }
  lock.setResolution(11811, 11811);  // 300 dpi
  return image;
}

bool SetFile(const std::string& path) {
  if (path.size() >= quill::kPathCapacity) {
    std::fprintf(stderr, "path too long: %s\n", path.c_str());
    return false;
  }
  std::strcpy(quill::CurrentFileName, path.c_str());
  return true;
}

// Median and fastest of runs of work, which returns false on failure.
bool Time(const char* name, int runs, const std::function<bool()>& work) {
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    if (!work()) {
      std::fprintf(stderr, "%s failed\n", name);
      return false;
    }
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("%s %.4f %.4f\n", name, seconds[seconds.size() / 2], seconds.front());
  std::fflush(stdout);
  return true;
}

int Make(const std::string& path, int width, int height) {
  quill::Image photo = MakePhoto(width, height);
  if (!photo) return 1;
  return quill::WriteBmp(photo, path.c_str()) == quill::kWriteOk ? 0 : 1;
}

// The GIF, TIFF, PCX and TGA writers and readers on the photo (GIF on its 256-colour
// reduction, made once), each file read back from where it was written.
bool TimeFileFormats(const quill::Image& photo, const std::string& path, int runs) {
  const quill::Image reduced = quill::ReduceTo256Colours(photo, quill::DitherMode::Diffusion);
  if (!reduced) return false;
  struct Format {
    const char* write;
    const char* read;
    const char* extension;
    std::function<int(const char*)> writer;
    quill::ReadResult (*reader)(quill::OwnerWindow);
  };
  const Format formats[] = {
      {"write_gif_lzw", "read_gif_lzw", ".gif", [&](const char* p) { return quill::WriteGif(reduced, p); }, &quill::ReadGif},
      {"write_tiff_lzw", "read_tiff_lzw", ".tif", [&](const char* p) { return quill::WriteTiff(photo, p, true); }, &quill::ReadTiff},
      {"write_tiff", "read_tiff", ".tif", [&](const char* p) { return quill::WriteTiff(photo, p, false); }, &quill::ReadTiff},
      {"write_pcx", "read_pcx", ".pcx", [&](const char* p) { return quill::WritePcx(photo, p); }, &quill::ReadPcx},
      {"write_tga_rle", "read_tga_rle", ".tga", [&](const char* p) { return quill::WriteTga(photo, p, true); }, &quill::ReadTga},
      {"write_tga", "read_tga", ".tga", [&](const char* p) { return quill::WriteTga(photo, p, false); }, &quill::ReadTga},
  };
  bool ok = true;
  for (const Format& f : formats) {
    const std::string file = path + ".bench-out" + f.extension;
    ok = ok && Time(f.write, runs, [&] { return f.writer(file.c_str()) == quill::kWriteOk; });
    ok = ok && SetFile(file) && Time(f.read, runs, [&] { return f.reader(nullptr).ok(); });
    std::remove(file.c_str());
  }
  return ok && SetFile(path);
}

int TimeAll(const std::string& path, int runs) {
  if (!SetFile(path)) return 1;
  quill::ReadResult first = quill::ReadBmp(nullptr);
  if (!first.ok()) return 1;
  const std::string out = path + ".bench-out.bmp";
  bool ok = Time("read_bmp", runs, [&] { return quill::ReadBmp(nullptr).ok(); });
  ok = ok && Time("write_bmp", runs, [&] { return quill::WriteBmp(first.image, out.c_str()) == quill::kWriteOk; });
  std::remove(out.c_str());
  const struct { const char* name; quill::DitherMode mode; } reductions[] = {
      {"median_cut_none", quill::DitherMode::None},
      {"median_cut_ordered", quill::DitherMode::Ordered},
      {"median_cut_diffusion", quill::DitherMode::Diffusion},
  };
  for (const auto& r : reductions)
    ok = ok && Time(r.name, runs, [&] { return bool(quill::ReduceTo256Colours(first.image, r.mode)); });
  const int w = first.width, h = first.height;
  const quill::PaletteColour white{255, 255, 255};
  ok = ok && Time("resample_half", runs, [&] { return bool(quill::ResampleImage(first.image, w / 2, h / 2, 300)); });
  ok = ok && Time("resample_150pct", runs,
                  [&] { return bool(quill::ResampleImage(first.image, w * 3 / 2, h * 3 / 2, 300)); });
  ok = ok && Time("rotate_30", runs, [&] { return bool(quill::RotateImage(first.image, 30, white)); });
  ok = ok && Time("rotate_90", runs, [&] { return bool(quill::RotateQuarter(first.image, 90)); });
  ok = ok && Time("flip_horizontal", runs, [&] { return bool(quill::FlipHorizontal(first.image)); });
  ok = ok && TimeFileFormats(first.image, path, runs);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "make") == 0)
    return Make(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "time") == 0)
    return TimeAll(argv[2], argc == 4 ? std::max(1, std::atoi(argv[3])) : 5);
  std::fprintf(stderr, "usage: quillora-bench make FILE WIDTH HEIGHT\n"
                       "       quillora-bench time FILE [RUNS]\n");
  return 2;
}
