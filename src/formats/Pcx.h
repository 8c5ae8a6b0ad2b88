// PCX files (a 128-byte header and run-length encoded scan lines) in the four layouts that
// match the Image kinds: 1 bit in 1 plane, 1 bit in 4 planes (16 colours), 8 bits in 1
// plane (256 colours or gray) and 8 bits in 3 planes (true colour).
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/FileIO.h"
#include "formats/ReadResult.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

// Reads the PCX file named by CurrentFileName. A file that cannot be opened shows the
// file-not-found warning and gives ReadFailed; see ReadPcxFrom.
ReadResult ReadPcx(OwnerWindow owner = nullptr);

// Reads a PCX file that starts at offset 0 of file:
//   NotThisFormat  shorter than the 128-byte header, or a first byte other than 10;
//   Unreadable     another layout, a picture without rows or columns, scan lines shorter
//                  than the picture, a 256-colour file without the palette marker 12
//                  769 bytes before its end, or no memory (after the warning);
//   ReadFailed     Esc;
//   an Image       1 bit (black, white), 4 bits (the header's 16 colours), 8 bits (the
//                  palette at the end; a file marked gray has none and gets the identity
//                  ramp) or 24 bits; resolution from the header's dots per inch. Scan
//                  lines missing at the end of the file read as index 0.
// Scan lines are run-length decoded unless the header's encoding byte is 0 (stored).
ReadResult ReadPcxFrom(FileStream& file, OwnerWindow owner = nullptr);

// The same on bytes already in memory (the fuzzer, tests).
ReadResult ReadPcxBytes(const std::uint8_t* data, std::size_t size);

// WritePcx's result besides kWriteOk (1), kWriteFailed (0, a short write or an Image the
// writer cannot take) and kWriteAborted (2, no Image or Esc): the file could not be
// created, after the warning "Insufficient disk space or disk error.".
constexpr int kPcxNotCreated = 3;

// Writes image as a version 5 run-length encoded PCX file in the layout of its kind;
// 8-bit Images other than Gray8 get the 256-colour palette at the end, Gray8 Images are
// marked gray (palette information 2) and have none.
int WritePcx(const Image& image, const char* path, OwnerWindow owner = nullptr);
// The same into an open stream, positioned where the file should start.
int WritePcxTo(const Image& image, FileStream& file);

}  // namespace quill
