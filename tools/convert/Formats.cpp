/*
 * Finds the reader and writer of an image format from a file extension or a save type, by scanning
 * one constant table from the top. Small wrappers give the codecs the common signature the table
 * needs. A caller usually cuts the extension off with PathExtension, passes it to
 * FormatByExtension and must handle null before calling through the row.
 */
#include "Formats.h"

#include <cctype>
#include <cstring>
#include <string>

#include "formats/Bmp.h"
#include "formats/Jpeg.h"
#include "shell/StringTable.h"

namespace convert {
namespace {

constexpr int kBmpExtension = 2389;
constexpr int kJpegExtension = 2394;
constexpr std::size_t kMaxExtension = 4;  // the dot and up to three letters

quill::ReadResult ReadBmpFile() { return quill::ReadBmp(nullptr); }

// The options go unused here; the parameter stays so that the function fits the table's write
// pointer.
int WriteBmpFile(const quill::Image& image, const char* path, const WriteOptions&) {
  return quill::WriteBmp(image, path);
}

quill::ReadResult ReadJpegFile() { return quill::ReadJpeg(nullptr); }

int WriteJpegFile(const quill::Image& image, const char* path, const WriteOptions& options) {
  return quill::WriteJpeg(image, path, options.quality);
}

// In the readers' fallback order: BMP, TIFF, PCX, GIF, TGA, JPEG.
const FormatEntry kFormats[] = {
    {1, kBmpExtension, &ReadBmpFile, &WriteBmpFile},
    {6, kJpegExtension, &ReadJpegFile, &WriteJpegFile},
};

bool SameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
      return false;
  // True only if both strings ended together, so ".JP" does not match ".JPG".
  return *a == *b;
}

}  // namespace

const FormatEntry* Formats(std::size_t* count) {
  *count = sizeof kFormats / sizeof kFormats[0];
  return kFormats;
}

const char* PathExtension(const char* path) {
  const std::size_t n = std::strlen(path);
  // For "a.jpeg" the four steps see g, e, p and j, never the dot, so the result is empty.
  for (std::size_t back = 1; back <= kMaxExtension && back <= n; ++back) {
    const char c = path[n - back];
    if (c == '.') return path + n - back;
    if (c == '\\' || c == '/' || c == ':') break;
  }
  // Points at the terminator, so callers get an empty string inside path, not null.
  return path + n;
}

const FormatEntry* FormatByExtension(const char* ext) {
  // Without this, an empty extension would match a row whose text is empty.
  if (!*ext) return nullptr;
  std::size_t count = 0;
  const FormatEntry* rows = Formats(&count);
  for (std::size_t i = 0; i < count; ++i)
    if (SameNoCase(ext, quill::Text(rows[i].extensionId).c_str())) return &rows[i];
  return nullptr;
}

const FormatEntry* FormatBySaveType(int saveType) {
  std::size_t count = 0;
  const FormatEntry* rows = Formats(&count);
  for (std::size_t i = 0; i < count; ++i)
    if (rows[i].saveType == saveType) return &rows[i];
  return nullptr;
}

}  // namespace convert
