// Opening and saving image files: the reader chosen by the extension with the fallback to
// the other readers, the writer chosen by the save type, and the save through a backup
// copy so that a failed save leaves the old file in place. Everything works on the path in
// CurrentFileName.
#pragma once

#include <string>

#include "formats/FileTypes.h"
#include "formats/FormatTable.h"
#include "formats/ReadResult.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

// Reads the file named by CurrentFileName: the reader of its extension first, then, while
// the answer is NotThisFormat, the others in the order BMP, TIFF, PCX, GIF, TGA, JPEG,
// Photo CD (never FlashPix), skipping the one already tried. An unknown or missing
// extension and an Unreadable answer warn "Unknown file format." unless QuietMode; a file
// no reader recognises, a read error or Esc give nothing without a further message.
ReadResult ReadImageFile(OwnerWindow owner);

// Writes the Image with the writer of a save type (1 to 7) to CurrentFileName, with the
// Save As dialog's quality and compression. GIF (4) writes a copy reduced to 256 colours
// by error diffusion; Esc during that reduction writes nothing and gives kWriteAborted.
// Unknown types and formats without a writer give kWriteFailed.
int WriteImageFile(int saveType, const Image& image, OwnerWindow owner);

// Saves the Image to CurrentFileName through a backup copy. The save type comes from the
// path's extension, or, when it has none, from the Save As dialog's type, whose extension
// is then appended to CurrentFileName. Returns true when the file was written.
//  - An existing file is first renamed to its backup name (the path without extension
//    plus ".&#!"). A backup left by an earlier, interrupted save is never overwritten nor
//    removed: this save then takes the next free name ".&#1", ".&#2", ...
//  - After a successful write the backup is deleted. After any other result whatever was
//    written is deleted and the backup renamed back, so the old file is as it was.
//  - A failed write (result 0) after a backup was made asks "Insufficient disk space for
//    backup file! Continue to save?"; Yes writes again without a backup (deleting the file
//    if that fails as well). The same question comes first, before anything is written,
//    when the existing file could not be renamed to a backup at all.
//  - A failed write without a backup warns "Insufficient disk space or disk error.";
//    Esc reports nothing. An unknown extension warns "Unknown file format.".
bool SaveWithBackup(const Image& image, OwnerWindow owner);

// The file operations of a save; the default works on the real file system. A rename
// never replaces an existing file.
class SaveFiles {
 public:
  virtual ~SaveFiles() = default;
  virtual bool exists(const char* path) = 0;
  virtual bool rename(const char* from, const char* to) = 0;
  virtual bool remove(const char* path) = 0;
};
SaveFiles& DiskSaveFiles();
// Replaces the file operations (tests); nullptr restores the real ones.
void InstallSaveFiles(SaveFiles* files);

}  // namespace quill
