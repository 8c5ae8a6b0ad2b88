// The BMP reader on arbitrary bytes: never a crash, an overrun or a hang, and every Image
// it returns is sound and survives a write and a second read unchanged.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "formats/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quill::fuzz::InstallFuzzPlatform();
  quill::ReadResult r = quill::ReadBmpBytes(data, size);
  if (r.ok()) {
    quill::fuzz::CheckImage(r);
    quill::fuzz::CheckBmpRoundTrip(r);
  } else {
    quill::fuzz::Require(!r.image, "failure with an Image");
  }
  return 0;
}
