#include "shell/CommandLine.h"

namespace quill {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> names;
  std::size_t i = 0, n = line.size();
  auto skipSpace = [&] {
    while (i < n && IsSpace(line[i])) ++i;
  };
  skipSpace();
  while (i < n && (line[i] == '-' || line[i] == '/')) {
    while (i < n && !IsSpace(line[i])) ++i;
    skipSpace();
  }
  std::size_t start = i;
  while (i < n) {
    // White space more than three characters into the name, whose fourth character back
    // is a dot, ends a name with a three-letter extension.
    if (IsSpace(line[i]) && i - start > 3 && line[i - 4] == '.') {
      names.push_back(line.substr(start, i - start));
      skipSpace();
      start = i;
      continue;
    }
    ++i;
  }
  if (start < n) names.push_back(line.substr(start));
  return names;
}

}  // namespace quill
