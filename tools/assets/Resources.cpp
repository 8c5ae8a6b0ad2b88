#include "ResourceWriters.h"

namespace assets {
bool WriteStringsRc(const std::string& path);
bool WriteIcons(const std::string& dir);

bool WriteResources(const std::string& dir) {
  return WriteStringsRc(dir + "/strings.rc") && WriteIcons(dir);
}
}  // namespace assets
