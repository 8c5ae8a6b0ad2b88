/*
 * Backs the memory, key and message interfaces with global memory, the asynchronous key state and
 * message boxes. InstallWin32Platform passes on pointers to three objects that live as long as the
 * process, and has to run before code that uses those interfaces. Boxes shown without an owner
 * take the window given to SetMessageOwner.
 */
#include "shell/win32/Win32Platform.h"

namespace quill {
namespace {

// Null until SetMessageOwner runs; a box shown before that has no owner window.
HWND gMessageOwner = nullptr;

class GlobalBlocks final : public MemoryBlocks {
 public:
  BlockHandle allocate(std::size_t bytes) override {
    // Movable memory yields a handle, not an address, so a block has to be locked before use. New
    // blocks are zeroed.
    return FromHGlobal(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes));
  }
  void* lock(BlockHandle block) override { return GlobalLock(ToHGlobal(block)); }
  void unlock(BlockHandle block) override { GlobalUnlock(ToHGlobal(block)); }
  void release(BlockHandle block) override { GlobalFree(ToHGlobal(block)); }
  // GlobalSize may report more bytes than were asked for.
  std::size_t size(BlockHandle block) override { return GlobalSize(ToHGlobal(block)); }
};

// The low bit of GetAsyncKeyState reports a press since the last call, the high bit a
// key that is down now.
class AsyncKeys final : public AbortKeys {
 public:
  bool escapePressed() override { return GetAsyncKeyState(VK_ESCAPE) != 0; }
  bool leftButtonPressed() override {
    // GetAsyncKeyState reads the physical buttons, so with swapped buttons the user's main button
    // is the right one.
    int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return GetAsyncKeyState(button) != 0;
  }
};

class MessageBoxes final : public UserMessages {
 public:
  Answer show(OwnerWindow owner, const std::string& text, const std::string& title,
              MessageIcon icon, MessageButtons buttons) override {
    HWND hwnd = owner ? static_cast<HWND>(owner) : gMessageOwner;
    // Task-modal style blocks the thread's other top-level windows even when there is no owner.
    UINT style = MB_TASKMODAL;
    switch (icon) {
      case MessageIcon::Warning: style |= MB_ICONEXCLAMATION; break;
      case MessageIcon::Question: style |= MB_ICONQUESTION; break;
      case MessageIcon::Information: style |= MB_ICONINFORMATION; break;
      case MessageIcon::Error: style |= MB_ICONHAND; break;
    }
    switch (buttons) {
      case MessageButtons::Ok: style |= MB_OK; break;
      case MessageButtons::YesNo: style |= MB_YESNO; break;
      case MessageButtons::YesNoCancel: style |= MB_YESNOCANCEL; break;
    }
    switch (MessageBoxA(hwnd, text.c_str(), title.c_str(), style)) {
      case IDYES: return Answer::Yes;
      case IDNO: return Answer::No;
      case IDCANCEL: return Answer::Cancel;
      default: return Answer::Ok;
    }
  }
  void beep() override { MessageBeep(0); }
};

GlobalBlocks gBlocks;
AsyncKeys gKeys;
MessageBoxes gMessages;

}  // namespace

void InstallWin32Platform() { InstallPlatform({&gBlocks, &gKeys, &gMessages}); }

void SetMessageOwner(HWND mainWindow) { gMessageOwner = mainWindow; }

}  // namespace quill
