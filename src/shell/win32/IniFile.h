// The settings file through the Windows profile services.
#pragma once

#include <string>

#include "shell/Settings.h"

namespace quill {

class ProfileIniStore final : public IniStore {
 public:
  // path: the INI file; by default QUILLORA.INI in the Windows directory.
  explicit ProfileIniStore(std::string path);
  static std::string DefaultPath();

  int readInt(const std::string& section, const std::string& key, int fallback) override;
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& fallback) override;
  bool writeString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  // Through a buffer of 30000 bytes, as the album registry reads its sections.
  std::vector<std::string> readSection(const std::string& section) override;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace quill
