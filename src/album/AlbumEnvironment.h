// What the album code needs from the program around it: the program directory, the
// settings file, the two path-completion settings, and the few things it asks of the
// windows (the dialog, enabling, the album strip; the wait cursor goes through
// shell/BusyCursor.h like everywhere else). The shell installs one environment at
// start-up; tests install their own. Until then the defaults apply: an empty program
// directory, no settings file (the registry is empty, settings read as their defaults and
// writes fail) and hooks that do nothing.
#pragma once

#include <string>
#include <vector>

#include "shell/Platform.h"

namespace quill {

class IniStore;

// The windows' side of the album code. Every method has a do-nothing default.
class AlbumHooks {
 public:
  virtual ~AlbumHooks() = default;
  // The dialog 1091 "Add To Album" for the given display names of the photo albums, with
  // the first selected: the chosen index, or -1 for Cancel (or no selection).
  virtual int chooseAlbum(OwnerWindow owner, const std::vector<std::string>& names) { return -1; }
  // Enables (or disables again) the main window and the album window around an acquired
  // photo; the acquisition keeps both disabled.
  virtual void enableWindows(bool enable) {}
  // The text of control 103 of the album window, if it has one.
  virtual void showProcessing(const std::string& text) {}
  // The in-memory album gained an entry: refresh the strip and update the album window.
  virtual void entriesChanged() {}
};

// Drive letter offset of path base 2: "a" + 3 is drive "d".
constexpr int kDefaultDriveOffset = 3;

struct AlbumEnvironment {
  // ProgramDirectory: the program file's directory with its final backslash.
  std::string programDirectory;
  // QUILLORA.INI: the album-list sections, "ALBUMCUR" and the "USER" settings of acquired
  // photos. Not owned; null means no settings file.
  IniStore* ini = nullptr;
  // Path base 2: the drive letter becomes "a" + driveOffset (0 to 25; other values read
  // as the default).
  int driveOffset = kDefaultDriveOffset;
  // Path base 3: the content folder; empty means programDirectory.
  std::string contentFolder;
  // Not owned; null means the do-nothing hooks.
  AlbumHooks* hooks = nullptr;
};

// Installs the environment (copied; ini and hooks must outlive their use).
void InstallAlbumEnvironment(const AlbumEnvironment& environment);
const AlbumEnvironment& CurrentAlbumEnvironment();
// Never null.
AlbumHooks& CurrentAlbumHooks();

}  // namespace quill
