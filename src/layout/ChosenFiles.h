// The names a multi-select open dialog hands back, as full paths.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quill {

// Explorer style: the folder and then each file name, each ended by a zero, the list by a
// second zero; a single choice is one full path. Classic style: the folder and the (short)
// file names separated by blanks, or a single full path. Nothing is read past size bytes.
std::vector<std::string> ChosenFiles(const char* buffer, std::size_t size, bool explorer);

}  // namespace quill
