// Long file transfers in pieces, so that Esc can stop them and the progress line moves.
// Used by the readers and writers of every format and by the album and hot-spot files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/FileIO.h"

namespace quill {

// The largest piece moved at once.
constexpr std::size_t kChunkPiece = 32767;

// Reads count bytes into destination in pieces of at most kChunkPiece. Esc is sampled
// once before the first piece (an earlier press is discarded) and polled before every
// piece; progress (Reading) follows each piece and ends at 100.
// Returns count when every piece arrived whole, 0 on a short piece or an Esc press.
std::size_t ReadChunked(FileStream& file, void* destination, std::size_t count);

// The same for writing, with progress as Saving. Returns count on success, 0 on a short
// write and -1 when the user pressed Esc.
std::int64_t WriteChunked(FileStream& file, const void* source, std::size_t count);

}  // namespace quill
