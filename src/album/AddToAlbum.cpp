/*
 * Adds one saved photo to an album file the user picks, while another album may be open. Loading
 * and saving both work on the single in-memory album, so its content is moved out first, the
 * chosen file is loaded, extended and saved in its place, and that content is freed before the
 * first one returns. The photo's path is read from CurrentFileName, which must still hold it at
 * that point.
 */
#include "album/AddToAlbum.h"

#include <utility>

#include "album/Album.h"
#include "album/AlbumEntry.h"
#include "album/AlbumEnvironment.h"
#include "album/AlbumRegistry.h"
#include "formats/FileIO.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"

namespace quill {
namespace {

constexpr int kAlbumFullText = 2558;

// Whether the file is there and holds something: an album that is neither missing nor
// empty.
bool FileHasContent(const char* path) {
  File file = File::OpenForReading(path);
  std::uint64_t bytes = 0;
  return file && file.size(&bytes) && bytes > 0;
}

// The in-memory album's content, moved out and back.
struct SetAside {
  BlockHandle list = nullptr;
  int count = 0;
  std::string description;
  std::string path;
  int currentEntry = 0;
  int scrollRow = 0;
};

// Nulling the list matters: LoadAlbum begins with ClearAlbum, which would otherwise free the
// entries now held by the SetAside. The window, kind and registry index stay where they are.
SetAside TakeAlbum() {
  AlbumState& album = CurrentAlbum();
  SetAside aside{album.list,        album.count,        std::move(album.description),
                 std::move(album.path), album.currentEntry, album.scrollRow};
  album.list = nullptr;
  album.count = 0;
  album.description.clear();
  album.path.clear();
  album.currentEntry = 0;
  album.scrollRow = 0;
  return aside;
}

// Overwrites the current list handle without freeing it, so ClearAlbum has to run first.
void GiveBack(SetAside&& aside) {
  AlbumState& album = CurrentAlbum();
  album.list = aside.list;
  album.count = aside.count;
  album.description = std::move(aside.description);
  album.path = std::move(aside.path);
  album.currentEntry = aside.currentEntry;
  album.scrollRow = aside.scrollRow;
}

bool AddToLoadedAlbum(OwnerWindow owner, const Image& photo, const std::string& path) {
  const bool whole = LoadAlbum(path.c_str());
  if (!whole && FileHasContent(path.c_str())) return false;
  if (AlbumEntryCount() >= kAlbumEntryLimit) {
    ShowWarning(owner, kAlbumFullText);
    return false;
  }
  // A path already listed ends the work before SaveAlbum, so the album file is not rewritten.
  if (FindAlbumEntry(CurrentFileName)) return false;
  BlockHandle entry = MakeAlbumEntry(photo);
  if (!entry || !AppendAlbumEntry(entry)) return false;
  return SaveAlbum(path.c_str());
}

}  // namespace

AddToAlbumList AddToAlbumChoices() {
  AddToAlbumList list;
  const int count = AlbumCount(kPhotoAlbum);
  for (int i = 0; i < count; ++i) {
    std::string name;
    AlbumDisplayName(kPhotoAlbum, i, &name);
    list.names.push_back(std::move(name));
  }
  list.selected = list.names.empty() ? -1 : 0;
  return list;
}

int AddToAlbumAnswer(bool ok, int selection, int count) {
  if (!ok || selection < 0 || selection >= count) return -1;
  return selection;
}

bool AddPhotoToAlbum(OwnerWindow owner, const Image& photo) {
  const AddToAlbumList list = AddToAlbumChoices();
  const int chosen = CurrentAlbumHooks().chooseAlbum(owner, list.names);
  const int index = AddToAlbumAnswer(chosen >= 0, chosen, static_cast<int>(list.names.size()));
  if (index < 0) return false;
  return AddPhotoToChosenAlbum(owner, photo, index);
}

bool AddPhotoToChosenAlbum(OwnerWindow owner, const Image& photo, int index) {
  std::string path;
  if (!photo || !AlbumPath(kPhotoAlbum, index, &path)) return false;
  SetAside aside = TakeAlbum();
  const bool added = AddToLoadedAlbum(owner, photo, path);
  // Needed after success and failure alike, since a partly loaded album also holds entries.
  ClearAlbum();
  GiveBack(std::move(aside));
  return added;
}

}  // namespace quill
