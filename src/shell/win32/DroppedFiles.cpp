/*
 * Turns one drop into a run of open commands handled strictly one after another, since
 * SendMessageA returns only once the main window has processed the command.
 */
#include "shell/win32/DroppedFiles.h"

#include <shellapi.h>

#include <string>

#include "shell/CommandIds.h"
#include "shell/ProcessState.h"
#include "shell/win32/OpenCommands.h"

namespace quill {

void HandleDroppedFiles(HWND mainWindow, HDROP drop) {
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileA(drop, i, nullptr, 0);
    std::string path(length, '\0');
    // The length reported above leaves out the terminator, hence the one extra.
    DragQueryFileA(drop, i, &path[0], length + 1);
    if (!SetCurrentFileName(path.c_str())) {
      ShowPathTooLong(path);
      continue;
    }
    SendMessageA(mainWindow, WM_COMMAND, CMD_OPEN_BY_NAME, 0);
  }
  DragFinish(drop);
}

}  // namespace quill
