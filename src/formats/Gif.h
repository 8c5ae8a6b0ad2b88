// GIF files: the first picture of a GIF87a or GIF89a file read into an indexed Image, and
// 1-, 4- and 8-bit Images written as GIF87a, both through the program's own LZW codec
// (GifLzw.h). Also ReadWhole, the plain whole-file read the TIFF, PCX and TGA readers use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/FileIO.h"
#include "formats/ReadResult.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

// Reads count bytes from the current position in pieces of kChunkPiece, polling Esc
// before each piece. Unlike ReadChunked it shows no progress and does not discard an
// earlier Esc press: callers sample Esc once before calling it. Returns count, or 0 on Esc
// or a short read (*aborted, when given, tells which). A count of 0 returns 0.
std::size_t ReadWhole(FileStream& file, void* destination, std::size_t count,
                      bool* aborted = nullptr);

// Reads the first picture of the GIF file named by CurrentFileName. A file that cannot
// be opened shows the file-not-found warning and gives ReadFailed; see ReadGifFrom.
ReadResult ReadGif(OwnerWindow owner = nullptr);

// Reads a GIF file that starts at offset 0 of file. Never NotThisFormat:
//   Unreadable  no "GIF87a"/"GIF89a" signature, no image descriptor, no colour table for
//               a picture of more than two colours, a minimum code size above 8, a
//               picture without rows or columns, or no memory (after the warning);
//   ReadFailed  Esc;
//   an Image    1 bit (table bits 1, always black and white), 4 bits (table bits 2 to 4)
//               or 8 bits (5 to 8) with 2^(table bits) colours from the local table, else
//               the global one; HeaderBytes 40 + 4 x colours; resolution 0. Data that
//               end early, or turn invalid, leave the rest of the picture at index 0;
//               indices beyond the table read as 0.
// Extensions before the image descriptor are skipped by their sub-blocks.
ReadResult ReadGifFrom(FileStream& file, OwnerWindow owner = nullptr);

// The same on bytes already in memory (the fuzzer, tests).
ReadResult ReadGifBytes(const std::uint8_t* data, std::size_t size);

// WriteGif's result besides kWriteOk (1), kWriteFailed (0, a short write or an Image the
// writer cannot take) and kWriteAborted (2, no Image or Esc): not written, for a reason
// already shown (a 24-bit Image, or a file that cannot be created).
constexpr int kGifNotWritten = 3;

// Writes a 1-, 4- or 8-bit Image as a GIF87a file with a global table of 2, 16 or 256
// entries (the Image's table, missing entries black), top row first, not interlaced.
// 24-bit Images show "GIF file is not available for 24-bit true color image." and give
// kGifNotWritten; callers reduce them first (ReduceTo256Colours).
int WriteGif(const Image& image, const char* path, OwnerWindow owner = nullptr);
// The same into an open stream, positioned where the file should start.
int WriteGifTo(const Image& image, FileStream& file, OwnerWindow owner = nullptr);

}  // namespace quill
