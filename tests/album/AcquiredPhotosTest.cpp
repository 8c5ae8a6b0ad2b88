// Acquired photos: their names and numbering by date, and their filing into the open album.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>

#include "AlbumTestSupport.h"
#include "album/AcquiredPhotos.h"
#include "album/Album.h"
#include "album/AlbumEntry.h"
#include "formats/Jpeg.h"
#include "shell/ProcessState.h"

namespace quill::test {
namespace {

// Day, month counted from 0, year counted from 1900: 17 December 1999.
constexpr AcquiredDate kDec17th1999{17, 11, 99};

// A name is the month, a two-digit day, a mark and a two-digit number. The mark follows (year + 3)
// mod 5, with the year counted from 1900: 0 gives "_", 1 "#", 2 "-", 3 "^" and 4 "$". For 1999
// that is 102 mod 5 = 2, hence "Dec17-07.jpg".
TEST(AcquiredPhotoNames, NamesByDateAndNumber) {
  struct Case {
    AcquiredDate date;
    int number;
    const char* name;
  };
  const Case cases[] = {
      {kDec17th1999, 7, "Dec17-07.jpg"},
      {{1, 0, 100}, 1, "Jan01^01.jpg"},   // (100 + 3) mod 5 = 3
      {{9, 5, 97}, 42, "Jun09_42.jpg"},   // 0
      {{9, 5, 98}, 42, "Jun09#42.jpg"},   // 1
      {{9, 5, 101}, 42, "Jun09$42.jpg"},  // 4: "~" is never used
      {{9, 5, 102}, 42, "Jun09_42.jpg"},
      {{31, 2, 124}, 99, "Mar31-99.jpg"},  // 2
      // From 100 on the hundreds digit takes the mark's place: the sixth character is "1".
      {{5, 2, 101}, 123, "Mar05123.jpg"},
      {{5, 9, 101}, 999, "Oct05999.jpg"},
      {{28, 1, 99}, 100, "Feb28100.jpg"},
  };
  for (const Case& c : cases) {
    const std::string name = AcquiredPhotoFileName(c.date, c.number);
    EXPECT_EQ(name, c.name);
    // Eight characters and ".jpg": a three-digit number takes over the mark's place, so the length
    // stays the same.
    EXPECT_EQ(name.size(), 12u);
  }
  // The stamp is month times 100 plus day, with the month counted from 1: 12 * 100 + 17 = 1217.
  // The year does not enter into it.
  EXPECT_EQ(AcquiredDateStamp(kDec17th1999), 1217);
  EXPECT_EQ(AcquiredDateStamp({1, 0, 100}), 101);
}

class AcquiredPhotos : public AlbumTest {
 protected:
  // Replaces the whole USER section, so no other key set earlier survives.
  void SetNumber(int number, int stamp) {
    ini.sections["USER"] = {"CurrCamNum=" + std::to_string(number),
                            "CurrCamDate=" + std::to_string(stamp)};
  }
  // Where a photo of that name goes: the program directory in lower case.
  std::string PhotoPath(const char* name) const {
    std::string lower = dir;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the directory is lowered; the name keeps its capital month letter.
    return lower + "photos\\" + name;
  }
};

// The stored number is the next one to hand out: 57 on the same day names "Dec17-57.jpg" and
// stores 58. Another date stamp, or a number outside 1 to 999, starts again at 1 and writes the
// date as well. Number 999 is still used and stores 1000, which makes the following call start
// over.
TEST_F(AcquiredPhotos, NumberingRunsPerDay) {
  struct Case {
    const char* what;
    std::vector<std::string> user;  // section USER before
    const char* name;
    std::vector<std::string> writes;
  };
  const Case cases[] = {
      {"first ever", {}, "Dec17-01.jpg",
       {"USER/CurrCamDate=1217", "USER/CurrCamNum=2"}},
      // The number from the day before does not carry over.
      {"new day", {"CurrCamNum=57", "CurrCamDate=1216"}, "Dec17-01.jpg",
       {"USER/CurrCamDate=1217", "USER/CurrCamNum=2"}},
      {"same day", {"CurrCamNum=57", "CurrCamDate=1217"}, "Dec17-57.jpg", {"USER/CurrCamNum=58"}},
      {"past 999", {"CurrCamNum=1000", "CurrCamDate=1217"}, "Dec17-01.jpg",
       {"USER/CurrCamDate=1217", "USER/CurrCamNum=2"}},
      {"999", {"CurrCamNum=999", "CurrCamDate=1217"}, "Dec17999.jpg", {"USER/CurrCamNum=1000"}},
      {"zero", {"CurrCamNum=0", "CurrCamDate=1217"}, "Dec17-01.jpg",
       {"USER/CurrCamDate=1217", "USER/CurrCamNum=2"}},
      {"negative", {"CurrCamNum=-8", "CurrCamDate=1217"}, "Dec17-01.jpg",
       {"USER/CurrCamDate=1217", "USER/CurrCamNum=2"}},
  };
  // Mixed case on purpose, so that the lowering of the directory shows in the result.
  environment.programDirectory = "C:\\Program Files\\Quillora\\";
  Install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ini.sections["USER"] = c.user;
    // Each case compares only the writes of its own call.
    ini.writes.clear();
    ASSERT_TRUE(NextAcquiredPhotoName(kDec17th1999));
    // The directory in lower case, the name as made.
    EXPECT_EQ(std::string(CurrentFileName), std::string("c:\\program files\\quillora\\photos\\") + c.name);
    EXPECT_EQ(ini.writes, c.writes);
  }
  // Two calls in a row from an empty section: the first stores 2, and the second must read that
  // value back to arrive at "Dec17-02.jpg".
  ini.sections["USER"].clear();
  ASSERT_TRUE(NextAcquiredPhotoName(kDec17th1999));
  ASSERT_TRUE(NextAcquiredPhotoName(kDec17th1999));
  EXPECT_EQ(std::string(CurrentFileName), "c:\\program files\\quillora\\photos\\Dec17-02.jpg");
}

TEST_F(AcquiredPhotos, APathTooLongChangesNothing) {
  // The directory has 3 + 110 + 1 = 114 characters; with "photos\" (7) and the name (12) the path
  // would reach 133, and it is refused.
  environment.programDirectory = "c:\\" + std::string(110, 'q') + "\\";
  Install();
  std::strcpy(CurrentFileName, "c:\\before.jpg");
  EXPECT_FALSE(NextAcquiredPhotoName(kDec17th1999));
  EXPECT_STREQ(CurrentFileName, "c:\\before.jpg");
  // A refused name uses up no number.
  EXPECT_TRUE(ini.writes.empty());
  EXPECT_EQ(AddAcquiredPhoto(MakePatternPicture(8, 8, 1), kDec17th1999), kAcquiredNotAdded);
  EXPECT_EQ(platform.blocks.live, 0) << "the Image is consumed";
}

TEST_F(AcquiredPhotos, FiledIntoTheOpenAlbum) {
  AlbumEntrySource other;
  other.path = "c:\\old.jpg";
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(AppendAlbumEntry(MakeAlbumEntryFor(MakePatternPicture(4, 4, i), other)));
  // A grey palette whose entry i is the colour i, i, i. The picture's 8-bit pixels index it by
  // column, so it has to be converted before it can come back as RGB.
  std::vector<std::array<std::uint8_t, 3>> grey;
  for (int i = 0; i < 256; ++i) grey.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
  Image gray = MakeIndexedPicture(200, 100, 8, grey, [](int x, int) { return x; });

  EXPECT_EQ(AddAcquiredPhoto(std::move(gray), kDec17th1999), kAcquiredAdded);
  const std::string path = PhotoPath("Dec17-01.jpg");
  EXPECT_EQ(std::string(CurrentFileName), path);
  ASSERT_TRUE(std::filesystem::exists(path));
  // CurrentFileName still names the photo (with its capital, which SetCurrentFileName
  // would lose on a case-sensitive file system).
  ReadResult back = ReadJpeg(nullptr);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(ImageKindOf(back.image), ImageKind::Rgb24) << "converted to RGB before saving";

  ASSERT_EQ(AlbumEntryCount(), 5);
  const AlbumRecord r = AlbumEntryRecord(AlbumEntryAt(4));
  EXPECT_EQ(r.path, PhotoPath("Dec17-01.jpg"));
  // The depth after conversion, not the 8 bits of the picture passed in.
  EXPECT_EQ(r.bitsPerPixel, 24);
  EXPECT_EQ(r.width, 200);
  // 200 x 100 is scaled to a width of 100, which halves the height to 50.
  EXPECT_EQ(r.thumbnailHeight, 50);
  // The entry records the size of the finished file, so the photo must be on disk before its entry
  // is made.
  EXPECT_EQ(r.fileSize, static_cast<std::int32_t>(std::filesystem::file_size(path)));
  EXPECT_EQ(CurrentAlbum().scrollRow, 2) << "the last row shows";
  EXPECT_EQ(hooks.enables, (std::vector<bool>{true, false}));
  ASSERT_EQ(hooks.processing.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(hooks.processing[0].rfind("  Processing: ", 0), 0u);
  // What follows the prefix is limited to 35 characters, however long the path is.
  EXPECT_LE(hooks.processing[0].size(), std::string("  Processing: ").size() + 35);
  EXPECT_EQ(hooks.refreshes, 1);
  EXPECT_TRUE(platform.messages.shown.empty());

  // The next one is number 2; 1-bit pictures are converted too.
  Image bw = MakeIndexedPicture(16, 16, 1, {{0, 0, 0}, {255, 255, 255}},
                                [](int x, int y) { return (x ^ y) & 1; });
  EXPECT_EQ(AddAcquiredPhoto(std::move(bw), kDec17th1999), kAcquiredAdded);
  EXPECT_EQ(AlbumEntryRecord(AlbumEntryAt(5)).path, PhotoPath("Dec17-02.jpg"));
  // One more entry moves the scroll position on by one row.
  EXPECT_EQ(CurrentAlbum().scrollRow, 3);
}

// The check for a path already in the album has to come before the save. Otherwise the new photo
// would overwrite the file that the existing entry refers to.
TEST_F(AcquiredPhotos, APathTheAlbumHasIsNotSavedOver) {
  SetNumber(5, 1217);
  const std::string path = PhotoPath("Dec17-05.jpg");
  // Three bytes that are no JPEG, so that any save over them shows.
  WriteWholeFile(path, {1, 2, 3});
  AlbumEntrySource same;
  // Differs from the path about to be made only in its letter case.
  same.path = dir + "PHOTOS\\DEC17-05.JPG";
  ASSERT_TRUE(AppendAlbumEntry(MakeAlbumEntryFor(MakePatternPicture(4, 4, 0), same)));
  EXPECT_EQ(AddAcquiredPhoto(MakePatternPicture(8, 8, 1), kDec17th1999), kAcquiredNotAdded);
  EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(AlbumEntryCount(), 1);
  EXPECT_EQ(hooks.refreshes, 0);
}

TEST_F(AcquiredPhotos, AFullAlbumKeepsTheFileAndWarns) {
  AlbumEntrySource tiny;
  tiny.path = "c:\\x.jpg";
  // One picture of a single pixel serves for every entry, which keeps filling the album cheap.
  Image one = MakePatternPicture(1, 1, 0);
  for (int i = 0; i < kAlbumEntryLimit; ++i)
    ASSERT_TRUE(AppendAlbumEntry(MakeAlbumEntryFor(one, tiny)));
  // Unlike a duplicate path, a full album is noticed only after the save, so the photo stays on
  // disk without an entry.
  EXPECT_EQ(AddAcquiredPhoto(MakePatternPicture(8, 8, 1), kDec17th1999), kAcquiredAlbumFull);
  EXPECT_TRUE(std::filesystem::exists(PhotoPath("Dec17-01.jpg")));
  ASSERT_EQ(platform.messages.shown.size(), 1u);
  EXPECT_EQ(platform.messages.shown[0].text,
            "Cannot add more photos to the selected album since it reached maximum 5000 photos.");
  EXPECT_EQ(platform.messages.shown[0].title, "Warning");
  EXPECT_EQ(AlbumEntryCount(), kAlbumEntryLimit);
}

TEST_F(AcquiredPhotos, FailuresAddNothing) {
  // The photos folder is missing: the save fails.
  environment.programDirectory = dir + "gone" + static_cast<char>(std::filesystem::path::preferred_separator);
  Install();
  EXPECT_EQ(AddAcquiredPhoto(MakePatternPicture(8, 8, 1), kDec17th1999), kAcquiredNotAdded);
  EXPECT_EQ(AlbumEntryCount(), 0);
  // The picture is released on the failing path too.
  EXPECT_EQ(platform.blocks.live, 0);

  // No memory for the entry once the photo is saved.
  environment.programDirectory = dir;
  Install();
  // Made before the count is reset, so that failAt = 1 hits the first block requested by
  // AddAcquiredPhoto and not the picture's own.
  Image photo = MakePatternPicture(8, 8, 1);
  platform.blocks.allocations = 0;
  platform.blocks.failAt = 1;
  EXPECT_EQ(AddAcquiredPhoto(std::move(photo), kDec17th1999), kAcquiredNotAdded);
  platform.blocks.failAt = 0;
  EXPECT_EQ(AlbumEntryCount(), 0);
  EXPECT_EQ(hooks.refreshes, 0);
  EXPECT_EQ(platform.blocks.live, 0) << "the Image is consumed";
  // An empty Image is turned down like any other failure.
  EXPECT_EQ(AddAcquiredPhoto(Image(), kDec17th1999), kAcquiredNotAdded);
}

}  // namespace
}  // namespace quill::test
