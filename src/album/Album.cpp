/*
 * Keeps the process's single in-memory album and moves it to and from album files. Loading clears
 * the album, then builds one entry block per record and stores its handle in a list block; saving
 * gathers the sizes, plans the layout, and writes header, record table and thumbnails in that
 * order. Blocks are reached through scoped locks, which must end before the block they hold is
 * freed. Entries belong to the album once appended, and ClearAlbum frees them together with the
 * list.
 */
#include "album/Album.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "album/AlbumContainer.h"
#include "album/AlbumEntry.h"
#include "album/AlbumEnvironment.h"
#include "album/PathBase.h"
#include "formats/Chunked.h"
#include "shell/BusyCursor.h"
#include "shell/Helpers.h"

namespace quill {
namespace {

MemoryBlocks& Blocks() { return *CurrentPlatform().blocks; }

// The list has its full size from the start, so appending never has to enlarge or move its content
// into another block.
constexpr std::size_t kListBytes = kAlbumEntryLimit * sizeof(BlockHandle);
// An existing album file waits under the path + ".&#!" while its replacement is written;
// when a backup of an earlier, interrupted save still holds that name, the next free one
// of ".&#1" to ".&#9" serves, so such a backup is never overwritten.
constexpr const char* kBackupSuffix = ".&#!";
constexpr int kAlternateBackups = 9;

// Moves an existing file aside; false (nothing moved) when no backup name is free or the
// rename fails.
bool MoveAside(const char* path, std::string* backup) {
  for (int n = 0; n <= kAlternateBackups; ++n) {
    std::string name = std::string(path) + (n == 0 ? std::string(kBackupSuffix)
                                                   : ".&#" + std::to_string(n));
    if (FileExists(name.c_str())) continue;
    // A failed rename ends the search at once; only a name already in use leads on to the next.
    if (std::rename(path, name.c_str()) != 0) return false;
    *backup = std::move(name);
    return true;
  }
  return false;
}

// The entry list, locked for the duration of a scope.
class ListLock {
 public:
  explicit ListLock(BlockHandle list)
      : list_(list), handles_(list ? static_cast<BlockHandle*>(Blocks().lock(list)) : nullptr) {}
  // A copy would unlock the same block a second time when it is destroyed.
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;
  ~ListLock() {
    if (handles_) Blocks().unlock(list_);
  }
  explicit operator bool() const { return handles_ != nullptr; }
  BlockHandle& operator[](int i) const { return handles_[i]; }

 private:
  BlockHandle list_;
  BlockHandle* handles_;
};

// Zero-filled, so every slot starts null; no message when memory runs out.
BlockHandle AllocateList() { return Blocks().allocate(kListBytes + kBlockSpare); }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool LoadEntries(FileStream& file, AlbumState& album) {
  AlbumContainerReader reader(file);
  if (!reader.readHeader()) return false;
  album.description = reader.header().description;
  const std::uint32_t count =
      std::min<std::uint32_t>(reader.header().entryCount, kAlbumEntryLimit);
  album.list = AllocateList();
  if (!album.list) return false;
  ListLock handles(album.list);
  if (!handles) return false;
  const AlbumEnvironment& environment = CurrentAlbumEnvironment();
  std::uint32_t loaded = 0;
  for (; loaded < count; ++loaded) {
    AlbumRecord record;
    if (!reader.readRecord(loaded, &record)) break;
    // A path that would not fit once completed stays as stored, with its base, so that a
    // later save keeps it intact.
    std::string completed;
    if (CompletePath(record.path, record.pathBase, environment, &completed)) {
      record.path = std::move(completed);
      record.pathBase = kPathComplete;
    }
    record.marked = loaded == 0 ? 1 : 0;
    // Checked before allocating, so a thumbnail size the file cannot satisfy ends the load without
    // a block being requested for it.
    if (!reader.blobFits(record)) break;
    BlockHandle entry = AllocateAlbumEntry(record.thumbnailSize);
    if (!entry) break;
    bool read = false;
    {
      EntryLock lock(entry);
      if (lock) {
        EncodeAlbumRecord(record, lock.data());
        read = reader.readBlob(record, lock.data() + kEntryBlobOffset);
      }
    }
    // The entry lock has ended with the scope above, so the block can be freed. It is not in the
    // list yet, and ClearAlbum would not find it.
    if (!read) {
      FreeAlbumEntry(entry);
      break;
    }
    handles[static_cast<int>(loaded)] = entry;
  }
  // A break at index 7 of 20 leaves entries 0 to 6 listed, a count of 7 and a false result.
  album.count = static_cast<int>(loaded);
  return loaded == count;
}

bool WriteEntries(FileStream& file, const AlbumState& album) {
  const int count = album.count;
  // The record table precedes the thumbnails in the file but holds their offsets, so all sizes
  // must be known before anything is written. An entry that fails its check here stops the save
  // with no byte out.
  std::vector<std::uint32_t> sizes(static_cast<std::size_t>(count));
  {
    ListLock handles(album.list);
    if (!handles) return false;
    for (int i = 0; i < count; ++i) {
      if (!AlbumEntryBlobFits(handles[i])) return false;
      sizes[i] = AlbumEntryRecord(handles[i]).thumbnailSize;
    }
  }
  const AlbumLayout layout = PlanAlbumLayout(sizes);
  if (!layout.ok) return false;

  const std::size_t tableBytes = std::size_t(count) * kAlbumRecordBytes;
  BlockHandle table = AllocBlock(tableBytes);
  if (!table) return false;
  auto* records = static_cast<std::uint8_t*>(Blocks().lock(table));
  bool ok = records != nullptr;
  {
    ListLock handles(album.list);
    // Testing ok first keeps the loop from using records when the table could not be locked.
    for (int i = 0; ok && i < count; ++i) {
      EntryLock entry(handles[i]);
      if (!entry) {
        ok = false;
        break;
      }
      // The record goes out as it is held (its mark too), with the new offset.
      std::uint8_t* record = records + std::size_t(i) * kAlbumRecordBytes;
      std::memcpy(record, entry.data(), kAlbumRecordBytes);
      // Only the copy in the table gets the new offset; the entry in memory keeps its old one.
      Put32(record + albumrec::kThumbnailOffset, layout.blobOffsets[i]);
    }
  }

  AlbumHeader header;
  header.fileSize = layout.fileSize;
  header.entryCount = static_cast<std::uint32_t>(count);
  header.blobOffset = layout.blobAreaOffset;
  header.description = album.description;
  std::uint8_t headerBytes[kAlbumHeaderBytes];
  EncodeAlbumHeader(header, headerBytes);

  ok = ok &&
       WriteChunked(file, headerBytes, sizeof headerBytes) ==
           static_cast<std::int64_t>(sizeof headerBytes) &&
       WriteChunked(file, records, tableBytes) == static_cast<std::int64_t>(tableBytes);
  // Reached after success and failure alike, so the table block is released either way, and
  // unlocked before it is freed.
  if (records) Blocks().unlock(table);
  FreeBlock(table);
  if (!ok) return false;

  ListLock handles(album.list);
  // Thumbnails must go out in list order with the sizes gathered above, because the offsets
  // already written depend on both.
  for (int i = 0; i < count && ok; ++i) {
    EntryLock entry(handles[i]);
    ok = entry && WriteChunked(file, entry.data() + kEntryBlobOffset, sizes[i]) ==
         static_cast<std::int64_t>(sizes[i]);
  }
  return ok;
}

}  // namespace

AlbumState& CurrentAlbum() {
  static AlbumState album;
  return album;
}

int AlbumEntryCount() { return CurrentAlbum().count; }

// The handle comes back unlocked and still belongs to the album, so it is of no use after
// ClearAlbum.
BlockHandle AlbumEntryAt(int index) {
  const AlbumState& album = CurrentAlbum();
  if (index < 0 || index >= album.count || !album.list) return nullptr;
  ListLock handles(album.list);
  return handles ? handles[index] : nullptr;
}

// Leaves path, window, kind and registry index alone; LoadAlbum sets the path itself after calling
// this.
void ClearAlbum() {
  AlbumState& album = CurrentAlbum();
  if (album.list) {
    {
      ListLock handles(album.list);
      if (handles) {
        // Runs over all 5000 slots rather than the count, so FreeAlbumEntry also receives the null
        // handles of unused slots.
        for (int i = 0; i < kAlbumEntryLimit; ++i) {
          FreeAlbumEntry(handles[i]);
          handles[i] = nullptr;
        }
      }
    }
    Blocks().release(album.list);
  }
  album.list = nullptr;
  album.count = 0;
  album.description.clear();
  album.currentEntry = 0;
  album.scrollRow = 0;
}

bool LoadAlbumFrom(FileStream& file) {
  BusyCursor busy;
  ClearAlbum();
  return LoadEntries(file, CurrentAlbum());
}

bool LoadAlbum(const char* path) {
  BusyCursor busy;
  ClearAlbum();
  // Recorded before the file is opened, so the album keeps this path even when the load fails.
  CurrentAlbum().path = path ? path : "";
  File file = path ? File::OpenForReading(path) : File();
  if (!file) return false;
  return LoadEntries(file, CurrentAlbum());
}

bool SaveAlbumTo(FileStream& file) {
  const AlbumState& album = CurrentAlbum();
  if (album.count <= 0 || !album.list) return false;
  BusyCursor busy;
  return WriteEntries(file, album);
}

bool SaveAlbum(const char* path) {
  // Refusing an empty album here, before MoveAside, leaves an existing file under its own name.
  if (!path || CurrentAlbum().count <= 0) return false;
  std::string backup;
  // Without a free backup name the file is replaced directly, as it always was.
  const bool kept = FileExists(path) && MoveAside(path, &backup);
  File file = File::CreateForWriting(path);
  bool ok = file.isOpen() && SaveAlbumTo(file);
  // close stands first so that it runs even after a failed write; a failing close also makes the
  // save fail, and the backup is then put back.
  ok = file.close() && ok;
  if (ok) {
    if (kept) std::remove(backup.c_str());
    return true;
  }
  if (kept) {
    // The partial file has to go first, because on Windows rename does not replace an existing
    // file.
    std::remove(path);
    std::rename(backup.c_str(), path);
  }
  return false;
}

// Takes ownership of a non-null entry in every case: it is either listed or freed, and the caller
// must not free it after a false result.
bool AppendAlbumEntry(BlockHandle entry) {
  if (!entry) return false;
  AlbumState& album = CurrentAlbum();
  if (album.count >= kAlbumEntryLimit) {
    FreeAlbumEntry(entry);
    return false;
  }
  if (!album.list) {
    album.list = AllocateList();
    if (!album.list) {
      FreeAlbumEntry(entry);
      return false;
    }
  }
  ListLock handles(album.list);
  if (!handles) {
    FreeAlbumEntry(entry);
    return false;
  }
  // The count is below 5000 here, so the index lies inside the list block.
  handles[album.count] = entry;
  ++album.count;
  return true;
}

// Compares against each entry in turn, completing stored paths first, so a relative entry matches
// a full path. A list that cannot be locked gives false.
bool FindAlbumEntry(const char* path) {
  if (!path) return false;
  const std::string wanted = Lower(path);
  const AlbumEnvironment& environment = CurrentAlbumEnvironment();
  const AlbumState& album = CurrentAlbum();
  if (!album.list) return false;
  ListLock handles(album.list);
  for (int i = 0; handles && i < album.count; ++i) {
    const AlbumRecord record = AlbumEntryRecord(handles[i]);
    if (Lower(ReferencedPath(record.path, record.pathBase, environment)) == wanted) return true;
  }
  return false;
}

bool SaveEntriesAsAlbum(const char* path, const std::string& description,
                        const std::vector<BlockHandle>& entries) {
  AlbumState& album = CurrentAlbum();
  AlbumState aside;
  // The fresh AlbumState is empty, so these swaps both save the open album's content and leave an
  // empty album to append to.
  std::swap(aside.list, album.list);
  std::swap(aside.count, album.count);
  std::swap(aside.description, album.description);
  bool ok = entries.size() <= static_cast<std::size_t>(kAlbumEntryLimit);
  std::size_t taken = 0;
  // The increment also runs after a refusal. If the third of five entries is refused, taken ends
  // at 3 and the loop below frees the fourth and fifth. With too many entries none is offered and
  // all are freed there.
  for (; ok && taken < entries.size(); ++taken) ok = AppendAlbumEntry(entries[taken]);
  // AppendAlbumEntry freed the entry it refused; the ones never offered are freed here.
  for (std::size_t i = taken; i < entries.size(); ++i) FreeAlbumEntry(entries[i]);
  album.description = description.substr(0, kAlbumTextLimit);
  ok = ok && SaveAlbum(path);
  // Frees the appended entries while they are still the current album; after the swaps below it
  // would free the restored ones instead.
  ClearAlbum();
  std::swap(aside.list, album.list);
  std::swap(aside.count, album.count);
  std::swap(aside.description, album.description);
  return ok;
}

}  // namespace quill
