// The program with a recording page view and recording routes, for the process-level tests
// of the main window. Environment:
//   QMW_LOG=FILE        one line per message the page view gets and per route called
//   QMW_MANUAL_TIMER=1  timer 101 is stopped: the test sends the ticks itself
//   QMW_PHOTO=1         the page reports a photo, so the touch-up screens can be entered
// A hidden window of class "QMWState" answers kStateQuery with a field of the main
// window's state, so a test can read copies, screen, margin and the like.
//   quillora-mainwindow-harness --dump-faces DIR   writes every face of Buttons.ui as a
//                                                  BMP into DIR and ends
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "album/ButtonFaces.h"
#include "formats/Bmp.h"
#include "shell/win32/MainWindow.h"
#include "shell/win32/MainWindowRoutes.h"
#include "shell/win32/ShellState.h"
#include "shell/win32/Startup.h"
#include "shell/win32/Win32Platform.h"
#include "shell/win32/WindowClasses.h"

namespace {

constexpr UINT kStateQuery = WM_APP + 50;
int gFakePhoto = 0;

void Log(const std::string& line) {
  const char* path = std::getenv("QMW_LOG");
  if (!path) return;
  if (FILE* f = std::fopen(path, "ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

bool Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::strcmp(v, "0") != 0;
}

LRESULT StateField(WPARAM field) {
  const quill::MainWindowState* s = quill::MainWindowStateOf(quill::Shell().mainWindow);
  if (!s) return -1;
  switch (field) {
    case 0: return s->copies;
    case 1: return static_cast<int>(s->screen);
    case 2: return s->hover;
    case 3: return s->margin;
    case 4: return s->marginThumb;
    case 5: return s->tipsOn ? 1 : 0;
    case 6: return s->layout.kind;
    case 7: return s->layout.labelIndex;
    case 8: return s->pressed ? 1 : 0;
    case 9: return s->stripPage;
    case 10: return s->captured ? 1 : 0;
    case 11: {
      const auto& count = quill::MainRoutes().page.labelFamilyCount;
      return count ? count() : 1;
    }
    default: return -1;
  }
}

LRESULT CALLBACK RecordingPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE && Env("QMW_MANUAL_TIMER")) KillTimer(GetParent(hwnd), quill::kMainTimer);
  if (message == WM_COMMAND)
    Log("page command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(lParam));
  else if (message >= WM_USER && message < WM_APP)
    Log("page " + std::to_string(message) + " " + std::to_string(static_cast<long>(wParam)));
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK StateWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kStateQuery) return StateField(wParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void CreateStateWindow(HINSTANCE instance) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = StateWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "QMWState";
  RegisterClassA(&wc);
  CreateWindowExA(0, "QMWState", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
}

void InstallRecordingRoutes() {
  quill::MainWindowRoutes& r = quill::MainRoutes();
  r.playSound = [](const char* file) {
    Log(std::string("sound ") + file);
  };
  r.help.help = [](HWND, int index) { Log("help " + std::to_string(index)); };
  r.help.about = [](HWND) {
    Log("about");
    return false;
  };
  r.page.getPhotos = [](HWND) { Log("get photos"); };
  r.page.print = [](HWND) { Log("print page"); };
  if (Env("QMW_PHOTO")) {
    r.page.isEmpty = [] { return false; };
    r.page.touchUpPhoto = [] { return reinterpret_cast<quill::BlockHandle>(&gFakePhoto); };
  }
  r.touchUp.open = [](HWND, quill::ScreenState screen, quill::BlockHandle) {
    Log("open touch-up " + std::to_string(static_cast<int>(screen)));
  };
  r.touchUp.accept = [](HWND) { Log("accept touch-up"); };
  r.touchUp.cancel = [](HWND) { Log("cancel touch-up"); };
  r.touchUp.saveAs = [](HWND) { Log("save touch-up"); };
}

// The recording page view in place of whatever the program registered for "viewwnd".
void RegisterRecordingPageView(HINSTANCE instance) {
  WNDCLASSA wc = {};
  if (GetClassInfoA(instance, "viewwnd", &wc)) UnregisterClassA("viewwnd", instance);
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = RecordingPageProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  wc.hbrBackground = CreateSolidBrush(quill::kShellColour);
  wc.lpszClassName = "viewwnd";
  RegisterClassA(&wc);
}

// The main window's own procedure, after the harness put its page view and routes in
// place of those the program's start-up installed.
LRESULT CALLBACK HarnessMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    RegisterRecordingPageView(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE)));
    InstallRecordingRoutes();
  }
  return quill::MainWindowProc(hwnd, message, wParam, lParam);
}

// Every face of the archive as a BMP file, for the tests' pixel comparisons.
int DumpFaces(const char* dir) {
  char path[MAX_PATH] = {};
  if (!SearchPathA(nullptr, "Buttons.ui", nullptr, MAX_PATH, path, nullptr)) return 1;
  quill::ButtonFaceArchive faces;
  if (!quill::ReadButtonFaces(path, &faces)) return 1;
  int failures = 0;
  for (const quill::ButtonFace& face : faces.faces) {
    quill::Image image = quill::DecodeButtonFace(face);
    const std::string out = std::string(dir) + "\\" + face.name;
    if (!image || quill::WriteBmp(image, out.c_str()) != quill::kWriteOk) ++failures;
  }
  quill::FreeButtonFaces(&faces);
  return failures ? 1 : 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const char* dump = std::strstr(commandLine, "--dump-faces ");
  if (dump) {
    quill::InstallWin32Platform();
    return DumpFaces(dump + std::strlen("--dump-faces "));
  }
  quill::WindowProcedures().main = HarnessMainProc;
  quill::WindowProcedures().pageView = RecordingPageProc;
  CreateStateWindow(instance);
  return quill::RunProgram(instance, commandLine);
}
