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
//   winprobe children CLASS        lists the child windows of the window of CLASS
//   winprobe controls TITLE        lists every control of the dialog of that title
//   winprobe items TITLE ID        lists the entries of a combo box of that dialog
//   winprobe select TITLE ID N     selects entry N of that combo box, as a user would
//   winprobe settext TITLE ID TEXT sets the text of a control of that dialog
//   winprobe click TITLE ID        clicks a button of that dialog
//   winprobe drive CLASS STEPS     sends mouse and timer messages to the window of CLASS,
//                                  one step after another (each handled before the next):
//                                  "move X Y", "drag X Y" (moving with the left button
//                                  held), "down X Y", "up X Y", "tick [N]" (timer 101),
//                                  "rdown X Y" (posted: it opens a menu), "sleep MS",
//                                  separated by ";"
//   winprobe send CLASS MSG WPARAM sends a message to the window of CLASS, prints the answer
//   winprobe repaint CLASS CHILD N repaints the child window of class CHILD of the window of
//                                  CLASS N times, each paint handled before the next, and
//                                  prints the milliseconds a paint took on average
//   winprobe printer               prints the default printer's page: printable width and
//                                  height, resolution x and y, printing offset x and y and
//                                  paper width and height, in printer pixels
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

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

struct FoundControl {
  int id;
  HWND found;
  const char* text;  // settext: given to every control of the id (a combo box's edit too)
  int set;
  const char* cls;   // when set, only controls of this class count
};

BOOL CALLBACK MatchId(HWND w, LPARAM param) {
  auto* f = reinterpret_cast<FoundControl*>(param);
  if (GetDlgCtrlID(w) != f->id) return TRUE;
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (f->cls && lstrcmpiA(cls, f->cls)) return TRUE;
  if (!f->text) {
    f->found = w;
    return FALSE;
  }
  if (SendMessageA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(f->text))) ++f->set;
  return TRUE;
}

// A control of a dialog by id, at any depth (explorer-style dialogs nest the program's
// own controls in a child dialog).
HWND ControlOf(const char* title, const char* id, const char* cls = nullptr) {
  HWND dialog = FindWindowA(nullptr, title);
  if (!dialog) return nullptr;
  FoundControl f{std::atoi(id), nullptr, nullptr, 0, cls};
  EnumChildWindows(dialog, MatchId, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

BOOL CALLBACK PrintControl(HWND w, LPARAM) {
  char cls[64] = {}, text[512] = {};
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, text, sizeof text);
  std::printf("id=%d|class=%s|visible=%d|text=%s\n", GetDlgCtrlID(w), cls, IsWindowVisible(w) ? 1 : 0,
              text);
  return TRUE;
}

int Children(const char* cls) {
  HWND parent = FindWindowA(cls, nullptr);
  if (!parent) return 1;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[64] = {}, title[512] = {};
    GetClassNameA(c, name, sizeof name);
    GetWindowTextA(c, title, sizeof title);
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    std::printf("class=%s|title=%s|x=%ld|y=%ld|w=%ld|h=%ld|visible=%d\n", name, title, r.left, r.top,
                r.right - r.left, r.bottom - r.top, IsWindowVisible(c) ? 1 : 0);
  }
  return 0;
}

// One step of a drive script; false for a step it does not know.
bool DriveStep(HWND w, const char* step) {
  char verb[16] = {};
  int x = 0, y = 0;
  const int n = std::sscanf(step, " %15s %d %d", verb, &x, &y);
  if (n < 1) return true;  // an empty step
  const LPARAM at = MAKELPARAM(x, y);
  if (!std::strcmp(verb, "move")) {
    SendMessageA(w, WM_MOUSEMOVE, 0, at);
  } else if (!std::strcmp(verb, "drag")) {
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, at);
  } else if (!std::strcmp(verb, "down")) {
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
  } else if (!std::strcmp(verb, "up")) {
    SendMessageA(w, WM_LBUTTONUP, 0, at);
  } else if (!std::strcmp(verb, "rdown")) {
    PostMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, at);
  } else if (!std::strcmp(verb, "tick")) {
    for (int i = 0; i < (n >= 2 ? x : 1); ++i) SendMessageA(w, WM_TIMER, 101, 0);
  } else if (!std::strcmp(verb, "sleep")) {
    Sleep(static_cast<DWORD>(x));
  } else {
    return false;
  }
  return true;
}

int Drive(const char* cls, const char* script) {
  HWND w = FindWindowA(cls, nullptr);
  if (!w) return 1;
  const char* p = script;
  while (*p) {
    const char* end = std::strchr(p, ';');
    const std::size_t len = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
    char step[64] = {};
    std::memcpy(step, p, len < sizeof step - 1 ? len : sizeof step - 1);
    if (!DriveStep(w, step)) {
      std::fprintf(stderr, "winprobe: unknown step '%s'\n", step);
      return 2;
    }
    p += len;
    if (*p == ';') ++p;
  }
  return 0;
}

int Send(const char* cls, const char* message, const char* wParam) {
  HWND w = FindWindowA(cls, nullptr);
  if (!w) return 1;
  const LRESULT r = SendMessageA(w, static_cast<UINT>(std::atoi(message)),
                                 static_cast<WPARAM>(std::atoi(wParam)), 0);
  std::printf("%ld\n", static_cast<long>(r));
  return 0;
}

}  // namespace

// The page the program's page layout is computed for. The common dialogs are loaded at
// run time so that the probe links with the window and drawing libraries only.
int PrinterPage() {
  using PrintDialog = BOOL(WINAPI*)(LPPRINTDLGA);
  HMODULE dialogs = LoadLibraryA("comdlg32.dll");
  auto print = dialogs ? reinterpret_cast<PrintDialog>(reinterpret_cast<void*>(GetProcAddress(dialogs, "PrintDlgA"))) : nullptr;
  if (!print) return 1;
  PRINTDLGA pd = {};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  if (!print(&pd) || !pd.hDC) return 1;
  std::printf("%d %d %d %d %d %d %d %d\n", GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES),
              GetDeviceCaps(pd.hDC, LOGPIXELSX), GetDeviceCaps(pd.hDC, LOGPIXELSY),
              GetDeviceCaps(pd.hDC, PHYSICALOFFSETX), GetDeviceCaps(pd.hDC, PHYSICALOFFSETY),
              GetDeviceCaps(pd.hDC, PHYSICALWIDTH), GetDeviceCaps(pd.hDC, PHYSICALHEIGHT));
  DeleteDC(pd.hDC);
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return 0;
}

int Repaint(const char* cls, const char* childClass, int times) {
  HWND parent = FindWindowA(cls, nullptr);
  HWND child = parent ? FindWindowExA(parent, nullptr, childClass, nullptr) : nullptr;
  if (!child || times < 1) return 1;
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (int i = 0; i < times; ++i) {
    InvalidateRect(child, nullptr, FALSE);
    UpdateWindow(child);
  }
  QueryPerformanceCounter(&end);
  std::printf("%.3f\n", 1000.0 * double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart) / times);
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 5 && !std::strcmp(argv[1], "repaint")) return Repaint(argv[2], argv[3], std::atoi(argv[4]));
  if (argc >= 2 && !std::strcmp(argv[1], "printer")) return PrinterPage();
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
  if (argc >= 3 && !std::strcmp(argv[1], "children")) return Children(argv[2]);
  if (argc >= 3 && !std::strcmp(argv[1], "controls")) {
    HWND dialog = FindWindowA(nullptr, argv[2]);
    if (!dialog) return 1;
    EnumChildWindows(dialog, PrintControl, 0);
    return 0;
  }
  if (argc >= 4 && !std::strcmp(argv[1], "items")) {
    HWND combo = ControlOf(argv[2], argv[3], "ComboBox");
    if (!combo) return 1;
    // Through the wide interface: the platform's dialogs keep their texts in it.
    const LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      wchar_t wide[512] = {};
      char text[1024] = {};
      if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < 512)
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
      WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
      std::printf("%s\n", text);
    }
    return 0;
  }
  if (argc >= 5 && !std::strcmp(argv[1], "select")) {
    HWND combo = ControlOf(argv[2], argv[3], "ComboBox");
    if (!combo) return 1;
    SendMessageA(combo, CB_SETCURSEL, std::atoi(argv[4]), 0);
    // A user's choice sends both notifications; dialogs act on one or the other.
    for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
      SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), code),
                   reinterpret_cast<LPARAM>(combo));
    return 0;
  }
  if (argc >= 5 && !std::strcmp(argv[1], "settext")) {
    HWND dialog = FindWindowA(nullptr, argv[2]);
    if (!dialog) return 1;
    FoundControl f{std::atoi(argv[3]), nullptr, argv[4], 0, nullptr};
    EnumChildWindows(dialog, MatchId, reinterpret_cast<LPARAM>(&f));
    return f.set ? 0 : 1;
  }
  if (argc >= 4 && !std::strcmp(argv[1], "click")) {
    HWND control = ControlOf(argv[2], argv[3], "Button");
    return control && PostMessageA(control, BM_CLICK, 0, 0) ? 0 : 1;
  }
  if (argc >= 4 && !std::strcmp(argv[1], "drive")) return Drive(argv[2], argv[3]);
  if (argc >= 5 && !std::strcmp(argv[1], "send")) return Send(argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: winprobe find|wait|gone|close|command|windir|screen|children|"
                       "controls|items|select|settext|click|drive|send|repaint|printer ...\n");
  return 2;
}
