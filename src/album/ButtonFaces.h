// The button-face archive "Buttons.ui": an album container whose entries are the face
// pictures of the hot spots, each named by its record's file name ("get1.bmp").
//
// Reading keeps the archive's own rules, not the album's: at most 1000 entries (a larger
// or negative count reads as 1000 or 0), paths are not completed, and the first entry that
// cannot be read (record, allocation or data block) ends the reading; the faces before it
// stay. Each face is one entry block (album/AlbumEntry.h: the record, then the data block;
// 288 + size + 10 bytes), decoded into an Image each time it is drawn:
//
//   ButtonFaceArchive faces;
//   const bool whole = ReadButtonFaces(file, &faces);   // file: a FileStream on Buttons.ui
//   if (const ButtonFace* f = FindButtonFace(faces, "get1.bmp")) {
//     Image picture = DecodeButtonFace(*f);            // empty when it cannot be decoded
//     ... draw, then let picture go
//   }
//   FreeButtonFaces(&faces);
//
// Writing, at build time: make one entry per picture with MakeButtonFaceEntry and hand them
// to SaveEntriesAsAlbum (album/Album.h), which writes the container through the album writer.
#pragma once

#include <string>
#include <vector>

#include "formats/FileIO.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

constexpr int kButtonFaceLimit = 1000;

struct ButtonFace {
  BlockHandle block = nullptr;  // entry block: record, then the picture's data block
  std::string name;             // the record's file name after its last "\" or ":"
};

struct ButtonFaceArchive {
  std::vector<ButtonFace> faces;  // in archive order; one name per entry read
  std::string albumName;          // the header's description (kept, not used)
};

// Reads the archive from the start of the stream into archive (emptied first). Returns true
// when every entry the header declares (up to 1000) was read; false for a short or foreign
// header (no faces) or after the first entry that could not be read (the faces before it
// are kept). Block allocations fail silently.
bool ReadButtonFaces(FileStream& file, ButtonFaceArchive* archive);
// The same for a file by path; false when it cannot be opened.
bool ReadButtonFaces(const char* path, ButtonFaceArchive* archive);
void FreeButtonFaces(ButtonFaceArchive* archive);

// The face name of a record's file name: the text after its last backslash or colon.
std::string ButtonFaceName(const std::string& fileName);

// The first face of exactly that name (case-sensitive), or null.
const ButtonFace* FindButtonFace(const ButtonFaceArchive& archive, const std::string& name);

// The face's picture as a new Image; empty when its data block disagrees with its header or
// does not lie inside its block, or memory runs out.
Image DecodeButtonFace(const ButtonFace& face);

// An archive entry for one face picture (any depth the program makes; stored as 24 bits at
// its own size) under the file name (e.g. "get1.bmp", at most 127 characters). Null when the
// Image is empty or unsound or memory runs out.
BlockHandle MakeButtonFaceEntry(const Image& face, const std::string& fileName);

}  // namespace quill
