/*
 * Implements the stream interface twice, over a stdio handle and over a vector in memory. File is
 * the sole owner of its handle: a move leaves null in the source, and a null handle makes
 * transfers give 0 and seek and size give false. MemoryFile has one position for reading and
 * writing, which may lie beyond the data. In both, a count smaller than requested is the sign of
 * the end or of a failure.
 */
#include "formats/FileIO.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace quill {
namespace {

// 64-bit positions on both sides: the Windows C runtime spells them _fseeki64/_ftelli64.
bool Seek64(std::FILE* f, std::uint64_t offset, int whence) {
#if defined(_WIN32)
  return _fseeki64(f, static_cast<long long>(offset), whence) == 0;
#else
  return fseeko(f, static_cast<off_t>(offset), whence) == 0;
#endif
}

long long Tell64(std::FILE* f) {
#if defined(_WIN32)
  return _ftelli64(f);
#else
  return static_cast<long long>(ftello(f));
#endif
}

}  // namespace

File File::OpenForReading(const char* path) {
  return File(path && *path ? std::fopen(path, "rb") : nullptr);
}

File File::CreateForWriting(const char* path) {
  return File(path && *path ? std::fopen(path, "wb") : nullptr);
}

File::File(File&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test, assigning a File to itself would close the handle it is meant to keep.
  if (this != &other) {
    close();
    file_ = std::exchange(other.file_, nullptr);
  }
  return *this;
}

// The result of close is dropped here, so code that must know whether its output reached the disk
// has to call close itself first.
File::~File() { close(); }

bool File::close() {
  if (!file_) return true;
  bool ok = std::fclose(file_) == 0;
  // fclose gives up the handle even when it reports an error, so it is cleared either way and
  // cannot be closed twice.
  file_ = nullptr;
  return ok;
}

std::size_t File::read(void* to, std::size_t n) {
  if (!file_ || n == 0) return 0;
  return std::fread(to, 1, n, file_);
}

std::size_t File::write(const void* from, std::size_t n) {
  if (!file_ || n == 0) return 0;
  return std::fwrite(from, 1, n, file_);
}

bool File::seek(std::uint64_t offset) {
  // The offset is passed on as a signed number, so larger values would turn negative.
  if (!file_ || offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
  return Seek64(file_, offset, SEEK_SET);
}

std::uint64_t File::tell() {
  if (!file_) return 0;
  long long p = Tell64(file_);
  return p < 0 ? 0 : static_cast<std::uint64_t>(p);
}

bool File::size(std::uint64_t* bytes) {
  if (!file_) return false;
  long long here = Tell64(file_);
  if (here < 0 || !Seek64(file_, 0, SEEK_END)) return false;
  long long end = Tell64(file_);
  bool back = Seek64(file_, static_cast<std::uint64_t>(here), SEEK_SET);
  // Failing to return to the old position counts as failure, because the next read or write would
  // happen at the wrong place. The output is set only on success.
  if (end < 0 || !back) return false;
  *bytes = static_cast<std::uint64_t>(end);
  return true;
}

MemoryFile::MemoryFile(const void* data, std::size_t n) {
  if (n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.assign(p, p + n);
  }
}

std::size_t MemoryFile::read(void* to, std::size_t n) {
  if (pos_ >= bytes_.size()) return 0;
  std::size_t got = std::min(n, bytes_.size() - pos_);
  if (got) std::memcpy(to, bytes_.data() + pos_, got);
  pos_ += got;
  return got;
}

std::size_t MemoryFile::write(const void* from, std::size_t n) {
  // The limit applies to the file offset, not to the bytes written in total: with a limit of 10
  // and the position at 8, a write of 5 stores 2.
  std::size_t room = pos_ < writeLimit_ ? writeLimit_ - pos_ : 0;
  std::size_t put = std::min(n, room);
  if (!put) return 0;
  // After a seek past the end, resize fills the gap with zeros. Writing inside the existing data
  // overwrites it and keeps the length.
  if (pos_ + put > bytes_.size()) bytes_.resize(pos_ + put);
  std::memcpy(bytes_.data() + pos_, from, put);
  pos_ += put;
  return put;
}

bool MemoryFile::seek(std::uint64_t offset) {
  // Where size_t has 32 bits, a larger offset would be cut to a wrong position.
  if (offset > static_cast<std::uint64_t>(static_cast<std::size_t>(-1))) return false;
  pos_ = static_cast<std::size_t>(offset);
  return true;
}

bool MemoryFile::size(std::uint64_t* bytes) {
  *bytes = bytes_.size();
  return true;
}

bool FileExists(const char* path) {
  File f = File::OpenForReading(path);
  return f.isOpen();
}

bool RemoveFile(const char* path) { return path && std::remove(path) == 0; }

}  // namespace quill
