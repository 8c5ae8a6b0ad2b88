// The album registry: the four sections, their caps, the name parts, the paths, and the
// current album of each kind.
#include <gtest/gtest.h>

#include "AlbumTestSupport.h"
#include "album/AlbumRegistry.h"

namespace quill::test {
namespace {

using AlbumRegistry = AlbumTest;

// Checks the mapping from kind to section, together with the rule that a kind outside the four is
// treated as a photo album instead of being refused.
TEST_F(AlbumRegistry, EachKindReadsItsOwnSection) {
  ini.sections["ALBUMS"] = {"album1.abm=My Photos", "album2.abm=Holidays"};
  ini.sections["CRPALBUM"] = {"crop1.abm=Shapes"};
  ini.sections["FRMALBUM"] = {"frame1.abm=Wood", "frame2.abm=Gold", "frame3.abm=Hearts"};
  struct Case {
    int kind;
    int count;
    const char* section;
    const char* firstFile;
    const char* firstName;
  };
  const Case cases[] = {
      {kPhotoAlbum, 2, "ALBUMS", "album1.abm", "My Photos"},
      {kCropAlbum, 1, "CRPALBUM", "crop1.abm", "Shapes"},
      {kEditAlbum, 0, "EDALBUM", "", ""},
      {kFrameAlbum, 3, "FRMALBUM", "frame1.abm", "Wood"},
      // Any other kind is a photo album.
      {0, 2, "ALBUMS", "album1.abm", "My Photos"},
      {5, 2, "ALBUMS", "album1.abm", "My Photos"},
      {-1, 2, "ALBUMS", "album1.abm", "My Photos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(AlbumCount(c.kind), c.count);
    EXPECT_STREQ(AlbumSectionName(c.kind), c.section);
    // Filled beforehand, because a failed lookup must empty the string and not leave the old text
    // in it.
    std::string file = "junk", name = "junk";
    EXPECT_EQ(AlbumFileName(c.kind, 0, &file), c.count > 0);
    EXPECT_EQ(AlbumDisplayName(c.kind, 0, &name), c.count > 0);
    EXPECT_EQ(file, c.firstFile);
    EXPECT_EQ(name, c.firstName);
  }
  std::string name;
  EXPECT_TRUE(AlbumDisplayName(kFrameAlbum, 2, &name));
  EXPECT_EQ(name, "Hearts");
  // With three albums the last valid index is 2. An index past the end and a negative one are both
  // refused.
  EXPECT_FALSE(AlbumDisplayName(kFrameAlbum, 3, &name));
  EXPECT_EQ(name, "");
  EXPECT_FALSE(AlbumFileName(kFrameAlbum, -1, &name));
  EXPECT_EQ(AlbumSlot(kFrameAlbum), 3);
  EXPECT_EQ(AlbumSlot(9), 0);
}

// The first query reads the four sections together, and later queries answer from memory. That is
// why two kinds are asked for here but four reads are counted.
TEST_F(AlbumRegistry, ReadOncePerRun) {
  ini.sections["ALBUMS"] = {"album1.abm=One"};
  EXPECT_EQ(AlbumCount(kPhotoAlbum), 1);
  ini.sections["ALBUMS"].push_back("album2.abm=Two");
  EXPECT_EQ(AlbumCount(kPhotoAlbum), 1) << "later changes to the file are not seen";
  EXPECT_EQ(AlbumCount(kCropAlbum), 0);
  EXPECT_EQ(ini.sectionReads, 4) << "each section read once";
  EXPECT_TRUE(ini.writes.empty()) << "the album lists are never written";
}

// Each line is cut to 63 characters before it is split at the equals sign, so a long line can lose
// part of its name or the sign itself.
TEST_F(AlbumRegistry, LinesAreCappedAndCut) {
  std::vector<std::string> many;
  for (int i = 0; i < 120; ++i) many.push_back("album" + std::to_string(i) + ".abm=Album " + std::to_string(i));
  ini.sections["ALBUMS"] = many;
  const std::string longName(80, 'L');
  ini.sections["CRPALBUM"] = {"crop1.abm=" + longName, "noequals.abm", "crop3.abm=", "",
                              "after.abm=Never"};
  ini.sections["EDALBUM"] = {std::string(70, 'e') + "=name"};
  EXPECT_EQ(AlbumCount(kPhotoAlbum), 100) << "a slot holds 100 albums";
  std::string text;
  ASSERT_TRUE(AlbumDisplayName(kPhotoAlbum, 99, &text));
  EXPECT_EQ(text, "Album 99");

  EXPECT_EQ(AlbumCount(kCropAlbum), 3) << "an empty line ends the list";
  ASSERT_TRUE(AlbumDisplayName(kCropAlbum, 0, &text));
  // The 10 characters of "crop1.abm=" count towards the limit and leave 53 for the name.
  EXPECT_EQ(text.size(), 63u - 10u) << "a line holds 63 characters";
  ASSERT_TRUE(AlbumFileName(kCropAlbum, 1, &text));
  EXPECT_EQ(text, "noequals.abm");
  ASSERT_TRUE(AlbumDisplayName(kCropAlbum, 1, &text));
  EXPECT_EQ(text, "");
  ASSERT_TRUE(AlbumDisplayName(kCropAlbum, 2, &text));
  EXPECT_EQ(text, "");

  // The cut at 63 removes the equals sign at position 71, so the whole rest of the line is the
  // file name.
  ASSERT_TRUE(AlbumFileName(kEditAlbum, 0, &text));
  EXPECT_EQ(text, std::string(63, 'e')) << "the cut falls inside the file name";
}

// A path is the program directory, the section name as folder and the file name. On failure the
// result is emptied, which matters here because path still holds the one from the call before.
TEST_F(AlbumRegistry, PathsLieInTheKindsFolder) {
  ini.sections["ALBUMS"] = {"album3.abm=Three"};
  ini.sections["EDALBUM"] = {"effects.abm=Effects", std::string(60, 'x') + ".abm=Long"};
  environment.programDirectory = "c:\\quillora\\";
  Install();
  std::string path;
  ASSERT_TRUE(AlbumPath(kPhotoAlbum, 0, &path));
  EXPECT_EQ(path, "c:\\quillora\\ALBUMS\\album3.abm");
  ASSERT_TRUE(AlbumPath(kEditAlbum, 0, &path));
  EXPECT_EQ(path, "c:\\quillora\\EDALBUM\\effects.abm");
  EXPECT_FALSE(AlbumPath(kEditAlbum, 2, &path));
  EXPECT_EQ(path, "");

  // This directory has 64 characters. With the folder and its backslash (8) and the file name, cut
  // to 63 by the line limit, the path reaches 135.
  environment.programDirectory = "c:\\" + std::string(60, 'd') + "\\";
  Install();
  EXPECT_FALSE(AlbumPath(kEditAlbum, 1, &path)) << "longer than 127 characters";
  EXPECT_EQ(path, "");
}

// The current index is stored in a section of its own, with the kind's section name as key.
// Missing, negative and unreadable values give 0.
TEST_F(AlbumRegistry, CurrentAlbumPerKind) {
  ini.sections["ALBUMCUR"] = {"ALBUMS=2", "CRPALBUM=-4", "FRMALBUM=junk"};
  EXPECT_EQ(CurrentAlbumIndex(kPhotoAlbum), 2);
  EXPECT_EQ(CurrentAlbumIndex(kCropAlbum), 0) << "a negative value reads as 0";
  EXPECT_EQ(CurrentAlbumIndex(kEditAlbum), 0) << "missing key";
  EXPECT_EQ(CurrentAlbumIndex(kFrameAlbum), 0);
  // The index is not checked against the list: 5 is accepted although this kind has no albums
  // here. Kind 7 is written under the key of the photo albums.
  EXPECT_TRUE(SetCurrentAlbumIndex(kEditAlbum, 5));
  EXPECT_TRUE(SetCurrentAlbumIndex(7, 1));
  EXPECT_EQ(ini.writes, (std::vector<std::string>{"ALBUMCUR/EDALBUM=5", "ALBUMCUR/ALBUMS=1"}));
  EXPECT_EQ(CurrentAlbumIndex(kEditAlbum), 5);
}

// A missing settings file is a normal state: reading gives 0, and only writing reports failure.
TEST_F(AlbumRegistry, WithoutASettingsFileEverythingIsEmpty) {
  environment.ini = nullptr;
  Install();
  EXPECT_EQ(AlbumCount(kPhotoAlbum), 0);
  EXPECT_EQ(CurrentAlbumIndex(kPhotoAlbum), 0);
  EXPECT_FALSE(SetCurrentAlbumIndex(kPhotoAlbum, 1));
  // The lists are read once a settings file is there.
  ini.sections["ALBUMS"] = {"album1.abm=One"};
  // The queries made without a file must not count as the one read per run, or the list would stay
  // empty from then on.
  environment.ini = &ini;
  InstallAlbumEnvironment(environment);
  EXPECT_EQ(AlbumCount(kPhotoAlbum), 1);
}

}  // namespace
}  // namespace quill::test
