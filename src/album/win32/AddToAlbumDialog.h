// The dialog 1091 "Add To Album", and album hooks for the Windows program that show it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "album/AlbumEnvironment.h"

namespace quill {

// Shows the dialog over owner with the names in its drop-down list (control 100), the first
// selected. Returns the selected index for OK, -1 for Cancel or when nothing is selected.
int RunAddToAlbumDialog(HWND owner, const std::vector<std::string>& names);

// Album hooks whose chooseAlbum runs the dialog. The album strip derives from it for the
// window work (enabling, the processing text, refreshing the cells).
class DialogAlbumHooks : public AlbumHooks {
 public:
  int chooseAlbum(OwnerWindow owner, const std::vector<std::string>& names) override;
};

}  // namespace quill
