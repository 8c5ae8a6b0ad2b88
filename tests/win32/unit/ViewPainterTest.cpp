// The painter drawing into a memory device context at true colour, 256 colours and 16
// colours: placement, the realised palette, the dither colours, and the left-button
// interruption with the rest invalidated.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "DocumentTestSupport.h"
#include "image/DocumentRecord.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/ViewPainter.h"
#include "shell/DisplayTables.h"
#include "shell/Helpers.h"

namespace quill::test {
namespace {

// No test here paints this colour, so a pixel that still reads (1, 2, 3) was never written. Its
// three unequal bytes would also show up swapped channels.
constexpr COLORREF kUntouched = RGB(1, 2, 3);

// A 24-bit memory surface to paint into, read back pixel by pixel.
class Surface {
 public:
  Surface(int w, int h) : w_(w), h_(h) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, so bits_ points at the top row and at() can
    // count rows downwards from it.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // A bitmap cannot be deleted while a device context holds it, so the first one is kept and the
    // destructor puts it back before deleting this one.
    old_ = SelectObject(dc_, bitmap_);
    HBRUSH b = CreateSolidBrush(kUntouched);
    RECT all = {0, 0, w, h};
    FillRect(dc_, &all, b);
    DeleteObject(b);
    GdiFlush();
  }
  ~Surface() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Pixels lie in memory as blue, green, red and come back as red, green, blue. GDI batches its
  // drawing, so it is flushed before the bits are read directly.
  std::tuple<int, int, int> at(int x, int y) const {
    GdiFlush();
    // Rows are padded to a multiple of four bytes: a width of 10 needs 30 bytes and takes (30 + 3)
    // & ~3 = 32.
    const std::uint8_t* p = bits_ + y * ((w_ * 3 + 3) & ~3) + 3 * x;
    return {p[2], p[1], p[0]};
  }
  bool untouched(int x, int y) const { return at(x, y) == std::make_tuple(1, 2, 3); }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  std::uint8_t* bits_ = nullptr;
};

// A view record of its own (as preview panes make them) around an Image.
class Record {
 public:
  Record(Image image, int zoom) {
    block_ = AllocDocumentRecord();
    RecordLock r(block_);
    ImageLock lock(image);
    r->width = static_cast<std::uint16_t>(lock.width());
    r->height = static_cast<std::uint16_t>(lock.height());
    r->headerBytes = static_cast<std::uint16_t>(lock.headerBytes());
    r->zoom = zoom;
    // The record takes over the pixel block here, which is why the destructor frees it and not the
    // Image.
    r->image = image.release();
  }
  // The inner scope ends the lock before the record's own block is freed. The image and any
  // palette that painting left in the record go first, while their handles can still be read.
  ~Record() {
    {
      RecordLock r(block_);
      FreeBlock(r->image);
      if (r->palette) DeleteObject(static_cast<HPALETTE>(r->palette));
    }
    FreeBlock(block_);
  }
  BlockHandle block() const { return block_; }
  HPALETTE palette() const {
    RecordLock r(block_);
    return static_cast<HPALETTE>(r->palette);
  }
  // For a palette GetObject stores just a WORD holding the number of entries. A record without a
  // palette counts as 0.
  int paletteEntries() const {
    WORD n = 0;
    HPALETTE p = palette();
    if (p) GetObjectA(p, sizeof n, &n);
    return p ? n : 0;
  }

 private:
  BlockHandle block_;
};

// The display tables for a depth, as start-up builds them.
class Display {
 public:
  // display_ keeps a pointer to this object's own gamma_, so a Display must outlive its painting,
  // and a copy would still point into the first one. The dither tables are a block that the
  // destructor frees.
  explicit Display(int depth) : gamma_(BuildGammaTables(1.0, 1.0, 1.0)) {
    display_.depth = depth;
    display_.gamma = &gamma_;
    display_.ditherTables = BuildDitherTables(gamma_, depth);
  }
  ~Display() { FreeBlock(display_.ditherTables); }
  const ViewDisplay& get() const { return display_; }

 private:
  GammaTables gamma_;
  ViewDisplay display_;
};

// Asks for the whole client area; a test that wants less narrows q.paint afterwards. The zoom is
// not part of the request but travels in the record.
ViewPaintRequest Centred(const Record& r, int cw, int ch) {
  ViewPaintRequest q;
  q.record = r.block();
  q.mode = ViewMode::Centred;
  q.clientWidth = cw;
  q.clientHeight = ch;
  q.paint = {0, 0, cw, ch};
  return q;
}

class Painter : public ::testing::Test {
 protected:
  PlatformFixture platform;
};

TEST_F(Painter, TrueColourCentredPane) {
  Display display(24);
  // Zoom 3 shows each image pixel four times in both directions: 10 * 4 = 40, which leaves a
  // margin of (100 - 40) / 2 = 30 on every side.
  Record record(FlatRgb(10, 10, 200, 100, 50), 3);
  Surface s(100, 100);
  const ViewPaintResult r = PaintViewInto(s.dc(), Centred(record, 100, 100), display.get());
  EXPECT_TRUE(r.drew);
  EXPECT_FALSE(r.interrupted);
  // 40 x 40 pixels from (30, 30).
  EXPECT_EQ(s.at(30, 30), std::make_tuple(200, 100, 50));
  EXPECT_EQ(s.at(69, 69), std::make_tuple(200, 100, 50));
  EXPECT_TRUE(s.untouched(29, 30));
  EXPECT_TRUE(s.untouched(70, 69));
  EXPECT_TRUE(s.untouched(50, 70));
  EXPECT_EQ(record.palette(), nullptr) << "no palette for true colour on a true-colour display";
}

TEST_F(Painter, OnlyTheRequestedRectangle) {
  Display display(24);
  Record record(FlatRgb(100, 100, 9, 9, 9), 0);
  Surface s(100, 100);
  ViewPaintRequest q = Centred(record, 100, 100);
  // Right and bottom are exclusive, so the last painted pixel is (29, 39). The image fills the
  // surface at zoom 0, so only this rectangle can keep (9, 20) and (30, 39) unpainted.
  q.paint = {10, 20, 30, 40};
  PaintViewInto(s.dc(), q, display.get());
  EXPECT_EQ(s.at(10, 20), std::make_tuple(9, 9, 9));
  EXPECT_EQ(s.at(29, 39), std::make_tuple(9, 9, 9));
  EXPECT_TRUE(s.untouched(30, 39));
  EXPECT_TRUE(s.untouched(9, 20));
}

TEST_F(Painter, TwoFiftySixColourDisplayRealisesTheCubeAndDithers) {
  Display display(8);
  Record record(FlatRgb(64, 64, 128, 128, 128), 0);
  Surface s(64, 64);
  PaintViewInto(s.dc(), Centred(record, 64, 64), display.get());
  // 216 is 6 * 6 * 6, six levels for each channel in steps of 51.
  EXPECT_EQ(record.paletteEntries(), 216);
  std::set<std::tuple<int, int, int>> seen;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      seen.insert(s.at(x, y));
      // The dither pattern has to repeat every 8 pixels across and down, so each pixel is compared
      // with its counterpart in the top left tile. The assertion stops at the first mismatch
      // instead of reporting up to 4096.
      ASSERT_EQ(s.at(x, y), s.at(x % 8, y % 8)) << x << "," << y;
    }
  // Grey 128 falls between the levels 2 * 51 = 102 and 3 * 51 = 153, so the dither may mix those
  // two greys and nothing else.
  EXPECT_EQ(seen, (std::set<std::tuple<int, int, int>>{{102, 102, 102}, {153, 153, 153}}));
}

TEST_F(Painter, SixteenColourDisplayUsesTheEightColours) {
  Display display(4);
  Record record(FlatRgb(8, 8, 255, 0, 255), 0);
  Surface s(8, 8);
  PaintViewInto(s.dc(), Centred(record, 8, 8), display.get());
  EXPECT_EQ(record.paletteEntries(), 8);
  // Each channel of this colour is already at 0 or 255, so it must come out flat, with no
  // dithering at either corner.
  EXPECT_EQ(s.at(0, 0), std::make_tuple(255, 0, 255));
  EXPECT_EQ(s.at(7, 7), std::make_tuple(255, 0, 255));
}

TEST_F(Painter, IndexedImagesThroughTheirOwnTable) {
  Display display(24);
  Image image = Image::Create(4, 1, 8, 256);
  {
    ImageLock lock(image);
    std::uint8_t* c = lock.colour(7);
    c[0] = 30;   // blue
    c[1] = 60;   // green
    c[2] = 90;   // red
    // Only pixel 2 uses the entry set above. The others are expected to be index 0 and black, so
    // the test also relies on a new image starting out zeroed.
    lock.rowFromTop(0)[2] = 7;
  }
  Record record(std::move(image), 0);
  Surface s(4, 1);
  PaintViewInto(s.dc(), Centred(record, 4, 1), display.get());
  // An indexed image gets a palette even on a true-colour display, unlike the 24-bit image in the
  // first test.
  EXPECT_EQ(record.paletteEntries(), 256);
  EXPECT_EQ(s.at(2, 0), std::make_tuple(90, 60, 30));
  EXPECT_EQ(s.at(0, 0), std::make_tuple(0, 0, 0));
}

// Presses the left button from the n-th poll on.
class ButtonAfter final : public AbortKeys {
 public:
  explicit ButtonAfter(int n) : n_(n) {}
  bool escapePressed() override { return false; }
  // The count goes up before the comparison: with n = 4 the first three polls answer false, and
  // the fourth and all later ones true.
  bool leftButtonPressed() override { return ++polls_ >= n_; }

 private:
  int n_, polls_ = 0;
};

TEST_F(Painter, TheLeftButtonStopsBetweenRows) {
  Display display(24);
  Record record(FlatRgb(20, 20, 50, 60, 70), 0);
  Surface s(20, 20);
  ButtonAfter button(4);
  // The button is a local object, so the fixture's keys are installed again right after the paint,
  // before it goes out of scope.
  InstallPlatform({&platform.blocks, &button, &platform.messages});
  const ViewPaintResult r = PaintViewInto(s.dc(), Centred(record, 20, 20), display.get());
  InstallPlatform({&platform.blocks, &platform.keys, &platform.messages});
  EXPECT_TRUE(r.interrupted);
  // There is one poll ahead of each row: three pass and rows 0 to 2 are drawn, then the fourth
  // stops the paint at row 3. The unpainted part runs from there to the exclusive bottom, 20.
  EXPECT_EQ(r.unpainted.top, 3);
  EXPECT_EQ(r.unpainted.bottom, 20);
  EXPECT_EQ(s.at(5, 2), std::make_tuple(50, 60, 70));
  EXPECT_TRUE(s.untouched(5, 3));
}

TEST_F(Painter, PaintViewMarksTheRestForLater) {
  DocumentWorld world;
  Display display(24);
  // The override points at the local display, so it is taken back at the end of the test.
  OverrideViewDisplay(&display.get());
  HWND d = world.Open(40, 40, "c:\\a.bmp");
  // Documents are never seen; this one is brought into view so that it has something
  // to paint.
  ShowWindow(world.main(), SW_SHOWNA);
  SetWindowPos(d, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Showing the window may have left it invalid. Clearing that first makes the update region
  // checked below come only from the InvalidateRect and the paint that follow.
  ValidateRect(d, nullptr);
  ButtonAfter button(6);
  InstallPlatform({&world.platform.blocks, &button, &world.platform.messages});
  InvalidateRect(d, nullptr, FALSE);
  // The result 1 reports an interrupted paint. Five polls pass and the sixth stops it, so rows 0
  // to 4 are done and the update region must start at 5.
  EXPECT_EQ(PaintView(d, kPaintScrolled), 1);
  InstallPlatform({&world.platform.blocks, &world.platform.keys, &world.platform.messages});
  RECT update;
  ASSERT_TRUE(GetUpdateRect(d, &update, FALSE));
  EXPECT_EQ(update.top, 5);
  EXPECT_EQ(update.bottom, 40);
  EXPECT_EQ(PaintView(d, kPaintScrolled), 0) << "with the button up the rest paints";
  EXPECT_FALSE(GetUpdateRect(d, &update, FALSE));
  // The full-screen mode paints the active document; without one it only validates.
  DestroyWindow(d);
  InvalidateRect(world.main(), nullptr, FALSE);
  EXPECT_EQ(PaintView(world.main(), kPaintFullScreen), 0);
  EXPECT_FALSE(GetUpdateRect(world.main(), &update, FALSE));
  ShowWindow(world.main(), SW_HIDE);
  OverrideViewDisplay(nullptr);
}

// The test opens a document but never asks for a paint, so the message is expected to find no
// palette and answer 0.
TEST_F(Painter, RealizeViewPaletteNeedsAPalette) {
  DocumentWorld world;
  HWND d = world.Open(10, 10, "c:\\a.bmp");
  EXPECT_EQ(SendMessageA(d, kRealizeViewPalette, 0, 0), 0);
}

}  // namespace
}  // namespace quill::test
