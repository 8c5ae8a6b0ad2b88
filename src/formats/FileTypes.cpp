/*
 * Translates between formats, save types and extensions, and works out the file and backup names
 * for a save. The kSaveTypes table links formats to save types, and the extensions of save types
 * come from the string table; Photo CD has its own constant instead. Names are split by
 * PathExtension, and the extension found is matched without regard to case. ResolveSaveTarget
 * builds on these, letting a typed extension win over the type chosen in the dialog.
 */
#include "formats/FileTypes.h"

#include <cctype>
#include <cstring>

#include "shell/StringTable.h"

namespace quill {
namespace {

constexpr int kFirstExtensionString = 2389;  // ".BMP"; save type t is 2388 + t
constexpr const char* kPhotoCdExtension = ".PCD";

// Save type of each format, by reader order number.
constexpr int kSaveTypes[kFileFormatCount] = {
    kSaveTypeBmp, kSaveTypeTiff, kSaveTypePcx, kSaveTypeGif,
    kSaveTypeTga, kSaveTypeJpeg, kNoSaveType,  kSaveTypeFlashPix,
};

bool SameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
      return false;
  // The loop stops at the first closing zero, so the strings are equal only if both end there:
  // ".TIF" and ".TIFF" differ at this point.
  return *a == *b;
}

// Where the extension of path begins, or path.size() when it has none.
std::size_t ExtensionStart(const std::string& path) {
  return static_cast<std::size_t>(PathExtension(path.c_str()) - path.c_str());
}

}  // namespace

int SaveTypeOf(FileFormat format) {
  const int i = static_cast<int>(format);
  return i >= 0 && i < kFileFormatCount ? kSaveTypes[i] : kNoSaveType;
}

// Refuses kNoSaveType, which would otherwise match the table entry of a format that has no save
// type. The output is left alone when nothing is found.
bool FormatOfSaveType(int saveType, FileFormat* format) {
  for (int i = 0; i < kFileFormatCount; ++i)
    if (kSaveTypes[i] == saveType && saveType != kNoSaveType) {
      *format = static_cast<FileFormat>(i);
      return true;
    }
  return false;
}

std::string FormatExtension(FileFormat format) {
  if (format == FileFormat::PhotoCd) return kPhotoCdExtension;
  return SaveTypeExtension(SaveTypeOf(format));
}

std::string SaveTypeExtension(int saveType) {
  if (saveType < kFirstSaveType || saveType > kLastSaveType) return std::string();
  // Save types count from 1, hence the - 1: type 3 reads string 2391.
  return Text(kFirstExtensionString + saveType - 1);
}

const char* PathExtension(const char* path) {
  const std::size_t n = std::strlen(path);
  // Searches back from the end, so the last dot wins. A separator stops the search, so the dot in
  // "a.b/pic" belongs to the directory and the name has no extension. One longer than
  // kMaxExtensionLength, dot included, also counts as none.
  for (std::size_t back = 1; back <= kMaxExtensionLength && back <= n; ++back) {
    const char c = path[n - back];
    if (c == '.') return path + n - back;
    if (c == '\\' || c == '/' || c == ':') break;
  }
  return path + n;
}

bool FormatOfExtension(const char* ext, FileFormat* format) {
  if (!ext || !*ext) return false;
  for (int i = 0; i < kFileFormatCount; ++i) {
    const FileFormat f = static_cast<FileFormat>(i);
    if (SameNoCase(ext, FormatExtension(f).c_str())) {
      *format = f;
      return true;
    }
  }
  return false;
}

int SaveTypeOfExtension(const char* ext) {
  FileFormat f;
  return FormatOfExtension(ext, &f) ? SaveTypeOf(f) : kNoSaveType;
}

bool ResolveSaveTarget(const std::string& path, int dialogSaveType, SaveTarget* target) {
  const std::size_t start = ExtensionStart(path);
  SaveTarget t;
  if (start < path.size()) {
    t.saveType = SaveTypeOfExtension(path.c_str() + start);
    // An unknown extension ends here, and so does one of a format that has no save type; the
    // dialog's type is not used in its place.
    if (t.saveType == kNoSaveType) return false;
    t.file = path;
    t.backup = path.substr(0, start) + kBackupExtension;
  } else {
    const std::string ext = SaveTypeExtension(dialogSaveType);
    if (ext.empty()) return false;
    t.saveType = dialogSaveType;
    t.file = path + ext;
    // The backup name is built from the typed name, before the extension is appended, so both
    // branches give stem plus kBackupExtension.
    t.backup = path + kBackupExtension;
    t.extensionAppended = true;
  }
  *target = std::move(t);
  return true;
}

std::string AlternateBackupName(const SaveTarget& target, int n) {
  // Relies on backup ending in kBackupExtension, as ResolveSaveTarget leaves it; a shorter string
  // would make the subtraction wrap. For the stem "photo" and n = 2 the result is "photo.&#2".
  const std::size_t stem = target.backup.size() - std::strlen(kBackupExtension);
  return target.backup.substr(0, stem) + ".&#" + std::to_string(n);
}

}  // namespace quill
