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
  while (i < n) {
    // The shell and "Open with" quote paths that hold spaces: a quoted name runs to the
    // closing quote, whatever its extension.
    if (line[i] == '"') {
      std::size_t close = line.find('"', i + 1);
      std::size_t end = close == std::string::npos ? n : close;
      if (end > i + 1) names.push_back(line.substr(i + 1, end - i - 1));
      i = close == std::string::npos ? n : close + 1;
      skipSpace();
      continue;
    }
    // Unquoted, white space more than three characters into the name whose fourth
    // character back is a dot ends a name with a three-letter extension.
    std::size_t start = i;
    bool ended = false;
    while (i < n) {
      if (IsSpace(line[i]) && i - start > 3 && line[i - 4] == '.') {
        names.push_back(line.substr(start, i - start));
        skipSpace();
        ended = true;
        break;
      }
      ++i;
    }
    if (!ended) names.push_back(line.substr(start));
  }
  return names;
}

}  // namespace quill
