// The main window's pictures drawn into a memory bitmap: a skin read from the program
// directory (and none, quietly, when it is missing), faces in their looks, the fade that
// ends on the normal face, and the text boxes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "album/Album.h"
#include "album/ButtonFaces.h"
#include "formats/Bmp.h"
#include "shell/ProcessState.h"
#include "shell/win32/ShellHelpers.h"
#include "shell/win32/SkinPieces.h"
#include "shell/win32/Skins.h"

namespace quill {
namespace {

Image Solid(int width, int height, COLORREF colour) {
  Image image = Image::Create(width, height, 24, 0);
  ImageLock lock(image);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = lock.rowFromTop(y) + 3 * x;
      p[0] = GetBValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetRValue(colour);
    }
  return image;
}

// A 640 by 480 memory bitmap to draw into, read back pixel by pixel.
class Canvas {
 public:
  Canvas() {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 640, -480, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    RECT all = {0, 0, 640, 480};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Blocks on the heap and recorded message boxes: a warning would show up in the record.
class SkinsTest : public ::testing::Test {
 protected:
  test::PlatformFixture platform;
};

TEST_F(SkinsTest, AMissingSkinGivesNoSkinNoMessageAndKeepsTheCurrentFileName) {
  ASSERT_TRUE(SetCurrentFileName("c:\\photos\\beach.jpg"));
  QuietMode = false;
  SkinArt art;
  art.LoadSkin(ScreenState::Frame, false);  // FRAMEIT.LOG is not next to the tests
  EXPECT_FALSE(art.skin());
  EXPECT_STREQ(CurrentFileName, "c:\\photos\\beach.jpg");
  EXPECT_FALSE(QuietMode);
  EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(SkinsTest, TheScreensSkinIsReadFromTheProgramDirectoryAndDrawnCentred) {
  const std::string path = ProgramDirectory() + "CROPIT.LOG";
  ASSERT_EQ(WriteBmp(Solid(640, 480, RGB(10, 200, 30)), path.c_str()), kWriteOk);
  SkinArt art;
  art.LoadSkin(ScreenState::Crop, false);
  std::remove(path.c_str());
  ASSERT_TRUE(art.skin());
  Canvas canvas;
  ASSERT_TRUE(DrawImageCentred(canvas.dc(), art.skin().handle(), 0, 0, 640, 480));
  EXPECT_EQ(canvas.at(0, 0), RGB(10, 200, 30));
  EXPECT_EQ(canvas.at(639, 479), RGB(10, 200, 30));
  // Loading another screen frees it first; the layout skin is not there.
  art.LoadSkin(ScreenState::Layout, true);
  EXPECT_FALSE(art.skin());
  EXPECT_EQ(SkinStringId(ScreenState::Layout, true), 305);
  EXPECT_EQ(SkinStringId(ScreenState::Layout, false), 300);
}

TEST_F(SkinsTest, FacesDrawInTheirLooksAndTheFadeEndsOnTheNormalFace) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  const std::string archive = std::string(dir) + "skins-test-Buttons.ui";
  // "get" (index 7) in three looks, each a flat colour.
  std::vector<BlockHandle> entries = {
      MakeButtonFaceEntry(Solid(54, 54, RGB(40, 40, 40)), "get.bmp"),
      MakeButtonFaceEntry(Solid(54, 54, RGB(240, 200, 0)), "get1.bmp"),
      MakeButtonFaceEntry(Solid(54, 54, RGB(120, 0, 0)), "get2.bmp"),
  };
  ASSERT_TRUE(SaveEntriesAsAlbum(archive.c_str(), "faces", entries));
  SkinArt art;
  ASSERT_TRUE(art.LoadFaces(archive.c_str()));
  std::remove(archive.c_str());
  ASSERT_EQ(art.faces().faces.size(), 3u);

  Canvas canvas;
  EXPECT_TRUE(art.DrawFace(canvas.dc(), 7, FaceLook::Lit, 88, 48));
  EXPECT_EQ(canvas.at(88, 48), RGB(240, 200, 0));
  EXPECT_EQ(canvas.at(141, 101), RGB(240, 200, 0));
  EXPECT_EQ(canvas.at(142, 101), GetPixel(canvas.dc(), 0, 0));  // nothing beyond the face
  EXPECT_TRUE(art.DrawFace(canvas.dc(), 7, FaceLook::Pressed, 88, 48));
  EXPECT_EQ(canvas.at(100, 60), RGB(120, 0, 0));
  // No track face for "get", and nothing for index 63.
  EXPECT_FALSE(art.DrawFace(canvas.dc(), 7, FaceLook::Track, 88, 48));
  EXPECT_FALSE(art.DrawFace(canvas.dc(), 63, FaceLook::Normal, 0, 0));

  art.FadeFace(canvas.dc(), 7, 88, 48, true);
  EXPECT_EQ(canvas.at(88, 48), RGB(40, 40, 40));
  EXPECT_EQ(canvas.at(141, 101), RGB(40, 40, 40));
}

TEST_F(SkinsTest, TextBoxIsBlackWithWhiteTextInsideItsRegion) {
  Canvas canvas;
  const ClientRect box{43, 322, 158, 341};
  DrawTextBox(canvas.dc(), box, "Landscape Photos");
  int white = 0, black = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      const COLORREF c = canvas.at(x, y);
      white += c == RGB(255, 255, 255);
      black += c == RGB(0, 0, 0);
    }
  EXPECT_GT(white, 50);
  EXPECT_GT(black, 1500);
  // The text stays inside: the rows and columns around the box are untouched.
  const COLORREF outside = canvas.at(0, 0);
  for (int x = box.left - 1; x <= box.right + 1; ++x) {
    EXPECT_EQ(canvas.at(x, box.top - 1), outside) << x;
    EXPECT_EQ(canvas.at(x, box.bottom + 1), outside) << x;
  }
  for (int y = box.top; y <= box.bottom; ++y) {
    EXPECT_EQ(canvas.at(box.left - 1, y), outside) << y;
    EXPECT_EQ(canvas.at(box.right + 1, y), outside) << y;
  }
}

TEST_F(SkinsTest, CounterAndTrackPiecesComeFromTheResources) {
  Canvas canvas;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!FindResourceA(instance, MAKEINTRESOURCEA(9301), reinterpret_cast<LPCSTR>(RT_BITMAP)))
    GTEST_SKIP() << "the art resources are not in this build";
  const COLORREF before = canvas.at(600, 215);
  DrawCopiesCounter(canvas.dc(), instance, 1);
  bool changed = false;
  for (int y = 208; y < 226; ++y)
    for (int x = 587; x < 614; ++x) changed |= canvas.at(x, y) != before;
  EXPECT_TRUE(changed);
  EXPECT_EQ(canvas.at(614, 215), before);  // 27 pixels wide
  EXPECT_EQ(canvas.at(600, 226), before);  // 18 high
  // A strip of margin track, 10 by 33, and nothing beside it.
  DrawTrackPiece(canvas.dc(), instance, 18, ClientRect::AtSize(500, 318, 10, 33));
  EXPECT_NE(canvas.at(505, 330), before);
  EXPECT_EQ(canvas.at(510, 330), before);
  EXPECT_EQ(canvas.at(499, 330), before);
}

}  // namespace
}  // namespace quill
