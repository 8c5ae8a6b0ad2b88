/*
 * Puts a file name into CurrentFileName, which the installed open routes then read, and records a
 * recent file only after its route reports success.
 */
#include "shell/win32/OpenCommands.h"

#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "shell/StringTable.h"
#include "shell/win32/CommandStateMenu.h"
#include "shell/win32/ShellState.h"

namespace quill {
namespace {
constexpr int kPathTooLong = 2005;
constexpr std::size_t kShownPath = 60;
}  // namespace

void ShowPathTooLong(const std::string& path) {
  ShowWarningText(nullptr, Text(kPathTooLong) + ShortenPath(path, kShownPath));
}

void OpenByName(HWND mainWindow, const char* text) {
  if (text) {
    if (!SetCurrentFileName(text)) {
      ShowPathTooLong(text);
      return;
    }
  }
  // A null text leaves CurrentFileName as it stands, and the route opens that name.
  if (Shell().open.openByName) Shell().open.openByName();
  InvalidateRect(mainWindow, nullptr, FALSE);
}

void OpenRecent(HWND, int command) {
  const int slot = RecentFileList::slotForCommand(command);
  // A name that SetCurrentFileName refuses ends the command without a message, unlike in
  // OpenByName.
  if (!SetCurrentFileName(Shell().recent.slot(slot).c_str())) return;
  if (Shell().open.openRecent && Shell().open.openRecent()) AddRecentFile(CurrentFileName);
}

void AddRecentFile(const std::string& path) {
  ShellState& s = Shell();
  if (s.recent.add(path)) RebuildRecentMenu(s.commandState, s.recent, s.recentMenuEntries);
}

}  // namespace quill
