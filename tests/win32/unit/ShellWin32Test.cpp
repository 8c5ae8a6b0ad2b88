// The Win32 side of the shell: the settings file through the profile services, the
// window classes, the command-state menu with its recent-file entries, and the seams.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shell/Helpers.h"
#include "shell/ResourceIds.h"
#include "shell/StringTable.h"
#include "shell/win32/CommandStateMenu.h"
#include "shell/win32/IniFile.h"
#include "shell/win32/ShellHelpers.h"
#include "shell/win32/Win32Platform.h"
#include "shell/win32/WindowClasses.h"

namespace quill {
namespace {

// Each test builds its own settings file, menu, image or device context and removes it at the end.
// The window classes and the installed platform belong to the whole process, so the tests that
// change them put them back for the tests that follow. Expected values are written out as
// literals, except that the string test compares the program's resources with the core table.
// TempPath can join its parts directly because GetTempPathA ends the folder with a backslash.
std::string TempPath(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

TEST(ProfileIni, MissingFileGivesDefaultsAndWritesAreRead) {
  std::string path = TempPath("quillora-test.ini");
  // A file left by an interrupted run would supply values and hide the defaults checked below.
  DeleteFileA(path.c_str());
  ProfileIniStore ini(path);
  SettingsStore store(ini);
  EXPECT_EQ(store.readInt(kKeyGammaR, 1000), 1000);
  EXPECT_EQ(store.readString(kKeyFile1, "dflt"), "dflt");
  EXPECT_TRUE(store.writeInt(kKeyVersion, 201));
  EXPECT_TRUE(store.writeString(kKeyFile1, "c:\\a b\\c.bmp"));
  EXPECT_EQ(store.readInt(kKeyVersion, 0), 201);
  EXPECT_EQ(store.readString(kKeyFile1, ""), "c:\\a b\\c.bmp");
  // The file exists by now, but this key was never written, so the caller's default still comes
  // back.
  EXPECT_EQ(store.readNamedInt("TOPMARGIN", 0), 0);
  DeleteFileA(path.c_str());
}

TEST(ProfileIni, AFolderInPlaceOfTheFileNeverStopsTheProgram) {
  std::string path = TempPath("quillora-test-dir.ini");
  // A folder of that name makes every write fail, while reads find nothing and fall back to
  // defaults.
  CreateDirectoryA(path.c_str(), nullptr);
  ProfileIniStore ini(path);
  SettingsStore store(ini);
  RecentFileList recent;
  StartupSettings s = ReadStartupSettings(store, recent);
  // Nothing could be read, so 33 is the default that ReadStartupSettings fills in.
  EXPECT_EQ(s.blackGeneration, 33);
  // The failed write shows up only as a false result.
  EXPECT_FALSE(WriteExitSettings(store, s, recent));
  RemoveDirectoryA(path.c_str());
}

TEST(WindowClasses, RegisteredWithTheirStylesAndExtraBytes) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // This succeeds only while none of the classes is registered in the process.
  ASSERT_TRUE(RegisterWindowClasses(instance));
  // Style 3 is CS_VREDRAW | CS_HREDRAW (1 + 2), 11 adds CS_DBLCLKS (8), and 139 adds CS_PARENTDC
  // (128) to that.
  struct Row {
    const char* name;
    UINT style;
    int extra;
  } const rows[] = {
      {"Quillora 2.0", 3, 0}, {"TovanelMDI", 11, 4},  {"SuperStatic", 3, 0}, {"PDPopup", 3, 0},
      {"supermeter", 3, 0},   {"supermoving", 3, 0},  {"viewwnd", 11, 0},    {"TovanelScreen", 3, 0},
      {"toolsbox", 11, 0},    {"TovanelSlide", 3, 0}, {"previewwnd", 3, 4},  {"albumwnd", 3, 0},
      {"albumpicwnd", 139, 0}, {"stitchwnd", 3, 4},   {"TempPhotoWnd", 11, 4}, {"TemplateWnd", 11, 0},
      {"TempTextWnd", 3, 0},  {"superwnd", 3, 0},     {"sampwnd", 3, 0},
  };
  for (const Row& r : rows) {
    WNDCLASSA wc;
    ASSERT_TRUE(GetClassInfoA(instance, r.name, &wc)) << r.name;
    EXPECT_EQ(wc.style, r.style) << r.name;
    EXPECT_EQ(wc.cbWndExtra, r.extra) << r.name;
    EXPECT_EQ(wc.cbClsExtra, 0) << r.name;
  }
  WNDCLASSA main;
  GetClassInfoA(instance, "Quillora 2.0", &main);
  EXPECT_NE(main.hIcon, nullptr);
  EXPECT_NE(main.hCursor, nullptr);
  WNDCLASSA moving;
  GetClassInfoA(instance, "supermoving", &moving);
  EXPECT_NE(moving.hCursor, nullptr);  // the placement cursor resource
  // A second registration fails: start-up would end there.
  EXPECT_FALSE(RegisterWindowClasses(instance));
  // Without this, a later RegisterWindowClasses in the same process would fail.
  for (const Row& r : rows) UnregisterClassA(r.name, instance);
}

// The zeroed buffer makes an item without text, such as a separator, read as an empty string.
std::string ItemText(HMENU menu, int position) {
  char text[256] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(CommandStateMenu, RecentEntriesAppendThenChangeInPlace) {
  HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDM_COMMAND_STATE));
  ASSERT_NE(bar, nullptr);
  HMENU file = FileMenuOf(bar);
  // Positions count from 0, so base is also the position of the first item appended later.
  const int base = GetMenuItemCount(file);
  RecentFileList recent;
  // RebuildRecentMenu updates this count of entries in the menu, so the same variable must go into
  // each call.
  int present = 0;
  RebuildRecentMenu(bar, recent, present);  // nothing to show: nothing added
  EXPECT_EQ(GetMenuItemCount(file), base);

  recent.add("c:\\a.bmp");
  recent.add("c:\\b.bmp");
  RebuildRecentMenu(bar, recent, present);
  EXPECT_EQ(present, 2);
  ASSERT_EQ(GetMenuItemCount(file), base + 3);  // separator + two entries
  EXPECT_EQ(GetMenuState(file, base, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
  // The newest file comes first: b, added last, is entry 1 and a is entry 2.
  EXPECT_EQ(ItemText(file, base + 1), "&1. c:\\b.bmp");
  EXPECT_EQ(GetMenuItemID(file, base + 2), 115u);

  recent.add("c:\\c.bmp");
  RebuildRecentMenu(bar, recent, present);
  EXPECT_EQ(present, 3);
  // From base + 3 to base + 4: the third file adds one item, and the existing items only get new
  // texts.
  ASSERT_EQ(GetMenuItemCount(file), base + 4);  // no second separator
  EXPECT_EQ(ItemText(file, base + 1), "&1. c:\\c.bmp");
  EXPECT_EQ(ItemText(file, base + 3), "&3. c:\\a.bmp");
  // Command IDs follow the position, not the file: a had 115 as entry 2 and has 116 as entry 3.
  EXPECT_EQ(GetMenuItemID(file, base + 3), 116u);

  MenuCommandStates states(bar);
  states.enable(250, false);
  EXPECT_TRUE(GetMenuState(bar, 250, MF_BYCOMMAND) & MF_GRAYED);
  states.enable(250, true);
  EXPECT_FALSE(GetMenuState(bar, 250, MF_BYCOMMAND) & MF_GRAYED);
  // The menu was never attached to a window, so nothing else destroys it.
  DestroyMenu(bar);
}

TEST(StringResources, MatchTheCoreTable) {
  char text[256];
  for (int id : {96, 119, 164, 2004, 2016, 2333, 2356}) {
    // LoadStringA returns 0 for an absent string, which separates a missing resource from a
    // differing text.
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text), 0) << id;
    EXPECT_STREQ(text, FindText(id)) << id;
  }
}

TEST(Win32Seams, GlobalBlocksAndDialogColours) {
  InstallWin32Platform();
  BlockHandle b = AllocBlock(90);
  ASSERT_NE(b, nullptr);
  // A request for 90 bytes gives a block of 100, and the loop below checks that the extra ten are
  // zeroed too.
  EXPECT_EQ(GlobalSize(ToHGlobal(b)), 100u);
  auto* p = static_cast<unsigned char*>(GlobalLock(ToHGlobal(b)));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
  GlobalUnlock(ToHGlobal(b));
  FreeBlock(b);
  // The empty platform replaces the Win32 one, so later tests don't inherit it.
  InstallPlatform({});

  HDC dc = CreateCompatibleDC(nullptr);
  // For the WM_CTLCOLOR messages wParam carries the device context, and the returned brush paints
  // the background. A stock brush needs no deletion.
  EXPECT_EQ(DialogColours(WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc)),
            reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH)));
  EXPECT_EQ(GetBkColor(dc), RGB(192, 192, 192));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(DialogColours(WM_PAINT, reinterpret_cast<WPARAM>(dc)), 0);
  DeleteDC(dc);
}

TEST(ShellHelpers, ProgramDirectoryEndsWithBackslash) {
  std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '\\');
  EXPECT_TRUE(IsNewShell());
}

TEST(ShellHelpers, DrawImageCentredPlacesTheCentre) {
  InstallPlatform({});
  Image img = Image::Create(4, 2, 24, 0);
  {
    // The inner scope ends the lock before the image is drawn.
    ImageLock lock(img);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        std::uint8_t* p = lock.rowFromTop(y) + 3 * x;
        // Pixels are stored as blue, green, red, so 255 in the third byte is red.
        p[0] = 0; p[1] = 0; p[2] = 255;  // red
      }
  }
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen's context because a new memory context holds a monochrome
  // bitmap, and one compatible with it could not show red.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 20, 10);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all = {0, 0, 20, 10};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_FALSE(DrawImageCentred(dc, nullptr, 0, 0, 20, 10));
  ASSERT_TRUE(DrawImageCentred(dc, img.handle(), 0, 0, 20, 10));
  // (20 - 4) / 2 = 8 and (10 - 2) / 2 = 4 from the top-left corner.
  EXPECT_EQ(GetPixel(dc, 8, 4), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 11, 5), RGB(255, 0, 0));
  // The image covers x 8 to 11 and y 4 to 5, so x = 7 and x = 12 are the first pixels outside it
  // and stay white.
  EXPECT_EQ(GetPixel(dc, 7, 4), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 12, 5), RGB(255, 255, 255));
  // A bitmap cannot be deleted properly while it is selected into a context, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

}  // namespace
}  // namespace quill
