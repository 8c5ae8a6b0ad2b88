// Adding a saved photo to a photo album: the dialog's list and answer, the addition, and
// the in-memory album that is borrowed and given back.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "AlbumTestSupport.h"
#include "album/AddToAlbum.h"
#include "album/Album.h"
#include "album/AlbumEntry.h"
#include "shell/ProcessState.h"

namespace quill::test {
namespace {

// Each test starts with two albums listed in the settings but no album files on disk, and with a
// saved photo as the current file. The picture supplies the pixels for the thumbnail; the file
// supplies the path and size.
class AddToAlbum : public AlbumTest {
 protected:
  AddToAlbum() {
    // The key is the album's file name, the value the name shown in the dialog.
    ini.sections["ALBUMS"] = {"album1.abm=My Photos", "album2.abm=Holidays"};
    album1 = dir + "ALBUMS\\album1.abm";
    album2 = dir + "ALBUMS\\album2.abm";
    photo = dir + "saved.jpg";
    // The content does not matter, only the length of 321 bytes, which a later test finds in the
    // entry.
    WriteWholeFile(photo, std::vector<std::uint8_t>(321, 0));
    EXPECT_TRUE(SetCurrentFileName(photo.c_str()));
    picture = MakePatternPicture(120, 60, 2);
  }

  // An album file of count tiny entries, the first with the given path.
  std::vector<std::uint8_t> AlbumOf(int count, const std::string& firstPath) {
    RawAlbum raw;
    // Paths after the first are numbered, so they differ from each other; one-pixel thumbnails
    // keep even an album of 5000 entries small.
    for (int i = 0; i < count; ++i) {
      RawRecord r;
      r.path = i == 0 ? firstPath : "c:\\other" + std::to_string(i) + ".jpg";
      AddRawEntry(&raw, r, RawThumbnail(1, 1, 1, 2, 3));
    }
    return BuildRawAlbum(raw);
  }

  // Reads the paths straight from the bytes, so the check neither relies on the album reader nor
  // disturbs the album in memory. Records of 288 bytes follow the 144-byte header, with the path 8
  // bytes in: record 1 has its path at 144 + 288 + 8 = 440.
  std::vector<std::string> PathsIn(const std::string& path) {
    std::vector<std::string> out;
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    // Too short for a header, which includes a missing or empty file if nothing is read from it.
    if (bytes.size() < 144) return out;
    for (std::uint32_t i = 0; i < Field32(bytes, 8); ++i)
      out.emplace_back(reinterpret_cast<const char*>(&bytes.at(144 + 288 * i + 8)));
    return out;
  }

  std::string album1, album2, photo;
  Image picture;
};

TEST_F(AddToAlbum, DialogListsThePhotoAlbums) {
  const AddToAlbumList list = AddToAlbumChoices();
  EXPECT_EQ(list.names, (std::vector<std::string>{"My Photos", "Holidays"}));
  EXPECT_EQ(list.selected, 0);
  ini.sections.erase("ALBUMS");
  Install();
  // Without albums there is nothing to preselect.
  EXPECT_EQ(AddToAlbumChoices().selected, -1);

  struct Case {
    bool ok;
    int selection;
    int count;
    int answer;
  };
  // A selection counts only with OK and within 0 to count - 1; everything else becomes -1.
  const Case cases[] = {
      {true, 0, 2, 0},   {true, 1, 2, 1},
      {false, 1, 2, -1},  // Cancel
      {true, -1, 2, -1},  // nothing selected
      {true, 2, 2, -1},   // not in the list
      {true, 0, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddToAlbumAnswer(c.ok, c.selection, c.count), c.answer)
        << c.ok << " " << c.selection << " " << c.count;
}

TEST_F(AddToAlbum, CancelAddsNothing) {
  // The scripted dialog answers as if cancelled.
  hooks.choice = -1;
  EXPECT_FALSE(AddPhotoToAlbum(nullptr, picture));
  EXPECT_EQ(hooks.dialogs, 1);
  // The dialog is offered the display names, not the file names.
  EXPECT_EQ(hooks.offered, (std::vector<std::string>{"My Photos", "Holidays"}));
  EXPECT_FALSE(std::filesystem::exists(album1));
  hooks.choice = 7;  // beyond the list
  EXPECT_FALSE(AddPhotoToAlbum(nullptr, picture));
  EXPECT_FALSE(std::filesystem::exists(album1));
}

TEST_F(AddToAlbum, ChosenAlbumGetsTheSavedPhoto) {
  hooks.choice = 1;
  // The album has two entries already, so the photo has to come third.
  WriteWholeFile(album2, AlbumOf(2, "c:\\first.jpg"));
  EXPECT_TRUE(AddPhotoToAlbum(nullptr, picture));
  EXPECT_EQ(PathsIn(album2),
            (std::vector<std::string>{"c:\\first.jpg", "c:\\other1.jpg", CurrentFileName}));
  EXPECT_FALSE(std::filesystem::exists(album1));

  // A missing album file is a new album.
  EXPECT_TRUE(AddPhotoToChosenAlbum(nullptr, picture, 0));
  EXPECT_EQ(PathsIn(album1), (std::vector<std::string>{CurrentFileName}));
  // Emptied first, so that the entry checked below can only come from the file.
  ClearAlbum();
  ASSERT_TRUE(LoadAlbum(album1.c_str()));
  const AlbumRecord r = AlbumEntryRecord(AlbumEntryAt(0));
  EXPECT_EQ(r.fileSize, 321);
  // 120 x 60 is scaled by 100/120, giving 100 x 50.
  EXPECT_EQ(r.thumbnailWidth, 100);
  EXPECT_EQ(r.thumbnailHeight, 50);
  EXPECT_TRUE(platform.messages.shown.empty());
}

// Every refusal must leave the album file byte for byte as it was. Only the full album tells the
// user; the other cases are silent.
TEST_F(AddToAlbum, RefusedAdditionsLeaveTheFileAlone) {
  struct Case {
    const char* what;
    // A function and not the bytes themselves, so each album is built when its case runs.
    std::function<std::vector<std::uint8_t>()> file;
    std::size_t warnings;
  };
  const Case cases[] = {
      // The same path in other letters is the same photo.
      {"already there", [&] {
         std::string upper = CurrentFileName;
         for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         return AlbumOf(2, upper);
       }, 0},
      {"5000 entries", [&] { return AlbumOf(kAlbumEntryLimit, "c:\\x.jpg"); }, 1},
      // Saving what could be read would lose the rest.
      {"damaged", [&] {
         auto b = AlbumOf(3, "c:\\x.jpg");
         // Cutting the end leaves the header and records in place but damages the data behind
         // them.
         b.resize(b.size() - 10);
         return b;
       }, 0},
      {"foreign", [] { return std::vector<std::uint8_t>(300, 'z'); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The number of warnings is compared per case.
    platform.messages.shown.clear();
    const std::vector<std::uint8_t> before = c.file();
    WriteWholeFile(album1, before);
    EXPECT_FALSE(AddPhotoToChosenAlbum(nullptr, picture, 0));
    EXPECT_EQ(ReadWholeFile(album1), before);
    ASSERT_EQ(platform.messages.shown.size(), c.warnings);
    if (c.warnings)
      EXPECT_EQ(platform.messages.shown[0].text,
                "Cannot add more photos to the selected album since it reached maximum 5000 photos.");
  }
  // An empty file (a save that never got going) takes the photo.
  WriteWholeFile(album1, {});
  EXPECT_TRUE(AddPhotoToChosenAlbum(nullptr, picture, 0));
  EXPECT_EQ(PathsIn(album1).size(), 1u);
  // Two albums are listed, so index 2 is the first beyond them.
  EXPECT_FALSE(AddPhotoToChosenAlbum(nullptr, picture, 2)) << "no such album";
  EXPECT_FALSE(AddPhotoToChosenAlbum(nullptr, Image(), 0));
}

// Adding to an album file borrows the in-memory album. Afterwards the open album must be back with
// its own blocks and all its view state, whether the addition worked or failed.
TEST_F(AddToAlbum, TheOpenAlbumIsGivenBackUntouched) {
  AlbumEntrySource source;
  source.path = "c:\\open\\one.jpg";
  ASSERT_TRUE(AppendAlbumEntry(MakeAlbumEntryFor(MakePatternPicture(3, 3, 1), source)));
  source.path = "c:\\open\\two.jpg";
  ASSERT_TRUE(AppendAlbumEntry(MakeAlbumEntryFor(MakePatternPicture(3, 3, 2), source)));
  AlbumState& album = CurrentAlbum();
  // Distinctive values, so a state that was reset instead of restored would show.
  album.description = "frames";
  album.path = "c:\\open.abm";
  album.scrollRow = 1;
  album.currentEntry = 1;
  // The handles are kept to prove that the same blocks return, not copies of them.
  const BlockHandle list = album.list;
  const BlockHandle first = AlbumEntryAt(0);
  const int live = platform.blocks.live;

  WriteWholeFile(album1, AlbumOf(3, "c:\\x.jpg"));
  EXPECT_TRUE(AddPhotoToChosenAlbum(nullptr, picture, 0));
  EXPECT_EQ(album.list, list);
  EXPECT_EQ(album.count, 2);
  EXPECT_EQ(AlbumEntryAt(0), first);
  EXPECT_EQ(album.description, "frames");
  EXPECT_EQ(album.path, "c:\\open.abm");
  EXPECT_EQ(album.scrollRow, 1);
  EXPECT_EQ(album.currentEntry, 1);
  EXPECT_EQ(platform.blocks.live, live) << "the borrowed album was not freed";
  // The three entries of the file and the new photo.
  EXPECT_EQ(PathsIn(album1).size(), 4u);

  // Out of memory while the photo's entry is made: nothing added, nothing lost.
  const std::vector<std::uint8_t> before = ReadWholeFile(album1);
  Image other = MakePatternPicture(10, 10, 5);
  // Counted after the second picture is made, since that picture holds memory of its own.
  const int withPicture = platform.blocks.live;
  // A new path is needed: the earlier one is now in the album and would be refused as a duplicate
  // before any entry is allocated.
  ASSERT_TRUE(SetCurrentFileName((dir + "another.jpg").c_str()));
  platform.blocks.allocations = 0;
  // The file holds four entries by now, three from AlbumOf and the one added above, so loading
  // takes allocations 1 to 5.
  platform.blocks.failAt = 6;  // the list, the four entries, then the new entry
  EXPECT_FALSE(AddPhotoToChosenAlbum(nullptr, other, 0));
  platform.blocks.failAt = 0;
  EXPECT_EQ(ReadWholeFile(album1), before);
  EXPECT_EQ(album.count, 2);
  EXPECT_EQ(AlbumEntryAt(0), first);
  EXPECT_EQ(platform.blocks.live, withPicture);
  EXPECT_TRUE(platform.messages.shown.empty()) << "entries fail silently";
}

}  // namespace
}  // namespace quill::test
