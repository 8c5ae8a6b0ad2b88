// .ico files: several sizes of one icon, 32-bit with alpha.
#pragma once

#include <string>
#include <vector>

#include "Rgba8Image.h"

namespace assets {

// Writes the images (one per size, in the order given), reads the file back and checks it;
// false with a message on stderr on any failure.
bool WriteIco(const std::string& path, const std::vector<Rgba8Image>& sizes);

}  // namespace assets
