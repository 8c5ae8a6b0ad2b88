// Truevision TGA files: colour-mapped, true-colour and gray pictures, uncompressed or run-
// length encoded. The format has no signature, so the reader judges a file by its header
// alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/FileIO.h"
#include "formats/ReadResult.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

// Reads the TGA file named by CurrentFileName. A file that cannot be opened shows the
// file-not-found warning and gives ReadFailed; see ReadTgaFrom.
ReadResult ReadTga(OwnerWindow owner = nullptr);

// Reads a TGA file that starts at offset 0 of file:
//   NotThisFormat  shorter than the 18-byte header;
//   Unreadable     an image type other than 1, 2, 3 and their run-length forms 9, 10,
//                  11; a pixel depth the type cannot have here (colour-mapped 1, 4 or 8,
//                  true colour 15, 16, 24 or 32, gray 1 or 8); a colour-mapped file
//                  without a usable map; no rows or columns; uncompressed rows beyond the
//                  end of the file; or no memory (after the warning);
//   ReadFailed     Esc;
//   an Image       of the pixel depth for colour-mapped and gray files (gray 8: the
//                  identity ramp; gray 1: black, white), 24 bits for true colour;
//                  resolution 0. Run-length data that end early leave the rest at 0.
// The colour map's first index, a map in a file that is not colour-mapped (skipped) and
// all four origins (descriptor bits 4 and 5) are honoured; attribute bits are dropped.
ReadResult ReadTgaFrom(FileStream& file, OwnerWindow owner = nullptr);

// The same on bytes already in memory (the fuzzer, tests).
ReadResult ReadTgaBytes(const std::uint8_t* data, std::size_t size);

// WriteTga's results besides kWriteOk (1), kWriteFailed (0, a short write or an Image the
// writer cannot take) and kWriteAborted (2, no Image or Esc).
constexpr int kTgaNotCreated = 3;  // after "Insufficient disk space or disk error."
constexpr int kTgaNoMemory = 4;    // the row buffer could not be allocated

// Writes image with a bottom-left origin: Indexed256 and Indexed16 colour-mapped (a map of
// their colours, 24-bit entries), Rgb24 as true colour, Gray8 and BlackWhite1 as gray,
// each at its own depth (1, 4, 8 or 24), rows bottom first without padding; compress
// gives the run-length types (packets never cross a row).
int WriteTga(const Image& image, const char* path, bool compress, OwnerWindow owner = nullptr);
// The same into an open stream, positioned where the file should start.
int WriteTgaTo(const Image& image, FileStream& file, bool compress);

}  // namespace quill
