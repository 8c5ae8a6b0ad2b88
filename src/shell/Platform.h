// The core's seams to the platform. The core never includes windows.h: it reaches memory
// blocks, the keyboard and mouse state it polls, and message boxes through these
// interfaces. The Win32 shell installs its implementations at start-up; native builds and
// tests run on the defaults or on test doubles.
#pragma once

#include <cstddef>
#include <string>

namespace quill {

// Handle of a movable memory block (an HGLOBAL in the Windows program).
struct BlockTag;
using BlockHandle = BlockTag*;

class MemoryBlocks {
 public:
  virtual ~MemoryBlocks() = default;
  // A zero-filled block of exactly bytes bytes, or nullptr when memory runs out.
  virtual BlockHandle allocate(std::size_t bytes) = 0;
  virtual void* lock(BlockHandle block) = 0;
  virtual void unlock(BlockHandle block) = 0;
  virtual void release(BlockHandle block) = 0;
  // The allocated size of the block.
  virtual std::size_t size(BlockHandle block) = 0;
};

// Raw input state sampled by PollAbort.
class AbortKeys {
 public:
  virtual ~AbortKeys() = default;
  // True while Esc is down or has been pressed since the last call.
  virtual bool escapePressed() = 0;
  // True while the left mouse button is down or has been pressed since the last call.
  virtual bool leftButtonPressed() = 0;
};

// Opaque owner window of a message box (an HWND in the Windows program); nullptr means
// the main window.
using OwnerWindow = void*;

enum class MessageIcon { Warning, Question, Information, Error };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// Modal message boxes. Tests substitute a scripted implementation that records the texts
// and gives prepared answers.
class UserMessages {
 public:
  virtual ~UserMessages() = default;
  virtual Answer show(OwnerWindow owner, const std::string& text, const std::string& title,
                      MessageIcon icon, MessageButtons buttons) = 0;
  virtual void beep() {}
};

struct Platform {
  MemoryBlocks* blocks = nullptr;
  AbortKeys* keys = nullptr;
  UserMessages* messages = nullptr;
};

// The platform in use; its members are never null (defaults fill the gaps).
Platform& CurrentPlatform();
// Installs implementations; null members keep the built-in defaults (heap blocks, no
// keys pressed, messages answered with their default button and written to stderr).
void InstallPlatform(const Platform& platform);

// Heap-based blocks, the default outside Windows.
MemoryBlocks& HeapBlocks();

}  // namespace quill
