#include "image/win32/DocumentCommands.h"

#include "image/ViewGeometry.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/FullScreenView.h"
#include "shell/CommandIds.h"

namespace quill {

bool HandleDocumentCommand(HWND, int command) {
  // While the full-screen view is open, Enter and Esc belong to it.
  if (FullScreenCommand(command)) return true;
  if (command == CMD_CLOSE) {
    if (HWND active = ActiveDocument()) SendMessageA(active, WM_CLOSE, 0, 0);
  } else if (command >= kZoomCommandFirst && command <= kZoomCommandLast) {
    ZoomCommand(command);
  } else if (command == CMD_CLOSE_ALL) {
    CloseAllWithoutSaving();
  } else {
    return false;
  }
  ShowDocumentStatus();
  return true;
}

}  // namespace quill
