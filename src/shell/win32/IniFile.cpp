#include "shell/win32/IniFile.h"

#include <windows.h>

namespace quill {

ProfileIniStore::ProfileIniStore(std::string path) : path_(std::move(path)) {}

std::string ProfileIniStore::DefaultPath() {
  char dir[MAX_PATH] = {};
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

}  // namespace quill
