// The image file types the program knows: their order (the readers' fallback order),
// their save-type numbers (as the Save As dialog numbers its list) and their extensions,
// and the rules that turn a path into a type and a save target.
#pragma once

#include <string>

namespace quill {

// Reader order numbers. The readers are tried in this order after the reader of the
// extension answered "not this format"; FlashPix never takes part in that fallback.
enum class FileFormat : int {
  Bmp = 0,
  Tiff = 1,
  Pcx = 2,
  Gif = 3,
  Tga = 4,
  Jpeg = 5,
  PhotoCd = 6,
  FlashPix = 7,
};
constexpr int kFileFormatCount = 8;

// Save types 1 to 7: BMP, TIFF, PCX, GIF, TGA, JPEG, FlashPix. Photo CD has none.
constexpr int kFirstSaveType = 1;
constexpr int kLastSaveType = 7;
constexpr int kSaveTypeBmp = 1, kSaveTypeTiff = 2, kSaveTypePcx = 3, kSaveTypeGif = 4,
              kSaveTypeTga = 5, kSaveTypeJpeg = 6, kSaveTypeFlashPix = 7;
constexpr int kNoSaveType = 0;

// The backup copy of a file being saved over: the path without its extension plus this.
constexpr const char* kBackupExtension = ".&#!";

// The longest extension, the dot included.
constexpr std::size_t kMaxExtensionLength = 4;

// The save type of a format, or kNoSaveType.
int SaveTypeOf(FileFormat format);
// The format a save type writes; false for numbers outside 1 to 7.
bool FormatOfSaveType(int saveType, FileFormat* format);
// The extension of a format as the program writes it (".BMP" ... from the string table,
// ".PCD" for Photo CD).
std::string FormatExtension(FileFormat format);
// The extension of a save type, or empty for numbers outside 1 to 7.
std::string SaveTypeExtension(int saveType);

// The extension of a path: its last part beginning with a dot, at most four characters
// including the dot, found by scanning back from the end and stopping at a backslash, a
// slash or a colon. Points into path; empty when there is none (".jpeg" is none).
const char* PathExtension(const char* path);

// The format whose extension is ext, compared without regard to case; false when none.
bool FormatOfExtension(const char* ext, FileFormat* format);
// The save type whose extension is ext (".PCD" has none); kNoSaveType when none.
int SaveTypeOfExtension(const char* ext);

// Where a save goes: the save type, the file name (with the type's extension appended
// when the path had none) and the backup name.
struct SaveTarget {
  int saveType = kNoSaveType;
  std::string file;
  std::string backup;
  bool extensionAppended = false;
};

// Resolves a save path. A path with an extension takes the save type of that extension
// (false when it names none of the seven, ".PCD" included) and the backup name is the
// path without its extension plus ".&#!". A path without one takes dialogSaveType, gets
// its extension appended, and the backup name is the path as given plus ".&#!".
bool ResolveSaveTarget(const std::string& path, int dialogSaveType, SaveTarget* target);

// The n-th alternative backup name (n from 1), used when a backup left behind by an
// earlier, interrupted save still holds the first name: ".&#1", ".&#2", ... in place of
// ".&#!". The old backup is never overwritten.
std::string AlternateBackupName(const SaveTarget& target, int n);

}  // namespace quill
