/*
 * Records command states in a menu and carries the recent-file list over into the File menu.
 * RebuildRecentMenu relies on entriesPresent being kept between calls and on the recent entries
 * being the last items of that menu.
 */
#include "shell/win32/CommandStateMenu.h"

#include <cstdio>

namespace quill {

void MenuCommandStates::enable(int command, bool enabled) {
  EnableMenuItem(menu_, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MenuCommandStates::check(int command, bool checked) {
  CheckMenuItem(menu_, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

HMENU FileMenuOf(HMENU bar) {
  if (!bar) return nullptr;
  return GetSubMenu(bar, GetMenuItemCount(bar) > 10 ? 1 : 0);
}

void RebuildRecentMenu(HMENU bar, const RecentFileList& recent, int& entriesPresent) {
  HMENU file = FileMenuOf(bar);
  if (!file) return;
  int entry = 0;
  for (int k = 1; k < RecentFileList::kSlots; ++k) {
    // Empty slots take no menu position, so entry can lag behind k.
    if (recent.slot(k).empty()) continue;
    char text[160];
    std::snprintf(text, sizeof text, "&%d. %s", k, recent.slot(k).c_str());
    const UINT command = 113 + k;
    ++entry;
    // With 9 items, 2 of them recent entries, entry 1 sits at position 9 - 2 + 1 - 1 = 7, counted
    // from zero.
    if (entry <= entriesPresent) {
      // Entries are numbered by slot; the one at this position gets the slot's command.
      ModifyMenuA(file, GetMenuItemCount(file) - entriesPresent + entry - 1,
                  MF_BYPOSITION | MF_STRING, command, text);
    } else {
      if (entriesPresent == 0 && entry == 1) AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
      AppendMenuA(file, MF_STRING, command, text);
      ++entriesPresent;
    }
  }
}

}  // namespace quill
