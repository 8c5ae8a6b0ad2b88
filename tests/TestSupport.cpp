/*
 * Implements the scripted doubles and the fixture that installs them as the platform.
 */
#include "TestSupport.h"

#include "shell/ProcessState.h"

namespace quill::test {

Answer ScriptedMessages::show(OwnerWindow, const std::string& text, const std::string& title,
                              MessageIcon icon, MessageButtons buttons) {
  // Recorded before answering, so unscripted boxes are seen too.
  shown.push_back({text, title, icon, buttons});
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Yes;
}

BlockHandle FailingBlocks::allocate(std::size_t bytes) {
  ++allocations;
  // Failed calls count as well; from number failAt on, all fail until failAt is reset.
  if (failAll || (failAt && allocations >= failAt)) return nullptr;
  BlockHandle b = HeapBlocks().allocate(bytes);
  if (b) ++live;
  return b;
}

void FailingBlocks::release(BlockHandle b) {
  if (b) --live;
  HeapBlocks().release(b);
}

bool ScriptedKeys::escapePressed() {
  ++polls;
  return escapeAfter && polls >= escapeAfter;
}

PlatformFixture::PlatformFixture() {
  // The platform receives the addresses of this fixture's members, so the destructor must replace
  // them.
  InstallPlatform({&blocks, &keys, &messages});
  QuietMode = false;
  BatchOpen = true;
  IgnoreButton = false;
}

PlatformFixture::~PlatformFixture() { InstallPlatform({}); }

}  // namespace quill::test
