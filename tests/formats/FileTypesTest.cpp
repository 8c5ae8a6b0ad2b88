// File types: the extension rule, the save types and the save target with its backup
// name; the rules of the file dialogs (type lists, extra controls, quality, appended
// extensions).
#include <gtest/gtest.h>

#include <string>

#include "formats/FileDialogRules.h"
#include "formats/FileTypes.h"

namespace quill {
namespace {

TEST(PathExtension, LastDotPartOfAtMostFourCharacters) {
  struct Case {
    const char* path;
    const char* ext;
  } const cases[] = {
      {"c:\\pics\\a.bmp", ".bmp"},
      {"c:\\pics\\a.b.JPG", ".JPG"},
      {"c:\\pics\\a.jpeg", ""},         // longer than four characters: none
      {"c:\\pics\\a.tif\\b", ""},       // the scan stops at a backslash
      {"c:\\pics.d\\abc", ""},
      {"c:a.x", ".x"},
      {"c:.bm", ".bm"},
      {"a:bmp", ""},                    // stops at the colon
      {"photo", ""},
      {"photo.", "."},
      {"/tmp/x/a.gif", ".gif"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(PathExtension(c.path), c.ext) << c.path;
}

TEST(FileTypes, ExtensionsSaveTypesAndOrder) {
  struct Case {
    const char* ext;
    bool known;
    FileFormat format;
    int saveType;
  } const cases[] = {
      {".BMP", true, FileFormat::Bmp, 1},      {".tif", true, FileFormat::Tiff, 2},
      {".Pcx", true, FileFormat::Pcx, 3},      {".gif", true, FileFormat::Gif, 4},
      {".tga", true, FileFormat::Tga, 5},      {".jpg", true, FileFormat::Jpeg, 6},
      {".pcd", true, FileFormat::PhotoCd, 0},  {".fpx", true, FileFormat::FlashPix, 7},
      {".jpe", false, FileFormat::Bmp, 0},     {"", false, FileFormat::Bmp, 0},
      {".bm", false, FileFormat::Bmp, 0},
  };
  for (const Case& c : cases) {
    FileFormat f = FileFormat::Bmp;
    EXPECT_EQ(FormatOfExtension(c.ext, &f), c.known) << c.ext;
    if (c.known) {
      EXPECT_EQ(f, c.format) << c.ext;
    }
    EXPECT_EQ(SaveTypeOfExtension(c.ext), c.saveType) << c.ext;
  }
  const char* const saveExtensions[] = {"", ".BMP", ".TIF", ".PCX", ".GIF", ".TGA", ".JPG", ".FPX", ""};
  for (int t = 0; t <= 8; ++t) EXPECT_EQ(SaveTypeExtension(t), saveExtensions[t]) << t;
  EXPECT_EQ(FormatExtension(FileFormat::PhotoCd), ".PCD");
}

TEST(SaveTarget, TypeFileAndBackupName) {
  struct Case {
    const char* path;
    int dialogType;
    bool ok;
    int type;
    const char* file;
    const char* backup;
  } const cases[] = {
      // The extension decides; the dialog's type does not matter.
      {"c:\\pics\\a.bmp", 6, true, 1, "c:\\pics\\a.bmp", "c:\\pics\\a.&#!"},
      {"c:\\pics\\a.b.Tga", 1, true, 5, "c:\\pics\\a.b.Tga", "c:\\pics\\a.b.&#!"},
      // No extension: the dialog's type with its extension appended; the backup is the
      // path as given plus the backup extension.
      {"c:\\pics\\new", 6, true, 6, "c:\\pics\\new.JPG", "c:\\pics\\new.&#!"},
      {"c:\\pics\\new", 2, true, 2, "c:\\pics\\new.TIF", "c:\\pics\\new.&#!"},
      {"c:\\pics\\new.jpeg", 1, true, 1, "c:\\pics\\new.jpeg.BMP", "c:\\pics\\new.jpeg.&#!"},
      // Photo CD cannot be written, nor can an unknown extension.
      {"c:\\pics\\a.pcd", 6, false, 0, "", ""},
      {"c:\\pics\\a.xyz", 6, false, 0, "", ""},
      {"c:\\pics\\new", 9, false, 0, "", ""},
  };
  for (const Case& c : cases) {
    SaveTarget t;
    ASSERT_EQ(ResolveSaveTarget(c.path, c.dialogType, &t), c.ok) << c.path;
    if (!c.ok) continue;
    EXPECT_EQ(t.saveType, c.type) << c.path;
    EXPECT_EQ(t.file, c.file) << c.path;
    EXPECT_EQ(t.backup, c.backup) << c.path;
  }
  SaveTarget t;
  ASSERT_TRUE(ResolveSaveTarget("d:\\x.gif", 6, &t));
  EXPECT_EQ(AlternateBackupName(t, 1), "d:\\x.&#1");
  EXPECT_EQ(AlternateBackupName(t, 12), "d:\\x.&#12");
}

std::string Entries(const std::string& list) {
  std::string shown;
  for (std::size_t i = 0; i < list.size() && list[i]; i += std::string(list.c_str() + i).size() + 1)
    shown += std::string(list.c_str() + i) + "|";
  return shown;
}

TEST(FileDialogRules, TypeLists) {
  EXPECT_EQ(Entries(OpenFilterList()),
            "All Image Files|*.BMP;*.TIF;*.PCX;*.GIF;*.TGA;*.JPG;*.PCD;*.FPX|*.BMP|*.BMP|*.TIF|*.TIF|"
            "*.PCX|*.PCX|*.GIF|*.GIF|*.TGA|*.TGA|*.JPG|*.JPG|*.PCD|*.PCD|*.FPX|*.FPX|");
  EXPECT_EQ(Entries(SaveFilterList()),
            "*.BMP|*.BMP|*.TIF|*.TIF|*.PCX|*.PCX|*.GIF|*.GIF|*.TGA|*.TGA|*.JPG|*.JPG|*.FPX|*.FPX|");
  // Both lists end with two zeros, as the platform expects.
  const std::string open = OpenFilterList();
  ASSERT_GE(open.size(), 2u);
  EXPECT_EQ(open[open.size() - 1], '\0');
  EXPECT_EQ(open[open.size() - 2], '\0');
}

TEST(FileDialogRules, ExtraControlsByModeAndType) {
  struct Case {
    DialogMode mode;
    int type;
    bool compress, quality;
  } const cases[] = {
      {DialogMode::Save, 1, false, false}, {DialogMode::Save, 2, true, false},
      {DialogMode::Save, 3, false, false}, {DialogMode::Save, 4, false, false},
      {DialogMode::Save, 5, true, false},  {DialogMode::Save, 6, false, true},
      {DialogMode::Save, 7, false, true},
      // The open dialog never shows them, whatever the filter.
      {DialogMode::Open, 1, false, false}, {DialogMode::Open, 3, false, false},
      {DialogMode::Open, 7, false, false},
  };
  for (const Case& c : cases) {
    const ExtraControls x = ExtraControlsFor(c.mode, c.type);
    EXPECT_EQ(x.compress, c.compress) << c.type;
    EXPECT_EQ(x.quality, c.quality) << c.type;
  }
}

TEST(FileDialogRules, QualityScrollAndLabel) {
  EXPECT_EQ(QualityLabel(90), "&Quality: 90");
  struct Case {
    int quality, code, thumb, expected;
  } const cases[] = {
      {90, 0, 0, 89},   {90, 1, 0, 91},   {90, 2, 0, 80},  {95, 3, 0, 100},
      {5, 2, 0, 1},     {1, 0, 0, 1},     {100, 1, 0, 100}, {50, 6, 0, 1},
      {50, 7, 0, 100},  {50, 5, 37, 37},  {50, 4, 64, 64}, {50, 4, 0, 1},
      {50, 8, 12, 50},  // the end of a scroll changes nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(QualityAfterScroll(c.quality, c.code, c.thumb), c.expected)
        << c.quality << " code " << c.code;
}

TEST(FileDialogRules, TypedNameGetsTheSelectedTypesExtension) {
  struct Case {
    const char* name;
    DialogMode mode;
    int type;
    const char* expected;
  } const cases[] = {
      {"photo", DialogMode::Open, 8, "photo.PCD"},     // classic Open with *.PCD selected
      {"photo", DialogMode::Open, 2, "photo.BMP"},
      {"photo", DialogMode::Open, 1, "photo"},         // "All Image Files": left alone
      {"photo.bmp", DialogMode::Open, 8, "photo.bmp"},
      {"photo", DialogMode::Save, 6, "photo.JPG"},
      {"photo", DialogMode::Save, 1, "photo.BMP"},     // save type 1 is BMP, not "all"
      {"photo", DialogMode::Save, 7, "photo.FPX"},
      {"c:\\a.b\\photo", DialogMode::Save, 2, "c:\\a.b\\photo.TIF"},
      {"photo.tga", DialogMode::Save, 2, "photo.tga"},
      {"", DialogMode::Save, 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameWithTypeExtension(c.name, c.mode, c.type), c.expected) << c.name << " " << c.type;
}

TEST(FileDialogRules, InitialSettings) {
  const FileDialogSettings fresh;
  EXPECT_EQ(fresh.openFilterIndex, 1);
  EXPECT_EQ(fresh.saveType, 6);
  EXPECT_EQ(fresh.jpegQuality, 90);
  EXPECT_FALSE(fresh.compress);
  EXPECT_TRUE(fresh.saveDirectory.empty());
  EXPECT_EQ(fresh.mode, DialogMode::Open);
}

}  // namespace
}  // namespace quill
