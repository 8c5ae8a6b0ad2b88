// Process start-up, the message loop and the exit code.
#pragma once

#include <windows.h>

namespace quill {

// Runs the program: single-instance hand-over, class registration, settings, display
// tables, the main window and the message loop. Returns the process exit code.
int RunProgram(HINSTANCE instance, const char* commandLine);

}  // namespace quill
