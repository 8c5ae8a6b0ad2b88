// .cur files: one 32-bit cursor image with its hot spot.
#pragma once

#include <string>

#include "Rgba8Image.h"

namespace assets {

// Writes the cursor, reads the file back and checks it; false with a message on stderr
// on any failure (also for a hot spot outside the image).
bool WriteCur(const std::string& path, const Rgba8Image& image, int hotX, int hotY);

}  // namespace assets
