/*
 * Cuts the dialog's buffer into parts, at zeros or at blanks, then puts the first part as folder
 * before each of the others.
 */
#include "layout/ChosenFiles.h"

#include <cstring>

namespace quill {
namespace {

// Adds a backslash only where the folder does not end in a separator or colon: "C:\" and "a.jpg"
// give "C:\a.jpg".
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '\\' || last == '/' || last == ':' ? folder + name : folder + "\\" + name;
}

}  // namespace

std::vector<std::string> ChosenFiles(const char* buffer, std::size_t size, bool explorer) {
  std::vector<std::string> parts;
  if (!buffer || size == 0) return parts;
  if (explorer) {
    std::size_t at = 0;
    while (at < size && buffer[at]) {
      const void* end = std::memchr(buffer + at, 0, size - at);
      // A name that lacks its closing zero ends with the buffer.
      const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - (buffer + at)) : size - at;
      parts.emplace_back(buffer + at, length);
      at += length + 1;
    }
  } else {
    const void* end = std::memchr(buffer, 0, size);
    const std::string text(buffer, end ? static_cast<const char*>(end) - buffer : size);
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t blank = text.find(' ', at);
      const std::size_t stop = blank == std::string::npos ? text.size() : blank;
      // Blanks in a row yield no empty parts.
      if (stop > at) parts.push_back(text.substr(at, stop - at));
      at = stop + 1;
    }
  }
  // A single part is already a full path.
  if (parts.size() <= 1) return parts;
  std::vector<std::string> files;
  for (std::size_t i = 1; i < parts.size(); ++i) files.push_back(Join(parts[0], parts[i]));
  return files;
}

}  // namespace quill
