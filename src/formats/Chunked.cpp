/*
 * Moves a block between memory and a stream piece by piece, with the Esc poll and the progress
 * report inside the loop. Both directions follow the same steps and differ in the activity shown
 * and in how an Esc press is returned. Each way out reports 100, so a stopped transfer does not
 * leave the progress line part way.
 */
#include "formats/Chunked.h"

#include <algorithm>

#include "shell/Helpers.h"
#include "tools/StatusHelpers.h"

namespace quill {
namespace {

constexpr int kProgressDone = 100;

// (done x 100) / (count + 1): the + 1 keeps the figure below 100 until the final report.
int PieceProgress(std::size_t done, std::size_t count) {
  // Widening to 64 bits comes first because done x 100 would wrap a 32-bit size_t from about 43
  // million bytes. With done and count both 100 the result is 10000 / 101 = 99.
  return static_cast<int>(std::uint64_t(done) * 100 / (std::uint64_t(count) + 1));
}

}  // namespace

std::size_t ReadChunked(FileStream& file, void* destination, std::size_t count) {
  auto* to = static_cast<std::uint8_t*>(destination);
  // A press from before the transfer (closing a dialog, say) must not stop it.
  PollAbort(AbortSource::Escape);
  std::size_t done = 0;
  while (done < count) {
    if (PollAbort(AbortSource::Escape)) {
      ShowProgress(kProgressDone, Activity::Reading);
      return 0;
    }
    // The last piece is whatever is left: 70000 bytes go as 32767, 32767 and 4466.
    const std::size_t piece = std::min(kChunkPiece, count - done);
    const std::size_t got = file.read(to + done, piece);
    done += got;
    ShowProgress(PieceProgress(done, count), Activity::Reading);
    if (got != piece) {
      ShowProgress(kProgressDone, Activity::Reading);
      return 0;
    }
  }
  ShowProgress(kProgressDone, Activity::Reading);
  return count;
}

std::int64_t WriteChunked(FileStream& file, const void* source, std::size_t count) {
  const auto* from = static_cast<const std::uint8_t*>(source);
  PollAbort(AbortSource::Escape);
  std::size_t done = 0;
  while (done < count) {
    if (PollAbort(AbortSource::Escape)) {
      ShowProgress(kProgressDone, Activity::Saving);
      return -1;
    }
    const std::size_t piece = std::min(kChunkPiece, count - done);
    const std::size_t put = file.write(from + done, piece);
    done += put;
    ShowProgress(PieceProgress(done, count), Activity::Saving);
    if (put != piece) {
      ShowProgress(kProgressDone, Activity::Saving);
      return 0;
    }
  }
  ShowProgress(kProgressDone, Activity::Saving);
  return static_cast<std::int64_t>(count);
}

}  // namespace quill
