/*
 * Keeps one row of reader and writer function pointers per FileFormat, indexed by the enum's
 * number. The adapters bring each format's own functions to the table's two signatures, passing on
 * the options a format takes and dropping the rest. The table is built on first use, and CodecOf
 * returns a reference into it, so a later InstallCodec or ResetCodecs also changes what an earlier
 * caller's reference shows.
 */
#include "formats/FormatTable.h"

#include <array>

#include "formats/Bmp.h"
#include "formats/Gif.h"
#include "formats/Jpeg.h"
#include "formats/Pcx.h"
#include "formats/Tga.h"
#include "formats/Tiff.h"

namespace quill {
namespace {

// Adapters from each format's own entry points to the table's signatures.

ReadResult ReadBmpFile(OwnerWindow owner) { return ReadBmp(owner); }
int WriteBmpFile(const Image& image, const char* path, const WriteOptions&, OwnerWindow) {
  return WriteBmp(image, path);
}

ReadResult ReadTiffFile(OwnerWindow owner) { return ReadTiff(owner); }
int WriteTiffFile(const Image& image, const char* path, const WriteOptions& options,
                  OwnerWindow owner) {
  return WriteTiff(image, path, options.compress, owner);
}

ReadResult ReadPcxFile(OwnerWindow owner) { return ReadPcx(owner); }
int WritePcxFile(const Image& image, const char* path, const WriteOptions&, OwnerWindow owner) {
  return WritePcx(image, path, owner);
}

ReadResult ReadGifFile(OwnerWindow owner) { return ReadGif(owner); }
int WriteGifFile(const Image& image, const char* path, const WriteOptions&, OwnerWindow owner) {
  // WriteGif's own result kGifNotWritten (3) passes through unchanged; to the table's callers it
  // is one of the other values, with nothing more to report.
  return WriteGif(image, path, owner);
}

ReadResult ReadTgaFile(OwnerWindow owner) { return ReadTga(owner); }
int WriteTgaFile(const Image& image, const char* path, const WriteOptions& options,
                 OwnerWindow owner) {
  return WriteTga(image, path, options.compress, owner);
}

ReadResult ReadJpegFile(OwnerWindow owner) { return ReadJpeg(owner); }
int WriteJpegFile(const Image& image, const char* path, const WriteOptions& options,
                  OwnerWindow owner) {
  return WriteJpeg(image, path, options.quality, owner);
}

// The formats built into the core, by reader order number. A format of the core adds
// its reader and writer here; Photo CD and FlashPix come from outside libraries and are
// installed by the Windows program.
std::array<FormatCodec, kFileFormatCount> BuiltInCodecs() {
  // The braces null every pointer, so the PhotoCd and FlashPix rows stay empty until InstallCodec
  // fills them.
  std::array<FormatCodec, kFileFormatCount> c{};
  c[static_cast<int>(FileFormat::Bmp)] = {&ReadBmpFile, &WriteBmpFile};
  c[static_cast<int>(FileFormat::Tiff)] = {&ReadTiffFile, &WriteTiffFile};
  c[static_cast<int>(FileFormat::Pcx)] = {&ReadPcxFile, &WritePcxFile};
  c[static_cast<int>(FileFormat::Gif)] = {&ReadGifFile, &WriteGifFile};
  c[static_cast<int>(FileFormat::Tga)] = {&ReadTgaFile, &WriteTgaFile};
  c[static_cast<int>(FileFormat::Jpeg)] = {&ReadJpegFile, &WriteJpegFile};
  return c;
}

std::array<FormatCodec, kFileFormatCount>& Codecs() {
  // A local static is built on the first call, so InstallCodec works even during the start-up of
  // other static objects.
  static std::array<FormatCodec, kFileFormatCount> codecs = BuiltInCodecs();
  return codecs;
}

}  // namespace

const FormatCodec& CodecOf(FileFormat format) { return Codecs()[static_cast<int>(format)]; }

void InstallCodec(FileFormat format, const FormatCodec& codec) {
  // Both halves are replaced together; to change one, copy the row from CodecOf first and pass the
  // other along.
  Codecs()[static_cast<int>(format)] = codec;
}

// This also drops codecs installed from outside, which must then be installed again.
void ResetCodecs() { Codecs() = BuiltInCodecs(); }

}  // namespace quill
