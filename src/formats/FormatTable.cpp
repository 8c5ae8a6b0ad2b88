#include "formats/FormatTable.h"

#include <array>

#include "formats/Bmp.h"
#include "formats/Jpeg.h"

namespace quill {
namespace {

// Adapters from each format's own entry points to the table's signatures.

ReadResult ReadBmpFile(OwnerWindow owner) { return ReadBmp(owner); }
int WriteBmpFile(const Image& image, const char* path, const WriteOptions&, OwnerWindow) {
  return WriteBmp(image, path);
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
  std::array<FormatCodec, kFileFormatCount> c{};
  c[static_cast<int>(FileFormat::Bmp)] = {&ReadBmpFile, &WriteBmpFile};
  c[static_cast<int>(FileFormat::Jpeg)] = {&ReadJpegFile, &WriteJpegFile};
  return c;
}

std::array<FormatCodec, kFileFormatCount>& Codecs() {
  static std::array<FormatCodec, kFileFormatCount> codecs = BuiltInCodecs();
  return codecs;
}

}  // namespace

const FormatCodec& CodecOf(FileFormat format) { return Codecs()[static_cast<int>(format)]; }

void InstallCodec(FileFormat format, const FormatCodec& codec) {
  Codecs()[static_cast<int>(format)] = codec;
}

void ResetCodecs() { Codecs() = BuiltInCodecs(); }

}  // namespace quill
