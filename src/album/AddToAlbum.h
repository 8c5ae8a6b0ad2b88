// Filing a saved photo into a photo album: the dialog 1091 "Add To Album" (its logic here,
// its window in album/win32/AddToAlbumDialog) and the addition itself.
#pragma once

#include <string>
#include <vector>

#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

// Control ids of the dialog.
constexpr int kAddToAlbumDialog = 1091;
constexpr int kAddToAlbumCombo = 100;

// What the dialog lists: the display names of all photo albums in registry order, and the
// entry selected when it opens (the first; -1 when there is none).
struct AddToAlbumList {
  std::vector<std::string> names;
  int selected = -1;
};
AddToAlbumList AddToAlbumChoices();

// What the dialog ends with: the selected index for OK, -1 for Cancel or when nothing (or
// nothing in the list) is selected.
int AddToAlbumAnswer(bool ok, int selection, int count);

// AddPhotoToAlbum, after the photo has been saved to CurrentFileName: asks for the photo
// album (the hooks' chooseAlbum, which shows the dialog) and adds the photo to it. Returns
// whether an entry was added and the album written.
bool AddPhotoToAlbum(OwnerWindow owner, const Image& photo);

// The addition to photo album index once it is chosen. The in-memory album is put aside and
// given back untouched. The album file is loaded (a missing or empty file is a new album);
// with 5000 entries the warning of string 2558 is shown (owner: the caller's window); a
// path already in the album is silently skipped; otherwise the photo's entry is appended
// and the album saved. An existing file that cannot be read whole (damaged, foreign, or
// Esc pressed while it loads) is left alone: saving what was read would lose the
// rest.
bool AddPhotoToChosenAlbum(OwnerWindow owner, const Image& photo, int index);

}  // namespace quill
