// The program icon: a small stack of photo prints, the front one showing a sunny
// landscape, the one behind it tinted in the shell blue. Each size is drawn on its own
// pixel grid (the 16 by 16 one as a simplified, pixel-aligned drawing) instead of being
// scaled from a master, so every size stays crisp.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace assets {

// The sizes drawn: 48, 32 and 16.
const std::vector<int>& AppIconSizes();
Canvas DrawAppIcon(int size);

// quillora.ico (icon 891: 48, 32, 16) and quillora-small.ico (icon 893: 16, 32).
bool WriteIcons(const std::string& dir);

}  // namespace assets
