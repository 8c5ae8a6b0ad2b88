// Test doubles for the platform seams: scripted message boxes, failing allocations and
// pressed keys.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "shell/Platform.h"

namespace quill::test {

struct ShownMessage {
  std::string text;
  std::string title;
  MessageIcon icon;
  MessageButtons buttons;
};

// Records every message box and answers from a queue (default: the first button).
class ScriptedMessages final : public UserMessages {
 public:
  Answer show(OwnerWindow, const std::string& text, const std::string& title, MessageIcon icon,
              MessageButtons buttons) override;
  void beep() override { ++beeps; }

  std::vector<ShownMessage> shown;
  std::deque<Answer> answers;
  int beeps = 0;
};

// Heap blocks that fail the allocation numbered failAt (1-based) and every one after it
// while failAll is set; counts the live blocks so tests can check nothing leaked.
class FailingBlocks final : public MemoryBlocks {
 public:
  BlockHandle allocate(std::size_t bytes) override;
  void* lock(BlockHandle b) override { return HeapBlocks().lock(b); }
  void unlock(BlockHandle b) override { HeapBlocks().unlock(b); }
  void release(BlockHandle b) override;
  std::size_t size(BlockHandle b) override { return HeapBlocks().size(b); }

  int allocations = 0;
  int failAt = 0;  // 0: never fail
  bool failAll = false;
  int live = 0;
};

class ScriptedKeys final : public AbortKeys {
 public:
  bool escapePressed() override;
  bool leftButtonPressed() override { return button; }
  // Esc reads as pressed from the escapeAfter-th poll on (1-based); 0 never.
  int escapeAfter = 0;
  int polls = 0;
  bool button = false;
};

// Installs the doubles for the lifetime of a test and restores the defaults after it.
class PlatformFixture {
 public:
  PlatformFixture();
  ~PlatformFixture();
  ScriptedMessages messages;
  FailingBlocks blocks;
  ScriptedKeys keys;
};

}  // namespace quill::test
