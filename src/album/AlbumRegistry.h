// The album registry (`AlbumRegistry`): the lists of albums of the four kinds, read once per
// run from the sections "ALBUMS", "CRPALBUM", "EDALBUM" and "FRMALBUM" of QUILLORA.INI,
// and the current album of each kind in section "ALBUMCUR".
//
// Each line of a kind's section reads album<n>.abm=<display name>: the text before "=" is
// the album's file, in the folder named like the section under ProgramDirectory; the text
// after it is the name shown to the user. A kind keeps at most 100 albums and a line at most
// 63 characters. The program never writes the album lists (an installer does); the current
// album is the only album value it writes.
#pragma once

#include <string>

namespace quill {

enum AlbumKind : int {
  kPhotoAlbum = 1,
  kCropAlbum = 2,
  kEditAlbum = 3,
  kFrameAlbum = 4,
};

constexpr int kAlbumKinds = 4;
constexpr int kRegistryAlbumLimit = 100;
constexpr std::size_t kRegistryLineLimit = 63;
// The buffer the Windows shell reads a whole section into.
constexpr std::size_t kRegistrySectionBytes = 30000;
constexpr const char* kCurrentAlbumSection = "ALBUMCUR";

// The registry slot of a kind: 0 to 3; any kind other than 1 to 4 is a photo album.
int AlbumSlot(int kind);
// The kind's section and folder name: "ALBUMS", "CRPALBUM", "EDALBUM" or "FRMALBUM".
const char* AlbumSectionName(int kind);

// Each of these loads the registry first if it is not loaded yet.
int AlbumCount(int kind);
// The text before "=" of the index-th line; false with an empty name when the index is not
// below the count.
bool AlbumFileName(int kind, int index, std::string* name);
// The text after "=" (empty when the line has none); false when the index is not below the
// count.
bool AlbumDisplayName(int kind, int index, std::string* name);
// ProgramDirectory + the kind's folder + "\" + the file name. False (and an empty path) when
// the index is not below the count or the path would be longer than 127 characters.
bool AlbumPath(int kind, int index, std::string* path);

// The kind's current album index from "ALBUMCUR" (default 0; a negative value reads as 0).
int CurrentAlbumIndex(int kind);
bool SetCurrentAlbumIndex(int kind, int index);

// Forgets the loaded lists, so that the next call reads the settings file again (tests,
// and a shell that installs another settings file).
void ResetAlbumRegistry();

}  // namespace quill
