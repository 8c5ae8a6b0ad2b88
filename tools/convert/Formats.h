// The file formats the converter can read and write, one row per format. A new format
// adds its row to the table in Formats.cpp.
#pragma once

#include <cstddef>

#include "formats/ReadResult.h"
#include "image/Image.h"

namespace convert {

struct WriteOptions {
  int quality = 90;       // JPEG and FlashPix
  bool compress = false;  // TIFF (LZW) and TGA (run-length)
};

struct FormatEntry {
  int saveType;     // 1 to 7, as the Save As dialog numbers the types; 0: read only
  int extensionId;  // string id of the extension (".BMP" ...)
  // Reads quill::CurrentFileName; null when the format cannot be read.
  quill::ReadResult (*read)();
  // Writes the Image to path: 1 written, 0 failed, 2 nothing written; null when the
  // format cannot be written.
  int (*write)(const quill::Image& image, const char* path, const WriteOptions& options);
};

// The rows in the fallback order of the readers.
const FormatEntry* Formats(std::size_t* count);

// The extension of a path: its last part beginning with a dot, at most four characters
// including the dot, found scanning back from the end and stopping at a path separator
// or a colon. Empty when there is none.
const char* PathExtension(const char* path);

// The row whose extension matches ext (compared without regard to case), or null.
const FormatEntry* FormatByExtension(const char* ext);
// The row of a save type, or null.
const FormatEntry* FormatBySaveType(int saveType);

}  // namespace convert
