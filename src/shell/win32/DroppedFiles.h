#pragma once

#include <windows.h>
#include <shellapi.h>

namespace quill {

// Opens each dropped file in order: its path (lower case) into CurrentFileName, then
// command 118 without text to the main window. A path too long to keep is refused with
// a message; the drop is finished in every case.
void HandleDroppedFiles(HWND mainWindow, HDROP drop);

}  // namespace quill
