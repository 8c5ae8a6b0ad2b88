// The one registration table of the file formats: for each format its reader and its
// writer. The open and save dispatch (ImageFiles.h) only walks this table, so a new format
// plugs in by filling its row in FormatTable.cpp (formats of the core) or by installing it
// at start-up (formats that live in outside libraries, loaded by the Windows program).
#pragma once

#include "formats/FileTypes.h"
#include "formats/ReadResult.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

// What the writers take besides the Image: the Save As dialog's settings.
struct WriteOptions {
  int quality = 90;       // JPEG and FlashPix, 1 to 100
  bool compress = false;  // TIFF (LZW) and TGA (run-length)
};

// Reads the file named by CurrentFileName. Answers NotThisFormat only when the file does
// not carry the format's signature; that answer alone lets the fallback go on.
using FormatReader = ReadResult (*)(OwnerWindow owner);
// Writes the Image to path: kWriteOk (1), kWriteFailed (0: cannot create, short write,
// unsupported input), any other value: nothing written and nothing more to report.
using FormatWriter = int (*)(const Image& image, const char* path, const WriteOptions& options,
                             OwnerWindow owner);

struct FormatCodec {
  FormatReader read = nullptr;
  FormatWriter write = nullptr;
};

// The codec of a format as installed now; members are null where the program has none.
const FormatCodec& CodecOf(FileFormat format);

// Replaces a format's codec (start-up for library formats; tests for seams). Null members
// remove that half.
void InstallCodec(FileFormat format, const FormatCodec& codec);
// Back to the codecs built into the core.
void ResetCodecs();

}  // namespace quill
