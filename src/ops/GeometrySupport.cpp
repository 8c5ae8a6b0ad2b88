/*
 * Frames the row loops of the geometry operations: a check of the source, a result Image modelled
 * on it, a poll before each row and a closing progress report. An operation goes on only when the
 * check gives a nonzero depth, since the later steps use the header's sizes as they stand.
 */
#include "ops/GeometrySupport.h"

#include <cstring>

#include "shell/Helpers.h"
#include "tools/StatusHelpers.h"

namespace quill {
namespace {
constexpr std::uint32_t kUncompressed = 0;
constexpr int kFullProgress = 100;
constexpr std::uint32_t kMaxTableEntries = 256;
}  // namespace

int GeometrySourceBits(const ImageLock& source) {
  if (!source) return 0;
  const std::size_t blockSize = source.blockSize();
  if (blockSize < bih::kInfoHeaderSize) return 0;
  const std::uint8_t* h = source.header();
  if (Get32(h + bih::kSize) != bih::kInfoHeaderSize) return 0;
  if (Get32(h + bih::kCompression) != kUncompressed) return 0;
  const int bits = source.bitsPerPixel();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
  // Callers index 256-entry tables by this count, and NewImageLike casts it to int.
  if (source.coloursUsed() > kMaxTableEntries) return 0;
  const std::int32_t width = source.width(), height = source.height();
  if (width <= 0 || height <= 0) return 0;
  std::uint32_t stride = 0, imageBytes = 0;
  if (!CheckedImageBytes(static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(width),
                         static_cast<std::uint32_t>(height), &stride, &imageBytes))
    return 0;
  // Added in 64 bits so the total cannot wrap below the block size.
  const std::uint64_t needed = std::uint64_t(source.headerBytes()) + imageBytes;
  if (needed > blockSize) return 0;
  return bits;
}

Image NewImageLike(const ImageLock& source, std::int32_t width, std::int32_t height) {
  const int colours = static_cast<int>(source.coloursUsed());
  Image result = Image::Create(width, height, source.bitsPerPixel(), colours);
  if (!result) return result;
  ImageLock out(result);
  std::uint8_t* h = out.header();
  const std::uint32_t imageBytes = Get32(h + bih::kImageBytes);
  // Copies the colour table along with the header; the result was created with the same depth and
  // colour count, so it has room. Width, height and image bytes are then put back to the new
  // values.
  std::memcpy(h, source.header(), source.headerBytes());
  Put32(h + bih::kWidth, static_cast<std::uint32_t>(width));
  Put32(h + bih::kHeight, static_cast<std::uint32_t>(height));
  Put32(h + bih::kImageBytes, imageBytes);
  return result;
}

bool ContinueGeometryRow(std::int32_t row, std::int32_t rows) {
  if (PollAbort(1)) return false;
  if (row % kGeometryProgressRows == 0)
    ShowProgress(static_cast<int>(std::int64_t(row) * kFullProgress / rows), Activity::Processing);
  return true;
}

Image FinishGeometry(Image result) {
  // Reports 100 for an empty result too, so a cancelled operation does not leave the progress
  // part-way.
  ShowProgress(kFullProgress, Activity::Processing);
  return result;
}

}  // namespace quill
