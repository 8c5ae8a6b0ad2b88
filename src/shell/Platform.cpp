/*
 * Supplies default memory blocks, input state and messages, and keeps the one Platform record that
 * CurrentPlatform hands out. InstallPlatform changes the pointers inside that record, so a
 * reference obtained earlier sees the new implementations. The record does not own them: an
 * installed object must outlive its use.
 */
#include "shell/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace quill {
namespace {

// A block is a size word followed by the bytes, so that size() answers as the Windows
// memory manager does.
class HeapBlockStore final : public MemoryBlocks {
 public:
  BlockHandle allocate(std::size_t bytes) override {
    // Without this check a huge request would wrap around in the addition below and yield a block
    // smaller than asked for.
    if (bytes > static_cast<std::size_t>(-1) - kPrefix) return nullptr;
    void* p = std::calloc(1, kPrefix + bytes);
    if (!p) return nullptr;
    std::memcpy(p, &bytes, sizeof bytes);
    return static_cast<BlockHandle>(p);
  }
  void* lock(BlockHandle block) override {
    // Callers get the address past the prefix; release needs the handle itself, because that is
    // what calloc returned.
    return block ? reinterpret_cast<unsigned char*>(block) + kPrefix : nullptr;
  }
  void unlock(BlockHandle) override {}
  void release(BlockHandle block) override { std::free(block); }
  std::size_t size(BlockHandle block) override {
    if (!block) return 0;
    std::size_t bytes;
    std::memcpy(&bytes, block, sizeof bytes);
    return bytes;
  }

 private:
  static constexpr std::size_t kPrefix = 16;  // keeps the payload 16-byte aligned
};

class NoKeys final : public AbortKeys {
 public:
  bool escapePressed() override { return false; }
  bool leftButtonPressed() override { return false; }
};

class ConsoleMessages final : public UserMessages {
 public:
  Answer show(OwnerWindow, const std::string& text, const std::string& title, MessageIcon,
              MessageButtons buttons) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    // Nothing waits for input here: both question forms are answered Yes at once.
    return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Yes;
  }
};

HeapBlockStore gHeapBlocks;
NoKeys gNoKeys;
ConsoleMessages gConsoleMessages;
Platform gPlatform{&gHeapBlocks, &gNoKeys, &gConsoleMessages};

}  // namespace

MemoryBlocks& HeapBlocks() { return gHeapBlocks; }

Platform& CurrentPlatform() { return gPlatform; }

void InstallPlatform(const Platform& platform) {
  // A null member puts the default back, even when another implementation was installed before.
  gPlatform.blocks = platform.blocks ? platform.blocks : &gHeapBlocks;
  gPlatform.keys = platform.keys ? platform.keys : &gNoKeys;
  gPlatform.messages = platform.messages ? platform.messages : &gConsoleMessages;
}

}  // namespace quill
