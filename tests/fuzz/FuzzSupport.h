// What every fuzz target shares: a platform with silent message boxes and a memory cap,
// and the checks that a reader's Image is one the rest of the program can rely on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/ReadResult.h"

namespace quill::fuzz {

// Blocks larger than this fail as if memory had run out, so that huge declared sizes
// exercise the out-of-memory path instead of the machine's memory.
constexpr std::size_t kFuzzBlockLimit = std::size_t(256) << 10;

// Installs the fuzzing platform (once; later calls do nothing).
void InstallFuzzPlatform();

// Stops the process with a message when the condition is false.
void Require(bool condition, const char* what);

// Checks a successful result: a depth of the program's Images, header fields matching the
// result, the rows inside the block, every palette index inside the table.
void CheckImage(const ReadResult& result);

// Writes the Image as BMP into memory and reads it back; the block must come back the same.
void CheckBmpRoundTrip(const ReadResult& result);

// Two Images of the same size and depth with the same pixels: the same indices for 1, 4
// and 8 bits (their tables aside), the same bytes for 24 bits.
void CheckSamePixels(const Image& a, const Image& b, const char* what);

}  // namespace quill::fuzz
