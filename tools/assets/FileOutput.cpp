/*
 * Reads and writes whole files in binary through C stdio, passing each failure to ReportFailure.
 */
#include "FileOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace assets {

bool ReportFailure(const std::string& path, const std::string& what) {
  std::fprintf(stderr, "quillora-assets: %s: %s\n", path.c_str(), what.c_str());
  return false;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // EncodeIconFile returns an empty vector for bad input. Refusing it before fopen keeps an
  // existing file from being truncated.
  if (bytes.empty()) return ReportFailure(path, "nothing to write (encoding failed)");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return ReportFailure(path, std::strerror(errno));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose flushes buffered data and can fail too; it comes first so that the file is closed even
  // after a short write.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    std::remove(path.c_str());
    return ReportFailure(path, "write failed");
  }
  return true;
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return ReportFailure(path, std::strerror(errno));
  std::uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  // fread gives 0 both at the end and on an error, and only ferror tells them apart.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok ? true : ReportFailure(path, "read failed");
}

}  // namespace assets
