// Writing generated files. Every failure is reported on stderr with the path, since the
// tool runs inside the build and a silent failure would ship a stale or missing resource.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);
// "quillora-assets: <path>: <what>" on stderr; always false, for `return ReportFailure(...)`.
bool ReportFailure(const std::string& path, const std::string& what);

}  // namespace assets
