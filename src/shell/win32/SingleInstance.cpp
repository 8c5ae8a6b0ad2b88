#include "shell/win32/SingleInstance.h"

#include "shell/win32/WindowClasses.h"

namespace quill {

bool HandToRunningInstance(const std::vector<std::string>& names) {
  HWND running = FindWindowA(kMainClass, nullptr);
  if (!running) return false;
  HWND popup = GetLastActivePopup(running);
  BringWindowToTop(running);
  ShowWindow(running, SW_RESTORE);
  if (popup && popup != running) BringWindowToTop(popup);
  for (const std::string& name : names) {
    COPYDATASTRUCT data = {};
    data.dwData = kHandOverTag;
    data.cbData = static_cast<DWORD>(name.size() + 1);
    data.lpData = const_cast<char*>(name.c_str());
    // The running instance only queues the name and answers at once; the timeout keeps
    // a hung instance from holding this one.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                        SMTO_ABORTIFHUNG, 5000, &answer);
  }
  return true;
}

}  // namespace quill
