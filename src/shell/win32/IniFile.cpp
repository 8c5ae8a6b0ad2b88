/*
 * Reads and writes settings through the Windows profile calls, passing the stored path each time
 * and keeping no values in memory, so a read reflects what those calls find at that moment.
 */
#include "shell/win32/IniFile.h"

#include <windows.h>

#include <algorithm>

namespace quill {

ProfileIniStore::ProfileIniStore(std::string path) : path_(std::move(path)) {}

std::string ProfileIniStore::DefaultPath() {
  char dir[MAX_PATH] = {};
  // The call returns 0 on failure and the needed size when the buffer is too small; both leave the
  // directory empty here, and the result is the bare file name.
  UINT n = GetWindowsDirectoryA(dir, MAX_PATH);
  std::string path(dir, n < MAX_PATH ? n : 0);
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + kSettingsFile;
}

int ProfileIniStore::readInt(const std::string& section, const std::string& key, int fallback) {
  return static_cast<int>(
      GetPrivateProfileIntA(section.c_str(), key.c_str(), fallback, path_.c_str()));
}

std::string ProfileIniStore::readString(const std::string& section, const std::string& key,
                                        const std::string& fallback) {
  // Room for 127 characters and the terminator; a longer value comes back cut.
  char buffer[128] = {};
  GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer, sizeof buffer,
                           path_.c_str());
  return buffer;
}

bool ProfileIniStore::writeString(const std::string& section, const std::string& key,
                                  const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str()) !=
         FALSE;
}

std::vector<std::string> ProfileIniStore::readSection(const std::string& section) {
  constexpr DWORD kSectionBuffer = 30000;
  std::vector<char> buffer(kSectionBuffer, '\0');
  const DWORD n =
      GetPrivateProfileSectionA(section.c_str(), buffer.data(), kSectionBuffer, path_.c_str());
  // The lines are zero-separated and the list ends with an empty one; a section longer
  // than the buffer comes cut, its last line possibly incomplete but still terminated.
  const char* at = buffer.data();
  const char* end = buffer.data() + (n < kSectionBuffer ? n : kSectionBuffer);
  std::vector<std::string> lines;
  // For "a=1", "b=2" the count is 8: the lines start at 0 and 4, and the next start, 8, ends the
  // loop. A missing section gives no lines.
  while (at < end && *at != '\0') {
    const char* stop = std::find(at, end, '\0');
    lines.emplace_back(at, stop);
    at = stop + 1;
  }
  return lines;
}

}  // namespace quill
