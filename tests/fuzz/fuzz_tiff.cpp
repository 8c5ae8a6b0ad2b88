// The TIFF reader on arbitrary bytes: never a crash, an overrun or a hang, and every Image
// it returns is sound, survives a BMP round trip, and comes back with the same pixels from
// the TIFF writer (uncompressed or LZW, by the input's last byte) and a second read.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "formats/FileIO.h"
#include "formats/Tiff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  fuzz::InstallFuzzPlatform();
  ReadResult r = ReadTiffBytes(data, size);
  if (!r.ok()) {
    fuzz::Require(!r.image, "failure with an Image");
    fuzz::Require(r.status == ReadStatus::Unreadable, "TIFF answers Unreadable or a picture");
    return 0;
  }
  fuzz::CheckImage(r);
  fuzz::CheckBmpRoundTrip(r);
  MemoryFile file;
  const bool lzw = size > 0 && (data[size - 1] & 1);
  fuzz::Require(WriteTiffTo(r.image, file, lzw) == kWriteOk, "writing the Image as TIFF");
  ReadResult back = ReadTiffBytes(file.contents().data(), file.contents().size());
  fuzz::Require(back.ok(), "reading the written TIFF");
  fuzz::CheckSamePixels(r.image, back.image, "pixels after the TIFF round trip");
  return 0;
}
