// The TGA reader on arbitrary bytes: never a crash, an overrun or a hang, and every Image
// it returns is sound, survives a BMP round trip, and comes back with the same pixels from
// the TGA writer (raw or run-length, by the input's last byte) and a second read.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "formats/FileIO.h"
#include "formats/Tga.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  fuzz::InstallFuzzPlatform();
  ReadResult r = ReadTgaBytes(data, size);
  if (!r.ok()) {
    fuzz::Require(!r.image, "failure with an Image");
    fuzz::Require(r.status != ReadStatus::ReadFailed, "nothing to abort here");
    return 0;
  }
  fuzz::CheckImage(r);
  fuzz::CheckBmpRoundTrip(r);
  MemoryFile file;
  const bool rle = size > 0 && (data[size - 1] & 1);
  fuzz::Require(WriteTgaTo(r.image, file, rle) == kWriteOk, "writing the Image as TGA");
  ReadResult back = ReadTgaBytes(file.contents().data(), file.contents().size());
  fuzz::Require(back.ok(), "reading the written TGA");
  fuzz::CheckSamePixels(r.image, back.image, "pixels after the TGA round trip");
  return 0;
}
