// Seams for the save tests: a writer that writes a real BMP file through a stream that
// fails at a chosen byte offset (as a full disk or a failing medium would), a folder of
// its own per test to watch which files a save leaves behind, and file operations whose
// renames can be made to fail.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "formats/FileIO.h"
#include "formats/FormatTable.h"
#include "formats/ImageFiles.h"

namespace quill::test {

constexpr std::uint64_t kNeverFail = ~std::uint64_t(0);

// Passes bytes on to a file until failAt bytes are written, then writes short.
class FaultyStream final : public FileStream {
 public:
  FaultyStream(FileStream& inner, std::uint64_t failAt) : inner_(inner), failAt_(failAt) {}
  std::size_t read(void* to, std::size_t n) override { return inner_.read(to, n); }
  std::size_t write(const void* from, std::size_t n) override;
  bool seek(std::uint64_t offset) override { return inner_.seek(offset); }
  std::uint64_t tell() override { return inner_.tell(); }
  bool size(std::uint64_t* bytes) override { return inner_.size(bytes); }

 private:
  FileStream& inner_;
  std::uint64_t failAt_;
};

// What the next writes of the faulty BMP writer do. Each write takes the front of the
// plan; when the plan is empty, writes succeed.
struct WriteFault {
  bool cannotCreate = false;     // the file cannot be created: nothing is written
  std::uint64_t failAt = kNeverFail;  // bytes written before the stream fails
};

// Installs the faulty writer as the BMP writer for the lifetime of the object.
class FaultyBmpWriter {
 public:
  FaultyBmpWriter();
  ~FaultyBmpWriter();
  void plan(const WriteFault& fault);
  // Called at the start of each write with the path being written.
  std::function<void(const char* path)> onWrite;
  int writes() const;
};

// A fresh empty folder under the test temporary folder, removed with what it holds.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  // path of a file in the folder (with the platform's separator)
  std::string file(const std::string& name) const;
  std::set<std::string> names() const;

 private:
  std::string path_;
};

// The real file operations, with renames that fail while failRenames is set.
class RenameFaults final : public SaveFiles {
 public:
  bool exists(const char* path) override { return DiskSaveFiles().exists(path); }
  bool rename(const char* from, const char* to) override {
    return !failRenames && DiskSaveFiles().rename(from, to);
  }
  bool remove(const char* path) override { return DiskSaveFiles().remove(path); }
  bool failRenames = false;
};

}  // namespace quill::test
