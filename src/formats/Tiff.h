// TIFF files: the first image of a baseline TIFF file in either byte order, uncompressed
// or LZW (with or without horizontal differencing), read into an Image; Images written as
// Intel-order files with one strip, uncompressed or LZW (TiffLzw.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/FileIO.h"
#include "formats/ReadResult.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

// Reads the TIFF file named by CurrentFileName. A file that cannot be opened shows the
// file-not-found warning and gives ReadFailed; see ReadTiffFrom.
ReadResult ReadTiff(OwnerWindow owner = nullptr);

// Reads the first image of a TIFF file that starts at offset 0 of file. Never
// NotThisFormat:
//   Unreadable  no "II"/"MM" byte order, a directory of more than 26 entries, no size or
//               strips, a compression other than none (1) and LZW (5), a sample layout
//               other than 1, 4 or 8 bits in one sample or 8 bits in three interleaved
//               RGB samples, a palette picture without ColorMap, strips beyond the file
//               or uncompressed rows that cannot be read, or no memory (after the warning);
//   ReadFailed  Esc;
//   an Image    1 bit (black, white; white, black for WhiteIsZero), 4 or 8 bits (a gray
//               ramp for BlackIsZero, else the ColorMap), or 24 bits; resolution from
//               XResolution and YResolution (inches unless ResolutionUnit says
//               centimetres). Files whose Make starts with "RICOH" hold packed
//               luminance and colour-difference samples, converted to RGB.
// LZW strips that end early leave the rest of their rows at 0.
ReadResult ReadTiffFrom(FileStream& file, OwnerWindow owner = nullptr);

// The same on bytes already in memory (the fuzzer, tests).
ReadResult ReadTiffBytes(const std::uint8_t* data, std::size_t size);

// WriteTiff's result besides kWriteOk (1), kWriteFailed (0, a short write or an Image the
// writer cannot take) and kWriteAborted (2, no Image or Esc): the file could not be
// created, after the warning "Insufficient disk space or disk error.".
constexpr int kTiffNotCreated = 3;

// Writes image as an Intel-order TIFF file: 16 directory entries, the resolution as dots
// per inch, the document name "Quillora 2.0", the rows in one strip from the top,
// uncompressed or (compress) LZW. Gray8 and BlackWhite1 Images are BlackIsZero, Rgb24 is
// RGB, Indexed256 and Indexed16 carry a ColorMap of 2^bits entries.
int WriteTiff(const Image& image, const char* path, bool compress, OwnerWindow owner = nullptr);
// The same into an open stream, positioned at the start of the file.
int WriteTiffTo(const Image& image, FileStream& file, bool compress);

}  // namespace quill
