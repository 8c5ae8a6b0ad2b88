// The album reader on arbitrary bytes, and the face-archive reader on the same bytes: never
// a crash, a leak, an overrun or a hang; never more entries than the caps; every entry's
// thumbnail inside its block and either refused or a sound Image; and an album that loaded
// is written and read back entry for entry.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "album/Album.h"
#include "album/AlbumEntry.h"
#include "album/AlbumEnvironment.h"
#include "album/ButtonFaces.h"
#include "album/PathBase.h"
#include "formats/FileIO.h"
#include "image/Image.h"

namespace {

using namespace quill;

struct EntryCopy {
  AlbumRecord record;
  std::vector<std::uint8_t> blob;
};

std::vector<EntryCopy> CopyAlbum() {
  std::vector<EntryCopy> out;
  for (int i = 0; i < AlbumEntryCount(); ++i) {
    BlockHandle entry = AlbumEntryAt(i);
    fuzz::Require(entry != nullptr, "entry below the count");
    fuzz::Require(AlbumEntryBlobFits(entry), "thumbnail inside its block");
    EntryLock lock(entry);
    EntryCopy copy;
    copy.record = DecodeAlbumRecord(lock.data());
    fuzz::Require(lock.size() == kEntryBlobOffset + copy.record.thumbnailSize + 10,
                  "entry block sized by its thumbnail");
    const std::uint8_t* blob = lock.data() + kEntryBlobOffset;
    copy.blob.assign(blob, blob + copy.record.thumbnailSize);
    out.push_back(std::move(copy));
  }
  fuzz::Require(AlbumEntryAt(AlbumEntryCount()) == nullptr, "no entry at the count");
  return out;
}

void CheckThumbnail(BlockHandle entry) {
  Image thumbnail = AlbumEntryThumbnail(entry);
  if (!thumbnail) return;
  ImageLock lock(thumbnail);
  fuzz::CheckImage(ReadResult::Success(std::move(thumbnail), lock.width(), lock.height(),
                                       lock.headerBytes()));
}

void CheckAlbum(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  LoadAlbumFrom(file);
  fuzz::Require(AlbumEntryCount() >= 0 && AlbumEntryCount() <= kAlbumEntryLimit, "entry cap");
  const std::vector<EntryCopy> loaded = CopyAlbum();
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    fuzz::Require(loaded[i].record.marked == (i == 0 ? 1 : 0), "only the first entry marked");
    CheckThumbnail(AlbumEntryAt(static_cast<int>(i)));
  }
  if (!loaded.empty()) {
    const AlbumRecord& first = loaded[0].record;
    const std::string referenced =
        ReferencedPath(first.path, first.pathBase, CurrentAlbumEnvironment());
    fuzz::Require(FindAlbumEntry(referenced.c_str()), "an entry finds its own path");
  }

  // The record table of a large album may not fit the fuzzing block cap; when the save
  // works, the file it wrote must give the same album back.
  MemoryFile written;
  if (!loaded.empty() && SaveAlbumTo(written)) {
    ClearAlbum();
    MemoryFile again(written.contents());
    fuzz::Require(LoadAlbumFrom(again), "a written album reads whole");
    const std::vector<EntryCopy> back = CopyAlbum();
    fuzz::Require(back.size() == loaded.size(), "entry count after the round trip");
    for (std::size_t i = 0; i < back.size(); ++i) {
      const AlbumRecord& a = loaded[i].record;
      const AlbumRecord& b = back[i].record;
      fuzz::Require(a.path == b.path && a.pathBase == b.pathBase, "path after the round trip");
      fuzz::Require(a.description == b.description && a.fileSize == b.fileSize &&
                        a.fileTime == b.fileTime && a.effectCode == b.effectCode &&
                        a.width == b.width && a.height == b.height,
                    "record after the round trip");
      fuzz::Require(loaded[i].blob == back[i].blob, "thumbnail after the round trip");
    }
  } else if (loaded.empty()) {
    fuzz::Require(!SaveAlbumTo(written) && written.contents().empty(),
                  "an empty album is not written");
  }
  ClearAlbum();
}

void CheckFaces(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  ButtonFaceArchive archive;
  ReadButtonFaces(file, &archive);
  fuzz::Require(archive.faces.size() <= static_cast<std::size_t>(kButtonFaceLimit), "face cap");
  for (const ButtonFace& face : archive.faces) {
    fuzz::Require(face.name.find_first_of("\\:") == std::string::npos, "face name");
    fuzz::Require(FindButtonFace(archive, face.name) != nullptr, "face found by its name");
    CheckThumbnail(face.block);
  }
  FreeButtonFaces(&archive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InstallFuzzPlatform();
  static const bool environment = [] {
    AlbumEnvironment e;
    e.programDirectory = "c:\\quillora\\";
    InstallAlbumEnvironment(e);
    return true;
  }();
  (void)environment;
  CheckAlbum(data, size);
  CheckFaces(data, size);
  return 0;
}
