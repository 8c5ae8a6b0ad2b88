// The command-line rule: switches are skipped, and names are separated only by white
// space that follows a three-letter extension, so names may contain spaces.
#pragma once

#include <string>
#include <vector>

namespace quill {

std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace quill
