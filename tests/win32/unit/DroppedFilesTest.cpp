// Dropped files reach the main window as command 118 with CurrentFileName set, in order;
// a path too long to keep is refused and the others still open.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "shell/ProcessState.h"
#include "shell/win32/DroppedFiles.h"

namespace quill {
namespace {

std::vector<std::string> gOpened;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == 118 && lParam == 0) {
    gOpened.push_back(CurrentFileName);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The block the shell hands over on a drop: DROPFILES, then the names, each ended by a
// zero, and a final zero.
HDROP MakeDrop(const std::vector<std::string>& paths) {
  std::size_t bytes = sizeof(DROPFILES) + 1;
  for (const auto& p : paths) bytes += p.size() + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = FALSE;
  char* names = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
  for (const auto& p : paths) {
    std::memcpy(names, p.c_str(), p.size() + 1);
    names += p.size() + 1;
  }
  GlobalUnlock(block);
  return static_cast<HDROP>(block);
}

TEST(DroppedFiles, EachFileOpensInOrderAndALongPathIsRefused) {
  test::PlatformFixture platform;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "DropRecorder";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowA("DropRecorder", "", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  gOpened.clear();
  std::string tooLong = "C:\\" + std::string(150, 'z') + ".bmp";
  HandleDroppedFiles(hwnd, MakeDrop({"C:\\Photos\\One.JPG", tooLong, "D:\\Two Words.bmp"}));
  EXPECT_EQ(gOpened, (std::vector<std::string>{"c:\\photos\\one.jpg", "d:\\two words.bmp"}));
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].title, "Warning");
  EXPECT_NE(platform.messages.shown[0].text.find("too long"), std::string::npos);
  DestroyWindow(hwnd);
}

}  // namespace
}  // namespace quill
