// quillora-convert: the program's readers, kind conversions and writers from the command
// line, for scripts, tests, fuzzing and benchmarks.
//
//   quillora-convert info FILE
//   quillora-convert convert IN OUT [--kind rgb|gray|bw|16|256]
//                    [--dither none|ordered|diffusion] [--quality Q] [--compress] [--type N]
//
// Exit status: 0 success, 1 reading, converting or writing failed, 2 usage error.
// Messages are the program's own texts, written to stderr.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/FileDialogRules.h"
#include "formats/ImageFiles.h"
#include "formats/ReadResult.h"
#include "image/Image.h"
#include "ops/ColourReduction.h"
#include "ops/KindConversion.h"
#include "shell/Platform.h"
#include "shell/ProcessState.h"
#include "shell/StringTable.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr int kNameTooLong = 2005;
constexpr int kUnknownFormat = 2356;

// The Save As dialog starts with this type (JPEG) when nothing else was chosen.
constexpr int kDefaultSaveType = 6;
constexpr int kFirstSaveType = 1, kLastSaveType = 7;
constexpr int kMinQuality = 1, kMaxQuality = 100;

const char kUsage[] =
    "usage: quillora-convert info FILE\n"
    "       quillora-convert convert IN OUT [--kind rgb|gray|bw|16|256]\n"
    "                        [--dither none|ordered|diffusion] [--quality Q] [--compress]\n"
    "                        [--type N]\n";

// Message boxes become lines on stderr. Nobody is there to answer a question, so every
// question is answered No: a save that cannot keep a backup of an existing file gives up
// instead of writing over it.
class StderrMessages final : public quill::UserMessages {
 public:
  quill::Answer show(quill::OwnerWindow, const std::string& text, const std::string&,
                     quill::MessageIcon, quill::MessageButtons buttons) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    return buttons == quill::MessageButtons::Ok ? quill::Answer::Ok : quill::Answer::No;
  }
};

void Say(int stringId) { std::fprintf(stderr, "%s\n", quill::Text(stringId).c_str()); }

int Usage() {
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

// The path goes into CurrentFileName as given: the dialogs lower-case what they return,
// but a command-line path on a case-sensitive file system must stay as it is.
bool SetPath(const char* path) {
  if (std::strlen(path) >= quill::kPathCapacity) {
    std::fprintf(stderr, "%s%s\n", quill::Text(kNameTooLong).c_str(), path);
    return false;
  }
  std::strcpy(quill::CurrentFileName, path);
  return true;
}

// Reads through the program's open dispatch: the reader of the extension first, then the
// others in their order while the answer is "not this format".
bool ReadInput(const char* path, quill::ReadResult* result) {
  if (!SetPath(path)) return false;
  *result = quill::ReadImageFile(nullptr);
  return result->ok();
}

enum class Kind { Keep, Rgb, Gray, BlackWhite, Sixteen, TwoFiftySix };

bool ParseKind(const char* s, Kind* kind) {
  static const struct { const char* name; Kind kind; } kKinds[] = {
      {"rgb", Kind::Rgb}, {"gray", Kind::Gray}, {"bw", Kind::BlackWhite},
      {"16", Kind::Sixteen}, {"256", Kind::TwoFiftySix},
  };
  for (const auto& k : kKinds)
    if (std::strcmp(s, k.name) == 0) {
      *kind = k.kind;
      return true;
    }
  return false;
}

bool ParseDither(const char* s, quill::DitherMode* mode) {
  static const struct { const char* name; quill::DitherMode mode; } kModes[] = {
      {"none", quill::DitherMode::None},
      {"ordered", quill::DitherMode::Ordered},
      {"diffusion", quill::DitherMode::Diffusion},
  };
  for (const auto& m : kModes)
    if (std::strcmp(s, m.name) == 0) {
      *mode = m.mode;
      return true;
    }
  return false;
}

bool ParseInt(const char* s, int low, int high, int* out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < low || v > high) return false;
  *out = static_cast<int>(v);
  return true;
}

// The kind conversions of the program's commands 350 to 354. A source already of the
// wanted kind is kept; one the command does not take goes through 24-bit colour first.
quill::Image ApplyKind(quill::Image image, Kind kind, quill::DitherMode dither) {
  using quill::ImageKind;
  const ImageKind source = quill::ImageKindOf(image);
  ImageKind target = source;
  int command = 0;
  switch (kind) {
    case Kind::Keep: return image;
    case Kind::Rgb: target = ImageKind::Rgb24; command = 354; break;
    case Kind::Gray: target = ImageKind::Gray8; command = 351; break;
    case Kind::BlackWhite: target = ImageKind::BlackWhite1; command = 350; break;
    case Kind::Sixteen: target = ImageKind::Indexed16; command = 352; break;
    case Kind::TwoFiftySix: target = ImageKind::Indexed256; command = 353; break;
  }
  if (source == target) return image;
  if (!quill::ConversionAccepts(command, source)) {
    image = quill::ConvertToRgb24(image);
    if (!image) return image;
  }
  if (kind == Kind::TwoFiftySix && quill::ImageKindOf(image) == ImageKind::Rgb24)
    return quill::ReduceTo256Colours(image, dither);
  return quill::ConvertForCommand(command, image);
}

int Info(int argc, char** argv) {
  if (argc != 3) return Usage();
  quill::ReadResult r;
  if (!ReadInput(argv[2], &r)) return kExitFailed;
  quill::ImageLock lock(r.image);
  std::printf("kind=%d width=%d height=%d header_bytes=%u xres=%d yres=%d colours=%u\n",
              static_cast<int>(quill::ImageKindOf(r.image)), r.width, r.height,
              static_cast<unsigned>(r.headerBytes), lock.xResolution(), lock.yResolution(),
              static_cast<unsigned>(lock.coloursUsed()));
  return kExitOk;
}

int Convert(int argc, char** argv) {
  if (argc < 4) return Usage();
  const char* in = argv[2];
  std::string out = argv[3];
  Kind kind = Kind::Keep;
  // The program's 256-colour command dithers with the fixed matrix.
  quill::DitherMode dither = quill::DitherMode::Ordered;
  quill::WriteOptions options;
  int saveType = kDefaultSaveType;
  for (int i = 4; i < argc; ++i) {
    const char* opt = argv[i];
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(opt, "--kind") == 0 && hasValue) {
      if (!ParseKind(argv[++i], &kind)) return Usage();
    } else if (std::strcmp(opt, "--dither") == 0 && hasValue) {
      if (!ParseDither(argv[++i], &dither)) return Usage();
    } else if (std::strcmp(opt, "--quality") == 0 && hasValue) {
      if (!ParseInt(argv[++i], kMinQuality, kMaxQuality, &options.quality)) return Usage();
    } else if (std::strcmp(opt, "--type") == 0 && hasValue) {
      if (!ParseInt(argv[++i], kFirstSaveType, kLastSaveType, &saveType)) return Usage();
    } else if (std::strcmp(opt, "--compress") == 0) {
      options.compress = true;
    } else {
      return Usage();
    }
  }

  // The writer comes from OUT's extension; without one, from the type, whose extension
  // the save appends. Checked before reading so that a bad name costs no reading.
  quill::SaveTarget target;
  quill::FileFormat format;
  if (!quill::ResolveSaveTarget(out, saveType, &target) ||
      !quill::FormatOfSaveType(target.saveType, &format) || !quill::CodecOf(format).write) {
    Say(kUnknownFormat);
    return kExitFailed;
  }

  quill::ReadResult r;
  if (!ReadInput(in, &r)) return kExitFailed;
  quill::Image image = ApplyKind(std::move(r.image), kind, dither);
  if (!image) return kExitFailed;

  // Saved as the program saves: through a backup copy, so an existing OUT survives a
  // failed write; the save reports its own failures.
  quill::FileDialogSettings& dialog = quill::DialogSettings();
  dialog.saveType = saveType;
  dialog.jpegQuality = options.quality;
  dialog.compress = options.compress;
  if (!SetPath(out.c_str())) return kExitFailed;
  return quill::SaveWithBackup(image, nullptr) ? kExitOk : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  static StderrMessages messages;
  quill::InstallPlatform({nullptr, nullptr, &messages});
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "info") == 0) return Info(argc, argv);
  if (std::strcmp(argv[1], "convert") == 0) return Convert(argc, argv);
  return Usage();
}
