// The file access the core uses: a small stream interface that readers and writers take,
// a stdio-backed file that works natively and in the Windows build, and an in-memory file
// for callers that already hold the bytes (archives, the fuzzers, tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace quill {

class FileStream {
 public:
  virtual ~FileStream() = default;
  // Reads up to n bytes at the current position; fewer at the end of the file or on an
  // error.
  virtual std::size_t read(void* to, std::size_t n) = 0;
  // Writes up to n bytes at the current position; fewer when the medium is full or fails.
  virtual std::size_t write(const void* from, std::size_t n) = 0;
  // Moves to an absolute offset. Reading past the end afterwards simply reads nothing.
  virtual bool seek(std::uint64_t offset) = 0;
  virtual std::uint64_t tell() = 0;
  // The current length of the file in bytes; false when it cannot be told.
  virtual bool size(std::uint64_t* bytes) = 0;
};

// A file on disk opened by path, closed when the object goes away.
class File final : public FileStream {
 public:
  // Opens an existing file for reading; isOpen() tells whether that worked.
  static File OpenForReading(const char* path);
  // Creates a file for writing, truncating an existing one.
  static File CreateForWriting(const char* path);

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() override;

  bool isOpen() const { return file_ != nullptr; }
  explicit operator bool() const { return isOpen(); }
  // Closes the file; false when buffered output could not be written (a full disk shows
  // up here). Closing a closed file is true.
  bool close();

  std::size_t read(void* to, std::size_t n) override;
  std::size_t write(const void* from, std::size_t n) override;
  bool seek(std::uint64_t offset) override;
  std::uint64_t tell() override;
  bool size(std::uint64_t* bytes) override;

 private:
  explicit File(std::FILE* f) : file_(f) {}
  std::FILE* file_ = nullptr;
};

// A file held in memory: either a copy of given bytes to read, or an empty file that
// grows as it is written. writeLimit makes it behave like a full disk after that many
// bytes.
class MemoryFile final : public FileStream {
 public:
  MemoryFile() = default;
  MemoryFile(const void* data, std::size_t n);
  explicit MemoryFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::size_t read(void* to, std::size_t n) override;
  std::size_t write(const void* from, std::size_t n) override;
  bool seek(std::uint64_t offset) override;
  std::uint64_t tell() override { return pos_; }
  bool size(std::uint64_t* bytes) override;

  const std::vector<std::uint8_t>& contents() const { return bytes_; }
  void setWriteLimit(std::size_t limit) { writeLimit_ = limit; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::size_t writeLimit_ = static_cast<std::size_t>(-1);
};

// Whether a file of that name can be opened for reading.
bool FileExists(const char* path);
// Removes a file; false when it was not there or cannot be removed.
bool RemoveFile(const char* path);

}  // namespace quill
