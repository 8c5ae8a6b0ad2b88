// The command-state record held in the never-shown menu 841, and its recent-file entries.
#pragma once

#include <windows.h>

#include "shell/CommandStates.h"
#include "shell/RecentFiles.h"

namespace quill {

class MenuCommandStates final : public CommandStates {
 public:
  explicit MenuCommandStates(HMENU menu) : menu_(menu) {}
  void enable(int command, bool enabled) override;
  void check(int command, bool checked) override;

 private:
  HMENU menu_;
};

// The File menu: the first menu of the bar, the second when the bar has more than ten.
HMENU FileMenuOf(HMENU bar);

// Puts slots 1 to 4 into the File menu as commands 114 to 117 ("&k. path"): a separator
// before the first entry ever added, new entries appended, present ones changed in place.
// entriesPresent is updated.
void RebuildRecentMenu(HMENU bar, const RecentFileList& recent, int& entriesPresent);

}  // namespace quill
