/*
 * Loads an archive of button faces into entry blocks, finds faces by name and makes new face
 * entries. Reading empties the archive, takes the header, then for each record checks that its
 * data fits the file, allocates a block and fills it. The archive owns the blocks until
 * FreeButtonFaces, which is also how faces kept from a read that failed midway are released.
 */
#include "album/ButtonFaces.h"

#include <algorithm>
#include <cstdint>

#include "album/AlbumContainer.h"
#include "album/AlbumEntry.h"
#include "shell/BusyCursor.h"

namespace quill {

bool ReadButtonFaces(FileStream& file, ButtonFaceArchive* archive) {
  FreeButtonFaces(archive);
  BusyCursor busy;
  AlbumContainerReader reader(file);
  if (!reader.readHeader()) return false;
  archive->albumName = reader.header().description;
  // The archive's count is signed.
  const std::int32_t declared = static_cast<std::int32_t>(reader.header().entryCount);
  // A stored count of 4294967295 reads as -1 and becomes 0, so the archive loads with no faces and
  // the call still succeeds.
  const std::int32_t count = std::clamp<std::int32_t>(declared, 0, kButtonFaceLimit);
  for (std::int32_t e = 0; e < count; ++e) {
    AlbumRecord record;
    if (!reader.readRecord(static_cast<std::uint32_t>(e), &record)) return false;
    if (!reader.blobFits(record)) return false;
    BlockHandle block = AllocateAlbumEntry(record.thumbnailSize);
    if (!block) return false;
    bool read = false;
    {
      // The scope unlocks the block before it is freed on failure or handed to the archive.
      EntryLock lock(block);
      if (lock) {
        EncodeAlbumRecord(record, lock.data());
        read = reader.readBlob(record, lock.data() + kEntryBlobOffset);
      }
    }
    if (!read) {
      FreeAlbumEntry(block);
      return false;
    }
    archive->faces.push_back({block, ButtonFaceName(record.path)});
  }
  return true;
}

bool ReadButtonFaces(const char* path, ButtonFaceArchive* archive) {
  File file = path ? File::OpenForReading(path) : File();
  if (!file) {
    FreeButtonFaces(archive);
    return false;
  }
  return ReadButtonFaces(file, archive);
}

void FreeButtonFaces(ButtonFaceArchive* archive) {
  for (ButtonFace& face : archive->faces) FreeAlbumEntry(face.block);
  archive->faces.clear();
  archive->albumName.clear();
}

// Cuts behind the last backslash or colon: "C:OK.BMP" and "C:\UI\OK.BMP" both give "OK.BMP", and a
// name ending in a separator gives an empty string.
std::string ButtonFaceName(const std::string& fileName) {
  const std::size_t cut = fileName.find_last_of("\\:");
  return cut == std::string::npos ? fileName : fileName.substr(cut + 1);
}

// The first of several equal names wins, and case matters. The pointer refers into the archive's
// faces, so changing or freeing them invalidates it.
const ButtonFace* FindButtonFace(const ButtonFaceArchive& archive, const std::string& name) {
  for (const ButtonFace& face : archive.faces)
    if (face.name == name) return &face;
  return nullptr;
}

Image DecodeButtonFace(const ButtonFace& face) { return AlbumEntryThumbnail(face.block); }

BlockHandle MakeButtonFaceEntry(const Image& face, const std::string& fileName) {
  AlbumEntrySource source;
  source.path = fileName;
  return MakeFullSizeEntry(face, source);
}

}  // namespace quill
