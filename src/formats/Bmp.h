// BMP files: the program's native format (an Image is a BMP file without its 14-byte
// file header). Also the reader of the skin pictures, which are BMP files named .LOG.
//
// Reading accepts Windows headers of 40, 52, 56, 108 and 124 bytes and the 12-byte OS/2
// core header; 1, 4, 8 and 24 bits uncompressed; 8- and 4-bit run-length encoding; and
// 16- and 32-bit files (plain or with bit-field masks), which become 24-bit Images, as do
// top-down files, which become bottom-up. Writing always produces an uncompressed file
// with the Image's own 40-byte header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/FileIO.h"
#include "formats/ReadResult.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

// Reads the file named by CurrentFileName. A file that cannot be opened shows the
// file-not-found warning (owned by owner) and gives ReadFailed; see ReadBmpFrom for the
// other results.
ReadResult ReadBmp(OwnerWindow owner = nullptr);

// Reads a BMP file that starts at offset 0 of file:
//   NotThisFormat  no "BM" signature;
//   Unreadable     shorter than the file header, a header size, depth, compression or
//                  size this reader does not take, or no memory (after the warning);
//   ReadFailed     short colour table or pixel data, or Esc;
//   an Image       with width, height and HeaderBytes (40 + 4 x colours).
ReadResult ReadBmpFrom(FileStream& file, OwnerWindow owner = nullptr);

// The same on bytes already in memory (archives, the fuzzer).
ReadResult ReadBmpBytes(const std::uint8_t* data, std::size_t size);

// Writes image as an uncompressed BMP file at path: kWriteOk (1), kWriteFailed (0) when
// the file cannot be created, a write comes up short or the Image is inconsistent, and
// kWriteAborted (2) when there is no Image or the user pressed Esc.
int WriteBmp(const Image& image, const char* path);
// The same into an open stream, positioned where the file should start.
int WriteBmpTo(const Image& image, FileStream& file);

}  // namespace quill
