/*
 * Keeps the table of command ranges and the record of installed entries, both created on first
 * use, and runs the first range that covers a command.
 */
#include "shell/win32/MainWindowRoutes.h"

#include <vector>

namespace quill {
namespace {

struct CommandRange {
  int first, last;
  MainCommandHandler handler;
};

std::vector<CommandRange>& Commands() {
  static std::vector<CommandRange> commands;
  return commands;
}

}  // namespace

MainWindowRoutes& MainRoutes() {
  static MainWindowRoutes routes;
  return routes;
}

void RegisterMainCommands(int first, int last, MainCommandHandler handler) {
  // A later registration of the same numbers takes their place.
  Commands().insert(Commands().begin(), {first, last, std::move(handler)});
}

bool RunMainCommand(HWND mainWindow, int command, bool* photoChanged) {
  // Ranges are tried newest first. One with an empty handler is skipped, so an older registration
  // of the same numbers can still answer.
  for (const CommandRange& range : Commands()) {
    if (command < range.first || command > range.last || !range.handler) continue;
    const bool changed = range.handler(mainWindow, command);
    if (photoChanged) *photoChanged = changed;
    return true;
  }
  return false;
}

}  // namespace quill
