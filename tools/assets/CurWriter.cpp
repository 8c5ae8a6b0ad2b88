/*
 * Encodes one cursor to disk, then reads the file back and compares it with the source image.
 */
#include "CurWriter.h"

#include "FileOutput.h"
#include "IconFile.h"

namespace assets {

bool WriteCur(const std::string& path, const Rgba8Image& image, int hotX, int hotY) {
  // For a 32-pixel side the valid range is 0 to 31. Checking first leaves any existing file
  // untouched.
  if (hotX < 0 || hotY < 0 || hotX >= image.width || hotY >= image.height)
    return ReportFailure(path, "hot spot outside the cursor");
  std::vector<IconImage> images{{image, hotX, hotY}};
  if (!WriteFileBytes(path, EncodeIconFile(IconFileType::Cursor, images))) return false;
  std::vector<std::uint8_t> written;
  std::string error;
  if (!ReadFileBytes(path, written)) return false;
  if (!CheckIconFile(written, IconFileType::Cursor, images, error)) return ReportFailure(path, error);
  return true;
}

}  // namespace assets
