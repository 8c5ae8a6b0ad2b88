// The in-memory album: one album at a time, process-wide, shown by the album strip and
// filled from and written to album files.
//
// Entries are entry blocks (album/AlbumEntry.h) listed in one movable block of 5000 entry
// handles (plus the 10 spare bytes); slots beyond the count are null. Readers of the album
// take AlbumEntryCount and AlbumEntryAt, and lock an entry only while they read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/FileIO.h"
#include "shell/Platform.h"

namespace quill {

constexpr int kAlbumEntryLimit = 5000;
// Rows of the album strip on screen; the strip scrolls one entry per row.
constexpr int kAlbumVisibleRows = 3;

struct AlbumState {
  BlockHandle list = nullptr;  // kAlbumEntryLimit entry handles; null until needed
  int count = 0;               // 0 to kAlbumEntryLimit
  std::string description;     // at most 127 characters
  std::string path;            // the album file last loaded
  int currentEntry = 0;
  int scrollRow = 0;           // the entry in the strip's top cell
  int openKind = 0;            // the open album's kind (album strip state)
  int registryIndex = 0;       // its index in the kind's registry
  OwnerWindow window = nullptr;  // the album window; null while no album is open
};

// The in-memory album.
AlbumState& CurrentAlbum();

int AlbumEntryCount();
// Entry index, or null when index is not below the count.
BlockHandle AlbumEntryAt(int index);

// Replaces the in-memory album by the file's content: the description, then the records in
// order (at most 5000, the blob area still taken to lie behind every record the header
// declares), each path completed by its PathBase, the first entry marked. The first record
// or thumbnail that cannot be read (or allocated) ends the loading; the entries before it
// stay. A missing, short or foreign file gives an empty album. Returns true when every
// record was read. No messages; the wait cursor shows while it runs.
bool LoadAlbum(const char* path);
bool LoadAlbumFrom(FileStream& file);

// Writes the in-memory album to the file: header, record table (thumbnail offsets the
// running sum of the sizes before), thumbnails, in pieces with Esc and progress. The file
// is replaced only when the whole album was written: an existing file is first kept aside
// under the path + ".&#!" (or ".&#1" to ".&#9" when an earlier backup is in the way) and
// put back if the write fails or is stopped with Esc. An album
// without entries is not written (false, the file untouched). The record table comes from
// AllocBlock (its warning when memory runs out). Returns true when everything was written.
bool SaveAlbum(const char* path);
bool SaveAlbumTo(FileStream& file);

// Writes the entries as an album file with the description, without disturbing the
// in-memory album (the asset tool's sample album and "Buttons.ui"). Takes the entries over
// and frees them in every case. False when they are more than 5000, none, or the file
// cannot be written.
bool SaveEntriesAsAlbum(const char* path, const std::string& description,
                        const std::vector<BlockHandle>& entries);

// Frees every entry and the list, empties the description and resets the count, the
// current entry and the scroll row to 0.
void ClearAlbum();

// Puts the entry at the end (the list is allocated, silently, if there is none). Returns
// false and frees the entry when the album already has 5000 entries or the list cannot be
// allocated. A null entry is refused and nothing is freed.
bool AppendAlbumEntry(BlockHandle entry);

// Whether an entry refers to the path, compared in lower case (entries of path base 1 with
// ProgramDirectory in front).
bool FindAlbumEntry(const char* path);

}  // namespace quill
