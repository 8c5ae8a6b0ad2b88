/*
 * Scripts the outcome of BMP saves and gives tests their own folders. While a FaultyBmpWriter
 * lives, the BMP codec's write entry is a free function, so the plan, the write count and the hook
 * reach it through file-level variables, which serve one FaultyBmpWriter at a time. A write runs
 * the hook, takes one fault, then sends a real BMP through a FaultyStream.
 */
#include "formats/WriteFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <random>

#include "formats/Bmp.h"

#if defined(_WIN32)
#include <direct.h>
#include <io.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quill::test {
namespace {

std::deque<WriteFault> gPlan;
int gWrites = 0;
std::function<void(const char*)>* gOnWrite = nullptr;

int WriteWithFaults(const Image& image, const char* path, const WriteOptions&, OwnerWindow) {
  ++gWrites;
  // The hook runs before the plan is read and before the file is created, so it can still queue a
  // fault for this write.
  if (gOnWrite && *gOnWrite) (*gOnWrite)(path);
  WriteFault fault;
  if (!gPlan.empty()) {
    fault = gPlan.front();
    gPlan.pop_front();
  }
  if (fault.cannotCreate) return kWriteFailed;
  File file = File::CreateForWriting(path);
  if (!file) return kWriteFailed;
  FaultyStream stream(file, fault.failAt);
  int result = WriteBmpTo(image, stream);
  // A failed close turns success into failure, but an earlier error code is kept.
  if (!file.close() && result == kWriteOk) result = kWriteFailed;
  return result;
}

#if defined(_WIN32)
constexpr char kSeparator = '\\';
int MakeFolder(const std::string& p) { return _mkdir(p.c_str()); }
int RemoveFolder(const std::string& p) { return _rmdir(p.c_str()); }
#else
constexpr char kSeparator = '/';
int MakeFolder(const std::string& p) { return mkdir(p.c_str(), 0700); }
int RemoveFolder(const std::string& p) { return rmdir(p.c_str()); }
#endif

}  // namespace

// The limit is a file position, not a running total. With failAt 100, a 20-byte write at 90 passes
// on 10 bytes and the next returns 0; after a seek back below 100, bytes pass again.
std::size_t FaultyStream::write(const void* from, std::size_t n) {
  const std::uint64_t at = inner_.tell();
  if (at >= failAt_) return 0;
  const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(n, failAt_ - at));
  return inner_.write(from, room);
}

FaultyBmpWriter::FaultyBmpWriter() {
  gPlan.clear();
  gWrites = 0;
  gOnWrite = &onWrite;
  FormatCodec codec = CodecOf(FileFormat::Bmp);
  codec.write = &WriteWithFaults;
  InstallCodec(FileFormat::Bmp, codec);
}

FaultyBmpWriter::~FaultyBmpWriter() {
  gOnWrite = nullptr;
  gPlan.clear();
  ResetCodecs();
}

void FaultyBmpWriter::plan(const WriteFault& fault) { gPlan.push_back(fault); }

int FaultyBmpWriter::writes() const { return gWrites; }

ScratchFolder::ScratchFolder() {
  // run is drawn once per process and tells processes apart; counter tells folders apart within
  // one.
  static const unsigned run = std::random_device{}();
  static int counter = 0;
  std::string base = testing::TempDir();
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += kSeparator;
  path_ = base + "quillora_save_" + std::to_string(run) + "_" + std::to_string(++counter);
  MakeFolder(path_);
}

ScratchFolder::~ScratchFolder() {
  for (const std::string& n : names()) std::remove(file(n).c_str());
  RemoveFolder(path_);
}

std::string ScratchFolder::file(const std::string& name) const { return path_ + kSeparator + name; }

std::set<std::string> ScratchFolder::names() const {
  std::set<std::string> out;
#if defined(_WIN32)
  _finddata_t data;
  intptr_t h = _findfirst((path_ + "\\*").c_str(), &data);
  if (h == -1) return out;
  do {
    std::string n = data.name;
    if (n != "." && n != "..") out.insert(n);
  } while (_findnext(h, &data) == 0);
  _findclose(h);
#else
  if (DIR* d = opendir(path_.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") out.insert(n);
    }
    closedir(d);
  }
#endif
  return out;
}

}  // namespace quill::test
