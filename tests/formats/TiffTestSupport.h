// TIFF files built in the tests: a directory of any entries in either byte order, values
// placed behind it where they do not fit their entry, and the strips behind those, with
// StripOffsets and StripByteCounts filled in to match. Also directory parsing of written
// files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quill::test {

enum TiffType : std::uint16_t { kTByte = 1, kTAscii = 2, kTShort = 3, kTLong = 4, kTRational = 5 };

struct TiffField {
  std::uint16_t tag;
  std::uint16_t type;
  std::vector<std::uint32_t> values;  // RATIONAL: numerator, denominator pairs
  std::string text = {};              // ASCII (a NUL is added)
  std::uint32_t count = 0;            // the count written; 0: the number of values
};

struct TiffSpec {
  bool bigEndian = false;
  std::vector<TiffField> fields;       // written in this order, the strip tags added in order
  std::vector<std::vector<std::uint8_t>> strips;
  bool addStripOffsets = true;
  bool addStripByteCounts = true;
  std::uint16_t stripOffsetType = kTLong;
  std::uint32_t stripCountPadding = 0;  // added to every StripByteCounts value
};

std::vector<std::uint8_t> BuildTiff(const TiffSpec& shape);

// The usual fields of a picture: size, BitsPerSample (one value or three), compression,
// photometric, samples, rows per strip.
std::vector<TiffField> PictureFields(std::uint32_t width, std::uint32_t height, int bitsPerSample,
                                     int samples, int compression, int photometric,
                                     std::uint32_t rowsPerStrip);

// One directory entry of a file, as read back.
struct TiffEntry {
  std::uint16_t tag, type;
  std::uint32_t count, value;  // value: the first 4 bytes as a LONG, or a SHORT value
};
// The first directory of an Intel-order file; empty when it is not one.
std::vector<TiffEntry> ReadIntelDirectory(const std::vector<std::uint8_t>& file);
const TiffEntry* FindEntry(const std::vector<TiffEntry>& entries, std::uint16_t tag);

// Rows (packed, top first) as LZW codes, through the program's encoder.
std::vector<std::uint8_t> LzwStrip(const std::vector<std::uint8_t>& bytes);

}  // namespace quill::test
