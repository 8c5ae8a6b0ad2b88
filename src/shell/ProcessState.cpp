/*
 * Holds the shared state of opening and saving, and stores the current path in lower case.
 */
#include "shell/ProcessState.h"

#include <cctype>
#include <cstring>

namespace quill {

char CurrentFileName[kPathCapacity] = {};
bool QuietMode = false;
bool BatchOpen = true;
bool IgnoreButton = false;

bool SetCurrentFileName(const char* path) {
  std::size_t n = std::strlen(path);
  // A path of 127 characters fits; 128 would leave no room for the terminating zero.
  if (n >= kPathCapacity) return false;
  for (std::size_t i = 0; i < n; ++i)
    CurrentFileName[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
  CurrentFileName[n] = '\0';
  return true;
}

}  // namespace quill
