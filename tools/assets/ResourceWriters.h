#pragma once
#include <string>

namespace assets {
// Writes strings.rc, quillora.ico, quillora-small.ico and placement.cur into dir.
bool WriteResources(const std::string& dir);
}
