// The window classes of the program, registered at start-up in their fixed order.
#pragma once

#include <windows.h>

namespace quill {

constexpr const char* kMainClass = "Quillora 2.0";
constexpr const char* kProgramTitle = "Quillora 2.0";

// Window procedures that later subsystems provide; until one is set, its class uses the
// default procedure.
struct ClassProcedures {
  WNDPROC main = nullptr;
  WNDPROC document = nullptr;
  WNDPROC superStatic = nullptr;
  WNDPROC popupTip = nullptr;
  WNDPROC meter = nullptr;
  WNDPROC moving = nullptr;
  WNDPROC pageView = nullptr;
  WNDPROC fullScreen = nullptr;
  WNDPROC toolsBox = nullptr;
  WNDPROC slide = nullptr;
  WNDPROC preview = nullptr;
  WNDPROC album = nullptr;
  WNDPROC albumPicture = nullptr;
  WNDPROC stitch = nullptr;
  WNDPROC templatePhoto = nullptr;
  WNDPROC templatePage = nullptr;
  WNDPROC templateText = nullptr;
  WNDPROC panel = nullptr;
  WNDPROC sampleStrip = nullptr;
};

ClassProcedures& WindowProcedures();

// Registers every class in order; false on the first failure.
bool RegisterWindowClasses(HINSTANCE instance);

// The shell colour: red 102, green 127, blue 229.
constexpr COLORREF kShellColour = RGB(102, 127, 229);

}  // namespace quill
