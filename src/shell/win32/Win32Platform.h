// The Windows implementations of the core's seams: movable global memory, the Esc key and
// left button as GetAsyncKeyState sees them, and MessageBox.
#pragma once

#include <windows.h>

#include "shell/Platform.h"

namespace quill {

// Installs the Windows seams; owner nullptr in a message box means the window set here.
void InstallWin32Platform();
void SetMessageOwner(HWND mainWindow);

inline HGLOBAL ToHGlobal(BlockHandle block) { return reinterpret_cast<HGLOBAL>(block); }
inline BlockHandle FromHGlobal(HGLOBAL block) { return reinterpret_cast<BlockHandle>(block); }

}  // namespace quill
