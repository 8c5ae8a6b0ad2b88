// Opening and saving: the reader chosen by the extension and the fallback through the
// others, the writers by save type, and the save through a backup copy with a writer that
// fails at chosen byte offsets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "formats/Bmp.h"
#include "formats/BmpTestSupport.h"
#include "formats/FileDialogRules.h"
#include "formats/ImageFiles.h"
#include "formats/Jpeg.h"
#include "formats/PeerTools.h"
#include "formats/WriteFaults.h"
#include "shell/ProcessState.h"

namespace quill::test {
namespace {

constexpr const char* kUnknownFormat = "Unknown file format.";
constexpr const char* kDiskError = "Insufficient disk space or disk error.";
constexpr const char* kNoRoomForBackup = "Insufficient disk space for backup file! Continue to save?";

void SetPath(const std::string& path) {
  ASSERT_LT(path.size(), kPathCapacity);
  std::strcpy(CurrentFileName, path.c_str());
}

std::vector<std::string> Texts(const ScriptedMessages& m) {
  std::vector<std::string> t;
  for (const ShownMessage& s : m.shown) t.push_back(s.text);
  return t;
}

// --- The dispatch with scripted readers -------------------------------------------------

// Answers of the scripted readers by format; Absent leaves the format without a reader.
enum class Says { Absent, Ok, NotThis, Unreadable, Failed };

Says gAnswers[kFileFormatCount];
std::string gCalls;

template <int F>
ReadResult ScriptedReader(OwnerWindow) {
  const char* const names = "BTPGAJCF";  // BMP TIFF PCX GIF TGA JPEG Photo-CD FlashPix
  gCalls += names[F];
  switch (gAnswers[F]) {
    case Says::Ok: {
      // Sizes the reader reports; FlashPix's are replaced by the header's.
      Image image = Image::Create(5, 3, 24, 0);
      return ReadResult::Success(std::move(image), 50, 30, 99);
    }
    case Says::NotThis: return ReadResult::Failed(ReadStatus::NotThisFormat);
    case Says::Unreadable: return ReadResult::Failed(ReadStatus::Unreadable);
    default: return ReadResult::Failed(ReadStatus::ReadFailed);
  }
}

constexpr FormatReader kScripted[kFileFormatCount] = {
    &ScriptedReader<0>, &ScriptedReader<1>, &ScriptedReader<2>, &ScriptedReader<3>,
    &ScriptedReader<4>, &ScriptedReader<5>, &ScriptedReader<6>, &ScriptedReader<7>,
};

class ScriptedDispatch : public ::testing::Test {
 protected:
  void TearDown() override { ResetCodecs(); }
  // answers: one letter per format in reader order, o ok, n not this, u unreadable,
  // f failed, - no reader.
  void Script(const char* answers) {
    gCalls.clear();
    for (int i = 0; i < kFileFormatCount; ++i) {
      switch (answers[i]) {
        case 'o': gAnswers[i] = Says::Ok; break;
        case 'n': gAnswers[i] = Says::NotThis; break;
        case 'u': gAnswers[i] = Says::Unreadable; break;
        case 'f': gAnswers[i] = Says::Failed; break;
        default: gAnswers[i] = Says::Absent; break;
      }
      FormatCodec c;
      c.read = gAnswers[i] == Says::Absent ? nullptr : kScripted[i];
      InstallCodec(static_cast<FileFormat>(i), c);
    }
  }
  PlatformFixture platform;
};

TEST_F(ScriptedDispatch, ExtensionFirstThenFallbackWhileNotThisFormat) {
  struct Case {
    const char* what;
    const char* path;
    const char* answers;  // BMP TIFF PCX GIF TGA JPEG PCD FPX
    const char* calls;
    bool opened;
    bool warned;
  } const cases[] = {
      {"TIFF named .bmp", "c:\\a.bmp", "nonnnnnn", "BT", true, false},
      {"BMP named .pcx", "c:\\a.PCX", "onnnnnnn", "PB", true, false},
      {"GIF named .bmp: TIFF's answer stops it, GIF is never tried", "c:\\a.bmp", "nuno" "nnnn",
       "BT", false, true},
      {"BMP named .jpg: JPEG rejects, nothing else is tried", "c:\\a.jpg", "onnnnunn", "J", false, true},
      {"a suffix longer than four characters is no extension", "c:\\a.jpeg", "oooooooo", "", false, true},
      {"no extension", "c:\\photo", "oooooooo", "", false, true},
      {"an unknown extension", "c:\\photo.xyz", "oooooooo", "", false, true},
      {"short TGA: every reader up to the real one", "c:\\a.tga", "nnnonnnn", "ABTPG", true, false},
      {"nobody's file: all but FlashPix, silently", "c:\\a.gif", "nnnnnnnn", "GBTPAJC", false, false},
      {"a named FlashPix falls back without itself", "c:\\a.fpx", "nnnnnnnn", "FBTPGAJC", false, false},
      {"a read error ends it without a message", "c:\\a.bmp", "fooooooo", "B", false, false},
      {"a format without a reader recognises nothing", "c:\\a.tif", "o-nnnnnn", "B", true, false},
      {"Photo CD joins the fallback", "c:\\a.bmp", "nnnnnnon", "BTPGAJC", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script(c.answers);
    platform.messages.shown.clear();
    SetPath(c.path);
    ReadResult r = ReadImageFile(nullptr);
    EXPECT_EQ(gCalls, c.calls);
    EXPECT_EQ(r.ok(), c.opened);
    EXPECT_EQ(static_cast<bool>(r.image), c.opened);
    if (c.warned) {
      ASSERT_EQ(platform.messages.shown.size(), 1u);
      EXPECT_EQ(platform.messages.shown[0].text, kUnknownFormat);
      EXPECT_EQ(platform.messages.shown[0].title, "Warning");
    } else {
      EXPECT_TRUE(platform.messages.shown.empty()) << platform.messages.shown[0].text;
    }
  }
}

TEST_F(ScriptedDispatch, QuietModeSilencesTheWarnings) {
  Script("nuoooooo");
  QuietMode = true;
  SetPath("c:\\a.bmp");
  EXPECT_FALSE(ReadImageFile(nullptr).ok());
  SetPath("c:\\a.jpeg");
  EXPECT_FALSE(ReadImageFile(nullptr).ok());
  QuietMode = false;
  EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(ScriptedDispatch, ReportedSizesExceptFlashPixWhoseHeaderCounts) {
  Script("onnnnnno");
  SetPath("c:\\a.bmp");
  ReadResult r = ReadImageFile(nullptr);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.width, 50);
  EXPECT_EQ(r.headerBytes, 99u);
  SetPath("c:\\a.fpx");
  r = ReadImageFile(nullptr);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.width, 5);
  EXPECT_EQ(r.height, 3);
  EXPECT_EQ(r.headerBytes, 40u);
}

// --- The dispatch with the readers the program has ---------------------------------------

class RealDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    BmpSpec s;
    s.bits = 24;
    s.width = 3;
    s.pixels.assign(RowStride(24, 3) * 2, 0x40);
    bmp = BuildBmp(s);
  }
  std::string Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string p = folder.file(name);
    EXPECT_TRUE(WriteFileBytes(p, bytes));
    return p;
  }
  bool Opens(const std::string& path) {
    SetPath(path);
    return ReadImageFile(nullptr).ok();
  }
  PlatformFixture platform;
  ScratchFolder folder;
  std::vector<std::uint8_t> bmp;
};

TEST_F(RealDispatch, BmpUnderOtherNames) {
  EXPECT_TRUE(Opens(Put("a.bmp", bmp)));
  EXPECT_TRUE(Opens(Put("b.pcx", bmp))) << "the PCX reader answers not-this-format";
  EXPECT_TRUE(Opens(Put("c.BMP", bmp)));
  EXPECT_TRUE(platform.messages.shown.empty());

  EXPECT_FALSE(Opens(Put("d.jpg", bmp))) << "the JPEG reader rejects it and ends the search";
  EXPECT_EQ(Texts(platform.messages), std::vector<std::string>{kUnknownFormat});
  platform.messages.shown.clear();
  EXPECT_FALSE(Opens(Put("e.jpeg", bmp)));
  EXPECT_EQ(Texts(platform.messages), std::vector<std::string>{kUnknownFormat});
}

TEST_F(RealDispatch, JpegUnderItsOwnName) {
  Image image = Image::Create(8, 8, 24, 0);
  const std::string p = folder.file("photo.jpg");
  ASSERT_EQ(WriteJpeg(image, p.c_str(), 90), kWriteOk);
  EXPECT_TRUE(Opens(p));
}

// The TIFF reader's "not TIFF" answer is what ends the search for a GIF named .bmp.
TEST_F(RealDispatch, TiffNamedBmpOpensGifNamedBmpDoesNot) {
  if (!CodecOf(FileFormat::Tiff).read) GTEST_SKIP() << "no TIFF reader in this build";
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick makes the fixtures";
  const std::string tiff = folder.file("t.bmp"), gif = folder.file("g.bmp");
  ASSERT_TRUE(RunImageMagick("-size 4x3 xc:red -type TrueColor -depth 8 TIFF:" + Quoted(tiff)));
  ASSERT_TRUE(RunImageMagick("-size 4x3 xc:red GIF:" + Quoted(gif)));
  EXPECT_TRUE(Opens(tiff));
  EXPECT_TRUE(platform.messages.shown.empty());
  EXPECT_FALSE(Opens(gif));
  EXPECT_EQ(Texts(platform.messages), std::vector<std::string>{kUnknownFormat});
}

// Every writer the program has, through the save and back through the open dispatch.
TEST_F(RealDispatch, EverySaveTypeReadsBack) {
  Image picture = Image::Create(40, 30, 24, 0);
  {
    ImageLock lock(picture);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x) lock.rowFromTop(y)[x] = static_cast<std::uint8_t>(x + y);
  }
  for (int type = kFirstSaveType; type <= kLastSaveType; ++type) {
    FileFormat format;
    ASSERT_TRUE(FormatOfSaveType(type, &format));
    if (!CodecOf(format).write) continue;  // FlashPix comes with its library
    SCOPED_TRACE(SaveTypeExtension(type));
    DialogSettings().saveType = type;
    SetPath(folder.file("round" + std::to_string(type)));
    ASSERT_TRUE(SaveWithBackup(picture, nullptr));
    EXPECT_EQ(std::string(CurrentFileName),
              folder.file("round" + std::to_string(type) + SaveTypeExtension(type)));
    ReadResult r = ReadImageFile(nullptr);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.height, 30);
  }
  DialogSettings() = FileDialogSettings();
  EXPECT_TRUE(platform.messages.shown.empty()) << platform.messages.shown[0].text;
}

// --- Saving through the backup ------------------------------------------------------------

// A 200 x 100 picture: 60054 bytes as a BMP file, so that its pixels go in two pieces.
Image TestPicture() {
  Image image = Image::Create(200, 100, 24, 0);
  ImageLock lock(image);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 600; ++x) lock.rowFromTop(y)[x] = static_cast<std::uint8_t>(x * 7 + y);
  return image;
}

std::vector<std::uint8_t> BmpBytesOf(const Image& image) {
  MemoryFile file;
  EXPECT_EQ(WriteBmpTo(image, file), kWriteOk);
  return file.contents();
}

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DialogSettings() = FileDialogSettings();
    picture = TestPicture();
    expected = BmpBytesOf(picture);
  }
  void TearDown() override {
    InstallSaveFiles(nullptr);
    DialogSettings() = FileDialogSettings();
  }
  std::string Old(const std::string& name, const std::string& text = "the old file") {
    const std::string p = folder.file(name);
    EXPECT_TRUE(WriteFileBytes(p, std::vector<std::uint8_t>(text.begin(), text.end())));
    return p;
  }
  std::string Contents(const std::string& name) {
    const std::vector<std::uint8_t> b = ReadFileBytes(folder.file(name));
    return std::string(b.begin(), b.end());
  }
  bool Save(const std::string& path) {
    SetPath(path);
    return SaveWithBackup(picture, nullptr);
  }
  PlatformFixture platform;
  ScratchFolder folder;
  FaultyBmpWriter writer;
  Image picture;
  std::vector<std::uint8_t> expected;
};

using Names = std::set<std::string>;

TEST_F(SaveTest, NewFileAndOverAnOldOne) {
  EXPECT_TRUE(Save(folder.file("new.bmp")));
  EXPECT_EQ(ReadFileBytes(folder.file("new.bmp")), expected);
  EXPECT_EQ(folder.names(), (Names{"new.bmp"}));

  Old("a.bmp");
  Names during;
  std::string backupDuring;
  writer.onWrite = [&](const char*) {
    during = folder.names();
    backupDuring = Contents("a.&#!");
  };
  EXPECT_TRUE(Save(folder.file("a.bmp")));
  EXPECT_EQ(during, (Names{"a.&#!", "new.bmp"})) << "the old file is renamed before the write";
  EXPECT_EQ(backupDuring, "the old file");
  EXPECT_EQ(ReadFileBytes(folder.file("a.bmp")), expected);
  EXPECT_EQ(folder.names(), (Names{"a.bmp", "new.bmp"})) << "the backup is deleted";
  EXPECT_TRUE(platform.messages.shown.empty());
}

// Every point of failure leaves the old file as it was; the question is asked, and No
// ends the save.
TEST_F(SaveTest, AFailingWriteAtAnyOffsetRestoresTheOldFile) {
  const std::uint64_t size = expected.size();
  const WriteFault faults[] = {
      {true, kNeverFail},  // cannot create
      {false, 0},          // nothing at all
      {false, 1},          // inside the signature
      {false, 13},         // one byte short of the file header
      {false, 14},         // the file header only
      {false, 53},         // inside the information header
      {false, 54},         // headers, no pixels
      {false, 32767},      // at the end of the first piece
      {false, size / 2},
      {false, size - 1},   // the last byte missing
  };
  for (const WriteFault& f : faults) {
    SCOPED_TRACE(testing::Message() << "create " << f.cannotCreate << " fail at " << f.failAt);
    platform.messages.shown.clear();
    platform.messages.answers = {Answer::No};
    Old("a.bmp");
    writer.plan(f);
    EXPECT_FALSE(Save(folder.file("a.bmp")));
    EXPECT_EQ(Contents("a.bmp"), "the old file");
    EXPECT_EQ(folder.names(), (Names{"a.bmp"}));
    ASSERT_EQ(Texts(platform.messages), std::vector<std::string>{kNoRoomForBackup});
    EXPECT_EQ(platform.messages.shown[0].title, "Quillora 2.0");
    EXPECT_EQ(platform.messages.shown[0].buttons, MessageButtons::YesNo);
  }
}

TEST_F(SaveTest, YesToTheQuestionWritesAgainWithoutBackup) {
  // The second write succeeds: the file holds the new picture.
  Old("a.bmp");
  writer.plan({false, 100});
  platform.messages.answers = {Answer::Yes};
  EXPECT_TRUE(Save(folder.file("a.bmp")));
  EXPECT_EQ(ReadFileBytes(folder.file("a.bmp")), expected);
  EXPECT_EQ(folder.names(), (Names{"a.bmp"}));
  EXPECT_EQ(writer.writes(), 2);

  // The second write fails as well: the user gave up the old file, the broken one goes.
  platform.messages.shown.clear();
  writer.plan({false, 100});
  writer.plan({false, 5000});
  platform.messages.answers = {Answer::Yes};
  EXPECT_FALSE(Save(folder.file("a.bmp")));
  EXPECT_EQ(folder.names(), Names{});
  EXPECT_EQ(Texts(platform.messages), (std::vector<std::string>{kNoRoomForBackup, kDiskError}));
}

TEST_F(SaveTest, EscDuringTheWriteRestoresSilently) {
  Old("a.bmp");
  platform.keys.escapeAfter = 3;  // after the first piece of pixels
  EXPECT_FALSE(Save(folder.file("a.bmp")));
  EXPECT_EQ(Contents("a.bmp"), "the old file");
  EXPECT_EQ(folder.names(), (Names{"a.bmp"}));
  EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(SaveTest, ANewFileThatFailsLeavesNothingAndSaysSo) {
  for (std::uint64_t at : {std::uint64_t(0), std::uint64_t(54), std::uint64_t(40000)}) {
    platform.messages.shown.clear();
    writer.plan({false, at});
    EXPECT_FALSE(Save(folder.file("new.bmp")));
    EXPECT_EQ(folder.names(), Names{}) << at;
    EXPECT_EQ(Texts(platform.messages), std::vector<std::string>{kDiskError}) << at;
  }
}

// A backup left by an earlier save that never finished may be the only good copy of a
// photo: it is neither overwritten nor removed, and it does not stop this save from
// making its own backup.
TEST_F(SaveTest, AStaleBackupIsKeptAndDoesNotBlockTheNewBackup) {
  Old("a.&#!", "stale backup");
  Old("a.bmp");
  Names during;
  writer.onWrite = [&](const char*) { during = folder.names(); };
  EXPECT_TRUE(Save(folder.file("a.bmp")));
  EXPECT_EQ(during, (Names{"a.&#!", "a.&#1"}));
  EXPECT_EQ(Contents("a.&#!"), "stale backup");
  EXPECT_EQ(ReadFileBytes(folder.file("a.bmp")), expected);
  EXPECT_EQ(folder.names(), (Names{"a.bmp", "a.&#!"}));

  // A failing save with both names taken restores from the third.
  Old("a.&#1", "older stale backup");
  Old("a.bmp");
  writer.plan({false, 70});
  platform.messages.answers = {Answer::No};
  EXPECT_FALSE(Save(folder.file("a.bmp")));
  EXPECT_EQ(Contents("a.bmp"), "the old file");
  EXPECT_EQ(Contents("a.&#!"), "stale backup");
  EXPECT_EQ(Contents("a.&#1"), "older stale backup");
  EXPECT_EQ(folder.names(), (Names{"a.bmp", "a.&#!", "a.&#1"}));
}

// When the old file cannot be renamed, writing would replace the only copy: the question
// comes before anything is written.
TEST_F(SaveTest, NoBackupPossibleAsksBeforeWriting) {
  RenameFaults files;
  files.failRenames = true;
  InstallSaveFiles(&files);
  Old("a.bmp");
  platform.messages.answers = {Answer::No};
  EXPECT_FALSE(Save(folder.file("a.bmp")));
  EXPECT_EQ(writer.writes(), 0);
  EXPECT_EQ(Contents("a.bmp"), "the old file");
  EXPECT_EQ(Texts(platform.messages), std::vector<std::string>{kNoRoomForBackup});

  platform.messages.answers = {Answer::Yes};
  EXPECT_TRUE(Save(folder.file("a.bmp")));
  EXPECT_EQ(ReadFileBytes(folder.file("a.bmp")), expected);
}

TEST_F(SaveTest, WithoutExtensionTheDialogsTypeAndItsExtension) {
  DialogSettings().saveType = kSaveTypeBmp;
  Old("new.BMP");
  Names during;
  writer.onWrite = [&](const char* path) { during = folder.names(); };
  EXPECT_TRUE(Save(folder.file("new")));
  EXPECT_EQ(std::string(CurrentFileName), folder.file("new.BMP"));
  EXPECT_EQ(during, (Names{"new.&#!"}));
  EXPECT_EQ(folder.names(), (Names{"new.BMP"}));
  EXPECT_EQ(ReadFileBytes(folder.file("new.BMP")), expected);
}

TEST_F(SaveTest, WithoutExtensionJpegIsTheFirstType) {
  EXPECT_TRUE(Save(folder.file("photo")));
  EXPECT_EQ(folder.names(), (Names{"photo.JPG"}));
  SetPath(folder.file("photo.JPG"));
  EXPECT_TRUE(ReadJpeg(nullptr).ok());
}

TEST_F(SaveTest, UnknownExtensionsWriteNothing) {
  for (const char* name : {"a.pcd", "a.xyz"}) {
    platform.messages.shown.clear();
    EXPECT_FALSE(Save(folder.file(name)));
    EXPECT_EQ(Texts(platform.messages), std::vector<std::string>{kUnknownFormat}) << name;
  }
  EXPECT_EQ(folder.names(), Names{});
  EXPECT_EQ(writer.writes(), 0);
}

ImageKind gGifWriterSaw = ImageKind::None;
int RecordingGifWriter(const Image& image, const char*, const WriteOptions&, OwnerWindow) {
  gGifWriterSaw = ImageKindOf(image);
  return kWriteOk;
}

TEST_F(SaveTest, GifGetsAReducedCopy) {
  InstallCodec(FileFormat::Gif, {nullptr, &RecordingGifWriter});
  SetPath(folder.file("a.gif"));
  EXPECT_EQ(WriteImageFile(kSaveTypeGif, picture, nullptr), kWriteOk);
  EXPECT_EQ(gGifWriterSaw, ImageKind::Indexed256);
  EXPECT_EQ(ImageKindOf(picture), ImageKind::Rgb24) << "the source is left alone";
  // An Image of 256 colours or fewer goes to the writer as it is.
  Image indexed = Image::Create(4, 4, 4, 16);
  EXPECT_EQ(WriteImageFile(kSaveTypeGif, indexed, nullptr), kWriteOk);
  EXPECT_EQ(gGifWriterSaw, ImageKind::Indexed16);
  // Esc during the reduction: nothing to write, nothing to report.
  platform.keys.escapeAfter = 1;
  EXPECT_EQ(WriteImageFile(kSaveTypeGif, picture, nullptr), kWriteAborted);
  EXPECT_EQ(WriteImageFile(0, picture, nullptr), kWriteFailed);
  EXPECT_EQ(WriteImageFile(8, picture, nullptr), kWriteFailed);
}

// The same rules on a real, small and nearly full file system, when a test run provides
// one (scripts/full-fs-test.sh mounts it and names it in QUILLORA_FULL_FS_DIR).
TEST(SaveOnAFullDisk, OldFileKeptNewFileReported) {
  const char* dir = std::getenv("QUILLORA_FULL_FS_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "QUILLORA_FULL_FS_DIR names no small file system";
  PlatformFixture platform;
  const std::string base = std::string(dir) + "/";
  const std::string old = base + "a.bmp", filler = base + "filler";
  ASSERT_TRUE(WriteFileBytes(old, std::vector<std::uint8_t>(1000, 'o')));
  // Fill the rest, leaving less room than the picture needs.
  {
    File f = File::CreateForWriting(filler.c_str());
    ASSERT_TRUE(f.isOpen());
    const std::vector<std::uint8_t> block(4096, 'f');
    while (f.write(block.data(), block.size()) == block.size()) {
    }
    f.close();
  }
  Image picture = TestPicture();
  platform.messages.answers = {Answer::No};
  SetPath(old);
  EXPECT_FALSE(SaveWithBackup(picture, nullptr));
  EXPECT_EQ(ReadFileBytes(old), std::vector<std::uint8_t>(1000, 'o'));
  EXPECT_FALSE(DiskSaveFiles().exists((base + "a.&#!").c_str()));
  EXPECT_EQ(Texts(platform.messages), std::vector<std::string>{kNoRoomForBackup});

  platform.messages.shown.clear();
  SetPath(base + "new.bmp");
  EXPECT_FALSE(SaveWithBackup(picture, nullptr));
  EXPECT_FALSE(DiskSaveFiles().exists((base + "new.bmp").c_str()));
  EXPECT_EQ(Texts(platform.messages), std::vector<std::string>{kDiskError});
  std::remove(filler.c_str());
  std::remove(old.c_str());
}

}  // namespace
}  // namespace quill::test
