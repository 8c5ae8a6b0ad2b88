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
  // The running instance only queues each name and answers at once; the timeout keeps a
  // hung instance from holding this one.
  auto send = [running](ULONG_PTR tag, const std::string& text) {
    COPYDATASTRUCT data = {};
    data.dwData = tag;
    data.cbData = static_cast<DWORD>(text.size() + 1);
    data.lpData = const_cast<char*>(text.c_str());
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                        SMTO_ABORTIFHUNG, 5000, &answer);
  };
  for (const std::string& name : names) send(kHandOverTag, name);
  if (!names.empty()) send(kHandOverEndTag, std::string());
  return true;
}

}  // namespace quill
