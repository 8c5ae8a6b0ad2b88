/*
 * Applies a flip or rotation to the Image a document record holds, and changes an Image's
 * resolution in place. The record is written last, after the checks have passed, so an early
 * return leaves it as it was. The old Image goes back to the caller instead of being dropped.
 */
#include "ops/DocumentGeometry.h"

#include "image/DocumentRecord.h"
#include "ops/Flip.h"
#include "ops/Resample.h"
#include "ops/Rotate.h"
#include "shell/CommandIds.h"

namespace quill {

Image ApplyGeometryToRecord(BlockHandle recordBlock, int command, int rotateAngle, PaletteColour fill) {
  RecordLock record(recordBlock);
  if (!record || !record->image) return Image();
  // The selection branch (floating Image, mask, undo 4012 to 4015) belongs with the
  // selection tools; until then a selection leaves the document as it is.
  if (record->selectionKind != 0 || record->floating) return Image();
  BorrowedImage current(record->image);
  Image result;
  switch (command) {
    case CMD_FLIP_HORIZONTAL: result = FlipHorizontal(current.get()); break;
    case CMD_FLIP_VERTICAL: result = FlipVertical(current.get()); break;
    case CMD_ROTATE_LEFT:
    case CMD_ROTATE_180:
    case CMD_ROTATE_RIGHT:
    case CMD_ROTATE_DEGREES: result = RotateImage(current.get(), rotateAngle, fill); break;
    default: return Image();
  }
  if (!result) return Image();
  std::int32_t width, height;
  {
    // The lock is confined to this block, so it has ended before the handle is released into the
    // record.
    ImageLock lock(result);
    width = lock.width();
    height = lock.height();
  }
  if (width > kMaxDocumentSide || height > kMaxDocumentSide) return Image();
  // Takes over the old handle before the next line overwrites it; in the reverse order the old
  // Image would be lost.
  Image previous(record->image);
  record->image = result.release();
  record->width = static_cast<std::uint16_t>(width);
  record->height = static_cast<std::uint16_t>(height);
  return previous;
}

bool SetImageResolution(BlockHandle image, int dotsPerInch) {
  if (!image) return false;
  ImageLock lock(image);
  if (!lock || lock.blockSize() < bih::kInfoHeaderSize) return false;
  const std::int32_t ppm = DpiToPixelsPerMetre(dotsPerInch);
  lock.setResolution(ppm, ppm);
  return true;
}

}  // namespace quill
