// The JPEG reader on arbitrary bytes, opened from a file exactly as the program opens one:
// never a crash, a leak, an open file or a hang, and every Image it returns is sound and
// can be written as JPEG and read back with the same size and kind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "formats/Jpeg.h"
#include "image/Image.h"
#include "shell/ProcessState.h"

namespace {

struct TempPaths {
  std::string input;
  std::string output;
  TempPaths() {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(reinterpret_cast<std::uintptr_t>(this) % 1000003);
    input = (dir / ("qfz" + tag + ".jpg")).string();
    output = (dir / ("qfz" + tag + "o.jpg")).string();
  }
  ~TempPaths() {
    std::remove(input.c_str());
    std::remove(output.c_str());
  }
};

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool whole = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && whole;
}

quill::ReadResult ReadFile(const std::string& path) {
  quill::fuzz::Require(quill::SetCurrentFileName(path.c_str()), "temporary path fits");
  return quill::ReadJpeg(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  fuzz::InstallFuzzPlatform();
  static TempPaths paths;
  if (!WriteFile(paths.input, data, size)) return 0;
  ReadResult r = ReadFile(paths.input);
  if (!r.ok()) {
    fuzz::Require(!r.image, "failure with an Image");
    fuzz::Require(r.status == ReadStatus::Unreadable, "a file that opens gives Unreadable or a picture");
    return 0;
  }
  fuzz::CheckImage(r);
  const ImageKind kind = ImageKindOf(r.image);
  fuzz::Require(kind == ImageKind::Gray8 || kind == ImageKind::Rgb24, "gray or RGB");
  fuzz::Require(WriteJpeg(r.image, paths.output.c_str(), 75) == kWriteOk, "writing the Image");
  ReadResult back = ReadFile(paths.output);
  fuzz::Require(back.ok(), "reading the written file");
  fuzz::Require(back.width == r.width && back.height == r.height, "size after the round trip");
  fuzz::Require(ImageKindOf(back.image) == kind, "kind after the round trip");
  return 0;
}
