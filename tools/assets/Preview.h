// Development previews: every picture the tool draws as PNG, actual size and enlarged,
// and a contact sheet of the icons over light, dark and shell-blue backgrounds.
#pragma once

#include <string>

namespace assets {

bool WritePreviews(const std::string& dir);

}  // namespace assets
