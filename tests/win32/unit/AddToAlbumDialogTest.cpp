// The dialog 1091 "Add To Album" as a user meets it: the photo albums of the settings
// file's "ALBUMS" section (written through the profile services, as the installer writes
// them) in the drop-down list in their order, the first chosen; OK files the saved photo
// into the chosen album; Cancel, Esc and the close box file nothing. And the sample album
// the build ships, loaded from its program directory with its paths completed to the
// photos beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "album/AddToAlbum.h"
#include "album/Album.h"
#include "album/AlbumEntry.h"
#include "album/AlbumEnvironment.h"
#include "album/AlbumRegistry.h"
#include "album/Thumbnail.h"
#include "album/win32/AddToAlbumDialog.h"
#include "album/win32/AlbumDialogIds.h"
#include "formats/Jpeg.h"
#include "image/Image.h"
#include "shell/ProcessState.h"
#include "shell/win32/IniFile.h"

namespace quill {
namespace {

// ScriptTick finds the dialog by this title and by the standard dialog class, so a changed caption
// means that no step runs.
constexpr const char* kTitle = "Add To Album";

// Steps run one per timer tick while the dialog of this thread is open and shown.
struct DialogScript {
  std::vector<std::function<void(HWND)>> steps;
  // Index of the step to run next, and after the run the number of steps that ran, which
  // RunScripted compares with the list.
  std::size_t next = 0;
};
// A timer callback gets no pointer of its own, so the running script is reached through this
// global. Only one script can run at a time.
DialogScript* gScript = nullptr;

// Called from the dialog's modal message loop. The index moves on before the step's body runs, so
// a tick that arrives while a step pumps messages can't start the same step twice.
void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!gScript || gScript->next >= gScript->steps.size()) return;
  HWND dialog = FindWindowA("#32770", kTitle);
  if (!dialog || !IsWindowVisible(dialog)) return;
  // Paints whatever is still pending, so a step that photographs the dialog finds it drawn.
  RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  gScript->steps[gScript->next++](dialog);
}

// Runs a call that blocks in a modal dialog while the timer feeds it the steps. The last step has
// to close the dialog, or run() doesn't return; a dialog that closes early leaves steps over and
// fails the count below.
template <typename Run>
auto RunScripted(std::vector<std::function<void(HWND)>> steps, Run run) {
  DialogScript script;
  script.steps = std::move(steps);
  gScript = &script;
  // Without a window the id 0 is ignored and the system picks one, so KillTimer needs the returned
  // value.
  const UINT_PTR timer = SetTimer(nullptr, 0, 40, ScriptTick);
  auto result = run();
  KillTimer(nullptr, timer);
  gScript = nullptr;
  EXPECT_EQ(script.next, script.steps.size()) << "every step ran";
  return result;
}

HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_ADD_TO_ALBUM_LIST); }

std::vector<std::string> Items(HWND combo) {
  std::vector<std::string> items;
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // CB_GETLBTEXT takes no buffer size, so album names in these tests must stay within 127
    // characters.
    char text[128] = {};
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// Gives CB_ERR, which is -1, when nothing is selected.
int Selection(HWND dialog) { return static_cast<int>(SendMessageA(List(dialog), CB_GETCURSEL, 0, 0)); }
// Sent, not posted: the dialog procedure has handled the click when this returns.
void Press(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
// A key as the keyboard delivers it: through the dialog's own message loop.
void Key(HWND dialog, UINT key) {
  // Posted so that the dialog's loop retrieves it and can turn Enter and Esc into OK and Cancel; a
  // sent message would go straight to the list and bypass that.
  PostMessageA(List(dialog), WM_KEYDOWN, key, 0);
  PostMessageA(List(dialog), WM_KEYUP, key, 0xC0000001);
}

// What the screen shows of the dialog (and of its open list, when given), as a 24-bit BMP
// in QUILLORA_ARTIFACTS (when set), for looking at.
void SaveScreenshot(HWND window, const char* name, const RECT* list = nullptr) {
  const char* dir = std::getenv("QUILLORA_ARTIFACTS");
  if (!dir) return;
  RECT r;
  GetWindowRect(window, &r);
  // The open list is a separate window that can reach past the dialog's edge, so the picture
  // covers both rectangles.
  if (list) UnionRect(&r, &r, list);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context.
  SelectObject(memory, old);
  BITMAPINFOHEADER info = {sizeof info, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of pixels and a
  // stride of 16.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * h);
  GetDIBits(memory, bitmap, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER file = {0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof info};
  // The pixels follow the two headers directly, at 14 + 40 = 54 bytes, since a 24-bit BMP needs no
  // colour table.
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  const std::string path = std::string(dir) + "\\" + name;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&file, sizeof file, 1, f);
    std::fwrite(&info, sizeof info, 1, f);
    std::fwrite(pixels.data(), 1, pixels.size(), f);
    std::fclose(f);
  }
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The order matters: the entry at index i belongs to the file numbered i + 1, so choosing
// "Family", index 2, files into album3.abm.
const std::vector<std::string> kAlbums{"Sample Photos", "Holidays", "Family"};

// A program directory under the temporary folder with an "ALBUMS" folder, and a settings
// file whose album list holds three photo albums; the album code runs with the dialog.
class AddToAlbumDialogWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    root_ = std::string(temp) + "quillora-add-to-album\\";
    CreateDirectoryA(root_.c_str(), nullptr);
    CreateDirectoryA((root_ + "ALBUMS").c_str(), nullptr);
    // Removes what an earlier run may have left, so an album file that exists later was made by
    // the current test.
    for (int i = 1; i <= 3; ++i) DeleteFileA(AlbumFile(i).c_str());
    const std::string ini = root_ + "QUILLORA.INI";
    DeleteFileA(ini.c_str());
    for (std::size_t i = 0; i < kAlbums.size(); ++i)
      WritePrivateProfileStringA("ALBUMS", ("album" + std::to_string(i + 1) + ".abm").c_str(),
                                 kAlbums[i].c_str(), ini.c_str());
    // With every argument but the file null, this flushes the cached profile so that the entries
    // are in the file before it is read.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());
    ini_ = std::make_unique<ProfileIniStore>(ini);
    AlbumEnvironment environment;
    environment.programDirectory = root_;
    // The environment holds plain pointers to ini_ and hooks_, so both are fixture members, and
    // TearDown installs an empty environment before they are destroyed.
    environment.ini = ini_.get();
    environment.hooks = &hooks_;
    InstallAlbumEnvironment(environment);
    ResetAlbumRegistry();
  }
  void TearDown() override {
    // The album is emptied while its environment is still installed.
    ClearAlbum();
    InstallAlbumEnvironment({});
    ResetAlbumRegistry();
    for (int i = 1; i <= 3; ++i) DeleteFileA(AlbumFile(i).c_str());
  }
  std::string AlbumFile(int n) const { return root_ + "ALBUMS\\album" + std::to_string(n) + ".abm"; }

  test::PlatformFixture platform_;
  DialogAlbumHooks hooks_;
  std::unique_ptr<ProfileIniStore> ini_;
  std::string root_;
};

TEST_F(AddToAlbumDialogWin32, ListsTheAlbumsInOrderAndFilesThePhotoIntoTheChosenOne) {
  ASSERT_TRUE(SetCurrentFileName((root_ + "photos\\dec17-07.jpg").c_str()));
  Image photo = Image::Create(64, 48, 24, 0);
  std::vector<std::string> listed;
  // Neither a valid index nor the -1 of an empty selection, so a first step that never ran can't
  // pass for either.
  int firstSelection = -2;
  bool shown = false;
  const bool added = RunScripted(
      {[&](HWND d) {
         shown = IsWindowVisible(List(d)) != FALSE;
         listed = Items(List(d));
         firstSelection = Selection(d);
         SaveScreenshot(d, "add-to-album.bmp");
         // The list stays open until the next step, which gives the message loop a turn before the
         // picture is taken.
         SendMessageA(List(d), CB_SHOWDROPDOWN, TRUE, 0);
       },
       [&](HWND d) {
         // The open list is a window of its own; it is painted before the picture is taken.
         COMBOBOXINFO combo{};
         combo.cbSize = sizeof combo;
         GetComboBoxInfo(List(d), &combo);
         RedrawWindow(combo.hwndList, nullptr, nullptr, RDW_UPDATENOW);
         GdiFlush();
         RECT open;
         GetWindowRect(combo.hwndList, &open);
         SaveScreenshot(d, "add-to-album-list.bmp", &open);
         SendMessageA(List(d), CB_SHOWDROPDOWN, FALSE, 0);
         // Both presses are only queued here. Timer messages come after posted ones, so the next
         // step sees the selection already moved from 0 to 1 to 2.
         Key(d, VK_DOWN);
         Key(d, VK_DOWN);
       },
       [&](HWND d) {
         EXPECT_EQ(Selection(d), 2) << "two presses of the down arrow";
         Press(d, IDOK);
       }},
      [&] { return AddPhotoToAlbum(nullptr, photo); });
  EXPECT_TRUE(shown);
  EXPECT_EQ(listed, kAlbums);
  EXPECT_EQ(firstSelection, 0);
  EXPECT_TRUE(added);
  EXPECT_FALSE(Exists(AlbumFile(1)));
  EXPECT_FALSE(Exists(AlbumFile(2)));
  // Index 2 was chosen, so the photo has to be in the third file, and the first two must not have
  // been created.
  ASSERT_TRUE(LoadAlbum(AlbumFile(3).c_str()));
  ASSERT_EQ(AlbumEntryCount(), 1);
  EXPECT_EQ(AlbumEntryRecord(AlbumEntryAt(0)).path, std::string(CurrentFileName));
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(AddToAlbumDialogWin32, EndsWithTheChosenIndexOrMinusOne) {
  using Step = std::function<void(HWND)>;
  const Step ok = [](HWND d) { Press(d, IDOK); };
  struct Case {
    const char* what;
    std::vector<std::string> names;
    // The last step of each case must end the dialog, as RunScripted waits for it.
    std::vector<Step> steps;
    int result;
  } const cases[] = {
      {"Enter keeps the first album", kAlbums, {[](HWND d) { Key(d, VK_RETURN); }}, 0},
      {"down arrow, then OK", kAlbums, {[](HWND d) { Key(d, VK_DOWN); }, ok}, 1},
      {"the last album picked from the list, then OK", kAlbums,
       {[](HWND d) {
          // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE that a user's choice would
          // cause is sent by hand.
          SendMessageA(List(d), CB_SETCURSEL, 2, 0);
          SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_ADD_TO_ALBUM_LIST, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(List(d)));
        },
        ok},
       2},
      {"Cancel", kAlbums, {[](HWND d) { Press(d, IDCANCEL); }}, -1},
      {"Esc", kAlbums, {[](HWND d) { Key(d, VK_ESCAPE); }}, -1},
      {"the close box", kAlbums, {[](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }}, -1},
      {"no albums: OK has nothing to choose", {}, {ok}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Calls the dialog directly, without a photo, so only the returned index is tested here.
    const int result = RunScripted(c.steps, [&] { return RunAddToAlbumDialog(nullptr, c.names); });
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(AddToAlbumDialogWin32, CancelFilesNothing) {
  ASSERT_TRUE(SetCurrentFileName((root_ + "photos\\dec17-08.jpg").c_str()));
  Image photo = Image::Create(64, 48, 24, 0);
  const bool added = RunScripted({[](HWND d) { Press(d, IDCANCEL); }},
                                 [&] { return AddPhotoToAlbum(nullptr, photo); });
  EXPECT_FALSE(added);
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(Exists(AlbumFile(i))) << i;
}

// The build's program directory data: build/win32/data beside tests/win32.
std::string BuildDataDirectory() {
  char exe[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path(exe, n);
  // Drops the file name and two folders: win32\a\b\test.exe becomes win32.
  for (int up = 0; up < 3; ++up) path = path.substr(0, path.find_last_of('\\'));
  return path + "\\data\\";
}

TEST(SampleAlbumWin32, LoadsWithItsPathsCompletedToThePhotosBesideIt) {
  test::PlatformFixture platform;
  // This prefix is part of every completed path. At the limit of 100 characters checked below, 27
  // remain: 7 for "photos\" and 20 for the file name.
  const std::string program = BuildDataDirectory();
  const std::string album = program + "ALBUMS\\album1.abm";
  if (!Exists(album)) GTEST_SKIP() << "no sample album at " << album;
  // Completed paths must fit the 127 characters of a record.
  if (program.size() > 100) GTEST_SKIP() << "the build folder's path is too long for album paths";
  AlbumEnvironment environment;
  environment.programDirectory = program;
  InstallAlbumEnvironment(environment);
  ASSERT_TRUE(LoadAlbum(album.c_str()));
  EXPECT_GE(AlbumEntryCount(), 6);
  EXPECT_LE(AlbumEntryCount(), 8);
  for (int i = 0; i < AlbumEntryCount(); ++i) {
    const AlbumRecord record = AlbumEntryRecord(AlbumEntryAt(i));
    SCOPED_TRACE(record.path);
    // Searching backwards from position 0 can match only at the start, so this tests that the path
    // begins with the photos folder.
    EXPECT_EQ(record.path.rfind(program + "photos\\", 0), 0u);
    EXPECT_FALSE(record.description.empty());
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(record.path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(static_cast<std::int32_t>(data.nFileSizeLow), record.fileSize);
    // ReadJpeg is passed no path, so the current file name has to be set before it is called.
    ASSERT_TRUE(SetCurrentFileName(record.path.c_str()));
    ReadResult read = ReadJpeg(nullptr);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.width, static_cast<int>(record.width));
    EXPECT_EQ(read.height, static_cast<int>(record.height));
    Image thumbnail = AlbumEntryThumbnail(AlbumEntryAt(i));
    ImageLock lock(thumbnail);
    ASSERT_TRUE(lock);
    // The expected width is computed from the size in the record, which the checks above have
    // compared with the photo itself.
    EXPECT_EQ(lock.width(), ThumbnailSizeFor(record.width, record.height).width);
  }
  ClearAlbum();
  InstallAlbumEnvironment({});
}

}  // namespace
}  // namespace quill
