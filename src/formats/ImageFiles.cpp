#include "formats/ImageFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "formats/FileDialogRules.h"
#include "ops/ColourReduction.h"
#include "shell/BusyCursor.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "shell/StringTable.h"

namespace quill {
namespace {

constexpr int kDiskError = 2329;
constexpr int kNoRoomForBackup = 2331;
constexpr int kUnknownFormat = 2356;
constexpr int kPathTooLong = 2005;
// Alternative backup names tried when a stale backup holds the first one.
constexpr int kAlternateBackups = 99;

// The fallback order of the readers; FlashPix is never tried unless named.
constexpr FileFormat kFallbackOrder[] = {
    FileFormat::Bmp, FileFormat::Tiff, FileFormat::Pcx,    FileFormat::Gif,
    FileFormat::Tga, FileFormat::Jpeg, FileFormat::PhotoCd,
};

class DiskFiles final : public SaveFiles {
 public:
  bool exists(const char* path) override {
    struct stat st;
    return path && *path && ::stat(path, &st) == 0;
  }
  bool rename(const char* from, const char* to) override {
    // The C library replaces an existing target on some systems; a backup must not.
    if (exists(to)) return false;
    return std::rename(from, to) == 0;
  }
  bool remove(const char* path) override { return path && std::remove(path) == 0; }
};

SaveFiles* gFiles = nullptr;

SaveFiles& Files() { return gFiles ? *gFiles : DiskSaveFiles(); }

ReadResult RunReader(FileFormat format, OwnerWindow owner) {
  const FormatCodec& codec = CodecOf(format);
  // A format the program cannot read (yet) does not recognise any file.
  if (!codec.read) return ReadResult::Failed(ReadStatus::NotThisFormat);
  ReadResult r = codec.read(owner);
  if (r.ok() && format == FileFormat::FlashPix) {
    // The FlashPix library reports its own sizes; the Image's header is what counts.
    ImageLock lock(r.image);
    if (lock) {
      r.width = lock.width();
      r.height = lock.height();
    }
    r.headerBytes = bih::kInfoHeaderSize;
  }
  return r;
}

// Renames the existing file to a backup name that no other file holds; false when no
// backup could be made.
bool MakeBackup(SaveFiles& files, const SaveTarget& target, std::string* backup) {
  std::string name = target.backup;
  for (int n = 1; files.exists(name.c_str()); ++n) {
    if (n > kAlternateBackups) return false;
    name = AlternateBackupName(target, n);
  }
  if (!files.rename(target.file.c_str(), name.c_str())) return false;
  *backup = name;
  return true;
}

// The write of step "continue without a backup": over the file itself, removing what
// was written when it fails.
int WriteWithoutBackup(SaveFiles& files, int saveType, const Image& image, OwnerWindow owner) {
  const int r = WriteImageFile(saveType, image, owner);
  if (r != kWriteOk) files.remove(CurrentFileName);
  return r;
}

}  // namespace

SaveFiles& DiskSaveFiles() {
  static DiskFiles files;
  return files;
}

void InstallSaveFiles(SaveFiles* files) { gFiles = files; }

ReadResult ReadImageFile(OwnerWindow owner) {
  BusyCursor busy;
  FileFormat first;
  if (!FormatOfExtension(PathExtension(CurrentFileName), &first)) {
    busy.end();
    if (!QuietMode) ShowWarning(owner, kUnknownFormat);
    return ReadResult::Failed(ReadStatus::Unreadable);
  }
  ReadResult r = RunReader(first, owner);
  for (FileFormat next : kFallbackOrder) {
    if (r.status != ReadStatus::NotThisFormat) break;
    if (next == first) continue;
    r = RunReader(next, owner);
  }
  busy.end();
  if (r.status == ReadStatus::Unreadable && !QuietMode) ShowWarning(owner, kUnknownFormat);
  return r;
}

int WriteImageFile(int saveType, const Image& image, OwnerWindow owner) {
  BusyCursor busy;
  FileFormat format;
  if (!FormatOfSaveType(saveType, &format)) return kWriteFailed;
  const FormatCodec& codec = CodecOf(format);
  if (!codec.write) return kWriteFailed;
  const WriteOptions options = CurrentWriteOptions();
  if (format == FileFormat::Gif && ImageKindOf(image) == ImageKind::Rgb24) {
    Image reduced = ReduceTo256Colours(image, DitherMode::Diffusion);
    if (!reduced) return kWriteAborted;
    return codec.write(reduced, CurrentFileName, options, owner);
  }
  return codec.write(image, CurrentFileName, options, owner);
}

bool SaveWithBackup(const Image& image, OwnerWindow owner) {
  SaveTarget target;
  if (!ResolveSaveTarget(CurrentFileName, DialogSettings().saveType, &target)) {
    ShowWarning(nullptr, kUnknownFormat);
    return false;
  }
  if (target.file.size() >= kPathCapacity) {
    ShowWarningText(owner, Text(kPathTooLong) + target.file);
    return false;
  }
  std::memcpy(CurrentFileName, target.file.c_str(), target.file.size() + 1);

  SaveFiles& files = Files();
  const bool existed = files.exists(target.file.c_str());
  std::string backup;
  const bool backedUp = existed && MakeBackup(files, target, &backup);

  int result;
  if (existed && !backedUp) {
    // Writing now would replace the only copy of the old file: only on the user's word.
    if (!AskYesNo(owner, kNoRoomForBackup)) return false;
    result = WriteWithoutBackup(files, target.saveType, image, owner);
  } else {
    result = WriteImageFile(target.saveType, image, owner);
    if (result == kWriteOk) {
      if (backedUp) files.remove(backup.c_str());
    } else {
      // Everything under the file name was written by this save.
      files.remove(target.file.c_str());
      if (backedUp) files.rename(backup.c_str(), target.file.c_str());
    }
    if (backedUp && result == kWriteFailed) {
      if (!AskYesNo(owner, kNoRoomForBackup)) return false;
      result = WriteWithoutBackup(files, target.saveType, image, owner);
    }
  }
  if (result == kWriteFailed) ShowWarning(owner, kDiskError);
  return result == kWriteOk;
}

}  // namespace quill
