// winprobe: finds and drives the program's windows for the test scripts.
//   winprobe find CLASS            prints the top-level window of CLASS (exit 1 if none)
//   winprobe findtitle TITLE       the same by title; waittitle TITLE SECONDS waits for it
//   winprobe closetitle TITLE      posts WM_CLOSE to the window of that title
//   winprobe dialogtext TITLE      prints the static texts of that dialog
//   winprobe wait CLASS SECONDS    waits for it to appear
//   winprobe close CLASS           posts WM_CLOSE to it
//   winprobe command CLASS ID      posts WM_COMMAND ID to it
//   winprobe gone CLASS SECONDS    waits for it to disappear
//   winprobe windir                prints the Windows directory
//   winprobe screen                prints the screen size
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Describe(HWND w);

int Find(const char* cls) { return Describe(FindWindowA(cls, nullptr)); }

int Describe(HWND w) {
  if (!w) return 1;
  char title[256] = {}, name[256] = {};
  GetWindowTextA(w, title, sizeof title);
  GetClassNameA(w, name, sizeof name);
  RECT r;
  GetWindowRect(w, &r);
  RECT c;
  GetClientRect(w, &c);
  LONG style = GetWindowLongA(w, GWL_STYLE);
  LONG ex = GetWindowLongA(w, GWL_EXSTYLE);
  std::printf("class=%s|title=%s|x=%ld|y=%ld|w=%ld|h=%ld|cw=%ld|ch=%ld|style=%08lx|exstyle=%08lx|visible=%d|menu=%d\n",
              name, title, r.left, r.top, r.right - r.left, r.bottom - r.top, c.right, c.bottom,
              static_cast<unsigned long>(style), static_cast<unsigned long>(ex),
              IsWindowVisible(w) ? 1 : 0, GetMenu(w) ? 1 : 0);
  return 0;
}

int Wait(const char* cls, double seconds, bool appear) {
  DWORD end = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  while (GetTickCount() < end) {
    bool present = FindWindowA(cls, nullptr) != nullptr;
    if (present == appear) return 0;
    Sleep(50);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && !std::strcmp(argv[1], "find")) return Find(argv[2]);
  if (argc >= 3 && !std::strcmp(argv[1], "findtitle")) return Describe(FindWindowA(nullptr, argv[2]));
  if (argc >= 3 && !std::strcmp(argv[1], "closetitle")) {
    HWND w = FindWindowA(nullptr, argv[2]);
    return w && PostMessageA(w, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (argc >= 4 && !std::strcmp(argv[1], "waittitle")) {
    DWORD end = GetTickCount() + static_cast<DWORD>(std::atof(argv[3]) * 1000);
    while (GetTickCount() < end) {
      if (HWND w = FindWindowA(nullptr, argv[2])) return Describe(w);
      Sleep(50);
    }
    return 1;
  }
  if (argc >= 3 && !std::strcmp(argv[1], "dialogtext")) {
    // The static texts of a dialog found by title, one per line.
    HWND w = FindWindowA(nullptr, argv[2]);
    if (!w) return 1;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[64] = {}, text[1024] = {};
      GetClassNameA(c, cls, sizeof cls);
      GetWindowTextA(c, text, sizeof text);
      if (!lstrcmpiA(cls, "Static") && text[0]) std::printf("%s\n", text);
    }
    return 0;
  }
  if (argc >= 4 && !std::strcmp(argv[1], "wait")) return Wait(argv[2], std::atof(argv[3]), true);
  if (argc >= 4 && !std::strcmp(argv[1], "gone")) return Wait(argv[2], std::atof(argv[3]), false);
  if (argc >= 3 && !std::strcmp(argv[1], "close")) {
    HWND w = FindWindowA(argv[2], nullptr);
    return w && PostMessageA(w, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (argc >= 4 && !std::strcmp(argv[1], "command")) {
    HWND w = FindWindowA(argv[2], nullptr);
    return w && PostMessageA(w, WM_COMMAND, std::atoi(argv[3]), 0) ? 0 : 1;
  }
  if (argc >= 2 && !std::strcmp(argv[1], "windir")) {
    char dir[MAX_PATH];
    GetWindowsDirectoryA(dir, MAX_PATH);
    std::printf("%s\n", dir);
    return 0;
  }
  if (argc >= 2 && !std::strcmp(argv[1], "screen")) {
    std::printf("%d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return 0;
  }
  std::fprintf(stderr, "usage: winprobe find|wait|gone|close|command|windir|screen ...\n");
  return 2;
}
