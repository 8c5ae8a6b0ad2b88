/*
 * Gives document tests a hidden main window with real document windows as its children. The
 * constructor registers three window classes, creates the main window and puts it into
 * Shell().mainWindow. The destructor undoes this in reverse: children first, then the main window,
 * the former handle and the classes. Command ids sent to the main window collect in one static
 * list, which each new world empties.
 */
#include "DocumentTestSupport.h"

#include <cstring>

#include "image/win32/DocumentWindow.h"
#include "image/win32/FullScreenView.h"
#include "shell/ProcessState.h"
#include "shell/win32/ShellState.h"

namespace quill::test {
namespace {

constexpr const char* kTestMainClass = "QuilloraTestMain";

LRESULT CALLBACK TestMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) DocumentWorld::Commands().push_back(LOWORD(wParam));
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

constexpr const char* kOwnClasses[] = {kDocumentClass, kFullScreenClass, kTestMainClass};

// RegisterClassA fails on a name already registered in this module, and the old procedure would
// then stay in use, so an existing class is removed first.
void Register(const char* name, WNDPROC proc, UINT style, int extra, HBRUSH background) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  if (GetClassInfoA(instance, name, &wc)) UnregisterClassA(name, instance);
  // GetClassInfoA has filled wc with the old class's values, which must not leak into the new one.
  wc = {};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hInstance = instance;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

}  // namespace

std::vector<int>& DocumentWorld::Commands() {
  static std::vector<int> commands;
  return commands;
}

DocumentWorld::DocumentWorld() {
  Register(kDocumentClass, DocumentWindowProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, 4,
           static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  Register(kFullScreenClass, FullScreenWindowProc, CS_HREDRAW | CS_VREDRAW, 0,
           static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  Register(kTestMainClass, TestMainProc, 0, 0, nullptr);
  Commands().clear();
  main_ = CreateWindowExA(0, kTestMainClass, "test main", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 640,
                          480, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  previousMain_ = Shell().mainWindow;
  Shell().mainWindow = main_;
}

DocumentWorld::~DocumentWorld() {
  // Whatever a test left open goes without questions.
  for (HWND c = GetWindow(main_, GW_CHILD); c; c = GetWindow(main_, GW_CHILD)) DestroyWindow(c);
  if (FullScreenWindow()) CloseFullScreen();
  DestroyWindow(main_);
  Shell().mainWindow = previousMain_;
  // Other tests register the program's classes themselves.
  for (const char* name : kOwnClasses) UnregisterClassA(name, GetModuleHandleA(nullptr));
}

HWND DocumentWorld::Open(int w, int h, const std::string& title) {
  // CreateDocument takes its title from this global, so it is set first. strcpy checks no length:
  // title must fit.
  std::strcpy(CurrentFileName, title.c_str());
  return CreateDocument(main_, FlatRgb(w, h, 10, 20, 30), w, h, 40);
}

Image FlatRgb(int w, int h, int r, int g, int b) {
  Image image = Image::Create(w, h, 24, 0);
  ImageLock lock(image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Three bytes a pixel, in the order blue, green, red: x = 2 starts at byte 6 of its row.
      std::uint8_t* p = lock.rowFromTop(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(b);
      p[1] = static_cast<std::uint8_t>(g);
      p[2] = static_cast<std::uint8_t>(r);
    }
  return image;
}

std::string WindowsTempFile(const std::string& name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  // GetTempPathA ends the folder with a backslash, so the name follows directly.
  return std::string(dir) + name;
}

}  // namespace quill::test
