// The GIF reader on arbitrary bytes: never a crash, an overrun or a hang, and every Image
// it returns is sound, survives a BMP round trip, and comes back with the same pixels from
// the GIF writer and a second read.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "formats/FileIO.h"
#include "formats/Gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  fuzz::InstallFuzzPlatform();
  ReadResult r = ReadGifBytes(data, size);
  if (!r.ok()) {
    fuzz::Require(!r.image, "failure with an Image");
    fuzz::Require(r.status == ReadStatus::Unreadable, "GIF answers Unreadable or a picture");
    return 0;
  }
  fuzz::CheckImage(r);
  fuzz::CheckBmpRoundTrip(r);
  MemoryFile file;
  fuzz::Require(WriteGifTo(r.image, file) == kWriteOk, "writing the Image as GIF");
  ReadResult back = ReadGifBytes(file.contents().data(), file.contents().size());
  fuzz::Require(back.ok(), "reading the written GIF");
  fuzz::CheckSamePixels(r.image, back.image, "pixels after the GIF round trip");
  return 0;
}
