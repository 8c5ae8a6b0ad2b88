// The album's place in the running program: its environment at start-up and command 106.
#pragma once

#include <windows.h>

namespace quill {

// Gives the album code the program directory, the settings file and the dialog hooks, and
// registers command 106 (add the active photo's file to a photo album).
void InstallAlbumCommands();

}  // namespace quill
