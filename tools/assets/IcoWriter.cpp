/*
 * Packs several images into one icon file, then reads it back and compares it with them.
 */
#include "IcoWriter.h"

#include "FileOutput.h"
#include "IconFile.h"

namespace assets {

bool WriteIco(const std::string& path, const std::vector<Rgba8Image>& sizes) {
  std::vector<IconImage> images;
  // Icons have no hot spot, and the encoder ignores these zeros.
  for (const Rgba8Image& image : sizes) images.push_back({image, 0, 0});
  // An empty list encodes to nothing, which WriteFileBytes refuses.
  if (!WriteFileBytes(path, EncodeIconFile(IconFileType::Icon, images))) return false;
  std::vector<std::uint8_t> written;
  std::string error;
  if (!ReadFileBytes(path, written)) return false;
  if (!CheckIconFile(written, IconFileType::Icon, images, error)) return ReportFailure(path, error);
  return true;
}

}  // namespace assets
