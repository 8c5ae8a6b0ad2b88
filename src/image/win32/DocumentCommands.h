// The main window's commands that act on documents: close (102), the zoom commands (200
// to 234), the full-screen view (235) and close all (404).
#pragma once

#include <windows.h>

namespace quill {

// Runs the command when it is one of these; false otherwise.
bool HandleDocumentCommand(HWND mainWindow, int command);

}  // namespace quill
