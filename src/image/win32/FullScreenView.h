// The full-screen view of the active document (command 235): the main window hides and a
// maximised black "TovanelScreen" popup shows the photo centred, zoomed by clicks.
#pragma once

#include <windows.h>

namespace quill {

constexpr const char* kFullScreenClass = "TovanelScreen";

LRESULT CALLBACK FullScreenWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the view; nothing without an active document or while it is already open.
void OpenFullScreen();
// Closes the view and shows the main window again.
void CloseFullScreen();
HWND FullScreenWindow();
// The view's zoom offset d, added to the document's zoom.
int FullScreenZoomOffset();

// Command 235 opens the view, or closes it while it is open. While it is open, the
// accelerators of Enter and Esc (which reach the main window as commands) act on it:
// Enter resets the zoom offset, Esc closes the view. True when the command was the view's.
bool FullScreenCommand(int command);

}  // namespace quill
