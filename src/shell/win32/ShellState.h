// The shell's process-wide state: one owned record, set up at start-up and torn down in
// the main window's destruction order.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "shell/DisplayTables.h"
#include "shell/RecentFiles.h"
#include "shell/Settings.h"
#include "shell/win32/IniFile.h"

namespace quill {

// What the open commands call. The file dispatch installs them; until it does, the
// commands only set CurrentFileName.
struct OpenRoutes {
  // Command 118: open CurrentFileName.
  std::function<void()> openByName;
  // Commands 114 to 117: read CurrentFileName and create its document; true on success.
  std::function<bool()> openRecent;
};

struct ShellState {
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;
  int displayDepth = 24;

  std::unique_ptr<ProfileIniStore> ini;
  std::unique_ptr<SettingsStore> settings;
  StartupSettings values;
  RecentFileList recent;
  int recentMenuEntries = 0;  // recent-file entries present in the File menu

  GammaTables gamma;
  BlockHandle ditherTables = nullptr;
  HPALETTE colourCube = nullptr;

  HMENU commandState = nullptr;
  HACCEL accelerators = nullptr;

  OpenRoutes open;
  // Names handed over by a second instance, opened one by one after the hand-over
  // returns so the second instance never waits for the opening.
  std::deque<std::string> handedOver;

  // The TWAIN message filter and whether a session is open.
  bool (*twainFilter)(MSG*) = nullptr;
  bool twainOpen = false;
};

ShellState& Shell();

}  // namespace quill
