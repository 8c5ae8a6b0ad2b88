// Documents as hidden windows: creation and initial view, the active document, the zoom
// commands, the close question with its answers, closing everything, keys, and the
// full-screen view.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "DocumentTestSupport.h"
#include "image/DocumentRecord.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/FullScreenView.h"
#include "image/win32/ViewPainter.h"
#include "shell/CommandIds.h"
#include "shell/ProcessState.h"

namespace quill::test {
namespace {

// A copy of some record fields, so that no record lock is held while a test compares them or sends
// the next message.
struct RecordView {
  int zoom = 0, width = 0, height = 0, headerBytes = 0, modified = 0;
  ImageKind kind = ImageKind::None;
};

// If the record cannot be locked the defaults come back, with kind None, so a failed look shows up
// in checks of width or kind.
RecordView Look(HWND document) {
  RecordView v;
  RecordLock r(ViewRecordOf(document));
  if (!r) return v;
  v.zoom = r->zoom;
  v.width = r->width;
  v.height = r->height;
  v.headerBytes = r->headerBytes;
  v.modified = r->modified;
  v.kind = ImageKindOf(r->image);
  return v;
}

void SetRecordModified(HWND document) {
  RecordLock r(ViewRecordOf(document));
  r->modified = 1;
}

// GetWindowRect answers in screen coordinates. MapWindowPoints takes nullptr as the screen and the
// RECT as two points, its corners.
RECT PlaceInParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The size is that of the whole window. Borders and scroll bars come off it, so a test that needs
// the exact client area reads it back with GetClientRect.
void SetClient(HWND window, int w, int h) {
  SetWindowPos(window, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class Documents : public ::testing::Test {
 protected:
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const ShownMessage& m : world.platform.messages.shown) t.push_back(m.text);
    return t;
  }
  ScriptedMessages& messages() { return world.platform.messages; }
  // gtest builds a new fixture for each test, so each one starts with a new main window, and
  // whatever it leaves open is destroyed with the world.
  DocumentWorld world;
};

TEST_F(Documents, CreationGivesTheInitialViewFarOutside) {
  // Zoom 0 is one to one. A negative zoom n divides by 1 - n, so -4 shows a fifth: 1600 x 1200
  // becomes 320 x 240.
  struct Case {
    int w, h, zoom, ww, wh;
  } const cases[] = {{300, 200, 0, 300, 200}, {1600, 1200, -4, 320, 240}};
  for (const Case& c : cases) {
    HWND d = world.Open(c.w, c.h, "c:\\photos\\a.bmp");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ActiveDocument(), d);
    EXPECT_FALSE(IsWindowVisible(d));
    EXPECT_EQ(GetParent(d), world.main());
    const RECT r = PlaceInParent(d);
    EXPECT_EQ(r.right - r.left, c.ww);
    EXPECT_EQ(r.bottom - r.top, c.wh);
    // The window is centred on (10320, 10160), well outside the 640 x 480 main window. For 300 x
    // 200 the corner is at (10170, 10060).
    EXPECT_EQ(r.left, 10320 - c.ww / 2);
    EXPECT_EQ(r.top, 10160 - c.wh / 2);
    const RecordView v = Look(d);
    EXPECT_EQ(v.zoom, c.zoom);
    EXPECT_EQ(v.width, c.w);
    EXPECT_EQ(v.headerBytes, 40);
    char title[128];
    GetWindowTextA(d, title, sizeof title);
    EXPECT_STREQ(title, "c:\\photos\\a.bmp");
    EXPECT_EQ(CurrentPlatform().blocks->size(ViewRecordOf(d)), kDocumentRecordBlockBytes + 10);
  }
  EXPECT_EQ(DocumentCount(), 2);
}

TEST_F(Documents, ImagesWithATableBecomeTrueColourAndNoImageNoDocument) {
  Image indexed = Image::Create(4, 4, 8, 256);
  std::strcpy(CurrentFileName, "c:\\a.gif");
  // The header size passed in counts 256 table entries of 4 bytes, 1064 in all. The document has
  // to come back with 40, as a 24-bit image carries no table.
  HWND d = CreateDocument(world.main(), std::move(indexed), 4, 4, 40 + 4 * 256);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Look(d).kind, ImageKind::Rgb24);
  EXPECT_EQ(Look(d).headerBytes, 40);
  EXPECT_EQ(CreateDocument(world.main(), Image(), 4, 4, 40), nullptr);
  EXPECT_EQ(DocumentCount(), 1);
}

TEST_F(Documents, ClosingFreesEverythingTheRecordOwns) {
  // Counted once the fixture is up, so the difference is only what the document adds.
  const int before = world.platform.blocks.live;
  HWND d = world.Open(50, 50, "c:\\a.bmp");
  EXPECT_EQ(world.platform.blocks.live, before + 2);  // the Image and the record
  SendMessageA(d, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(d));
  EXPECT_EQ(world.platform.blocks.live, before);
  EXPECT_EQ(ActiveDocument(), nullptr);
  EXPECT_TRUE(messages().shown.empty()) << "an unmodified file is closed without a question";
}

TEST_F(Documents, ZoomCommands) {
  HWND d = world.Open(2000, 1000, "c:\\big.bmp");
  EXPECT_EQ(Look(d).zoom, -6);
  EXPECT_TRUE(ZoomCommand(215));
  // A zoom n from 0 up magnifies n + 1 times. 16384 / 2000 is 8 in whole numbers, hence zoom 7.
  EXPECT_EQ(Look(d).zoom, 7) << "16384 / 2000 - 1";
  EXPECT_EQ(messages().beeps, 1);
  int lo = 0, hi = 0;
  GetScrollRange(d, SB_HORZ, &lo, &hi);
  // The photo is now 16000 wide. The exact end of the range depends on the window's width, so the
  // check leaves 400 for it and asks for more than 15600.
  EXPECT_GT(hi, 2000 * 8 - 400);

  EXPECT_TRUE(ZoomCommand(200));
  EXPECT_FALSE(ZoomCommand(200)) << "no change";
  EXPECT_EQ(messages().beeps, 2);
  // One step down from zoom 0 gives -1, which is half size.
  EXPECT_TRUE(ZoomCommand(233));
  EXPECT_EQ(Look(d).zoom, -1);

  // A new document becomes the active one, so the next commands go to this window and d must keep
  // its zoom.
  HWND small = world.Open(10, 10, "c:\\small.bmp");
  EXPECT_TRUE(ZoomCommand(215));
  // By size alone a 10 pixel photo could go far higher, 16384 / 10 - 1 = 1637, so here the upper
  // limit of 15 decides.
  EXPECT_EQ(Look(small).zoom, 15);
  EXPECT_FALSE(ZoomCommand(232)) << "at most 15";
  EXPECT_EQ(Look(d).zoom, -1) << "only the active document changes";
}

TEST_F(Documents, FitToWindow) {
  HWND wide = world.Open(1000, 100, "c:\\wide.bmp");
  SetClient(wide, 200, 200);
  EXPECT_TRUE(ZoomCommand(234));
  // 1000 pixels into 200 need a division by 5, which is zoom -4. The height of 100 would have
  // fitted as it is, so the tighter side decides.
  EXPECT_EQ(Look(wide).zoom, -4);
  HWND small = world.Open(50, 40, "c:\\small.bmp");
  SetClient(small, 200, 200);
  EXPECT_TRUE(ZoomCommand(234));
  // The width allows 200 / 50 = 4 times and the height 200 / 40 = 5 times. The smaller wins, and 4
  // times is zoom 3.
  EXPECT_EQ(Look(small).zoom, 3);
  EXPECT_FALSE(ZoomCommand(234)) << "fitting again changes nothing";
}

TEST_F(Documents, NoActiveDocumentNoZoom) {
  EXPECT_FALSE(ZoomCommand(232));
  EXPECT_EQ(messages().beeps, 0);
}

TEST_F(Documents, TheModifiedQuestion) {
  HWND d = world.Open(20, 20, "c:\\photos\\a.bmp");
  SetModified(1);
  // The result tells the reason for asking: 1 for a modified file, 2 for a new untitled one, 0
  // when there is nothing to ask.
  EXPECT_EQ(DocumentNeedsSave(d), 1);
  messages().answers = {Answer::Cancel};
  SendMessageA(d, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(d));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].text, "The File: c:\\photos\\a.bmp\nhas been modified. Save it?");
  EXPECT_EQ(messages().shown[0].title, "Quillora 2.0");
  EXPECT_EQ(messages().shown[0].buttons, MessageButtons::YesNoCancel);
  // Cancel left the modified mark in place, so the second close request asks again and needs its
  // own answer.
  messages().answers = {Answer::No};
  SendMessageA(d, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(d));
}

TEST_F(Documents, UntitledIsAskedOnce) {
  HWND d = world.Open(20, 20, "Untitled-Grayscale-03");
  messages().answers = {Answer::Cancel};
  SendMessageA(d, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(d));
  EXPECT_EQ(Texts(), std::vector<std::string>{"The File: Untitled-Grayscale-03\nis newly created. Save it?"});
  // The asked flag stays set: the next close request closes without a question.
  SendMessageA(d, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(d));
  EXPECT_EQ(messages().shown.size(), 1u);
  // A destroyed window clears the flag.
  HWND e = world.Open(20, 20, "Untitled-TrueColor-04");
  // The call itself sets the asked flag when it returns 2, which is why the second call returns 0.
  // Had the flag survived the destruction of d, the first call would return 0 as well.
  EXPECT_EQ(DocumentNeedsSave(e), 2);
  EXPECT_EQ(DocumentNeedsSave(e), 0);
}

// Cancels the next Save As dialog that comes up, from another thread (the dialog is
// modal on the test's thread).
class CancelSaveAs {
 public:
  // The thread looks for the dialog every 25 ms, up to 400 times, so for about 10 seconds at most.
  // It posts the cancel instead of sending it, so it need not wait for the dialog to handle it.
  CancelSaveAs()
      : thread_([this] {
          for (int i = 0; i < 400 && !stop_; ++i) {
            if (HWND dialog = FindWindowA(nullptr, "Save As")) {
              PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
              seen_ = true;
              return;
            }
            Sleep(25);
          }
        }) {}
  ~CancelSaveAs() {
    // Set before the join, so that a thread that never found the dialog ends after its current
    // sleep and not after all 400 rounds.
    stop_ = true;
    thread_.join();
  }
  bool seen() const { return seen_; }

 private:
  // These stand before thread_ because members are initialised in the order of declaration, and
  // the thread uses both as soon as it starts.
  std::atomic<bool> stop_{false}, seen_{false};
  std::thread thread_;
};

TEST_F(Documents, YesWithACancelledSaveAsKeepsTheDocument) {
  HWND d = world.Open(20, 20, "Untitled-TrueColor-05");
  messages().answers = {Answer::Yes};
  {
    // Must exist before the close request: SendMessageA does not return until the modal dialog has
    // gone, so nothing on this thread could cancel it.
    CancelSaveAs cancel;
    SendMessageA(d, WM_CLOSE, 0, 0);
    // The thread sets seen_ only after posting the cancel, so the dialog may be gone a moment
    // earlier. The pause lets the flag catch up.
    Sleep(50);
    EXPECT_TRUE(cancel.seen()) << "the Save As dialog came up";
  }
  EXPECT_TRUE(IsWindow(d)) << "the photo is not thrown away";
  // The next close request asks again instead of closing silently.
  messages().answers = {Answer::No};
  SendMessageA(d, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(d));
  EXPECT_EQ(messages().shown.size(), 2u);
}

TEST_F(Documents, YesWithAFailingSaveKeepsTheDocument) {
  // The title is a full path, so Yes saves straight to it without a dialog, and the missing folder
  // makes the write fail.
  HWND d = world.Open(20, 20, "c:\\no such folder\\a.bmp");
  SetModified(1);
  messages().answers = {Answer::Yes};
  SendMessageA(d, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(d));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "The File: c:\\no such folder\\a.bmp\nhas been modified. Save it?",
                         "Insufficient disk space or disk error."}));
  // The mark has to survive the failed save, or the next close would drop the changes without a
  // question.
  EXPECT_EQ(Look(d).modified, 1);
}

TEST_F(Documents, YesWithASuccessfulSaveCloses) {
  const std::string path = WindowsTempFile("quillora-doc-save.bmp");
  // A file left by an earlier run would let the existence check below pass without a save.
  DeleteFileA(path.c_str());
  HWND d = world.Open(20, 20, path);
  SetModified(1);
  messages().answers = {Answer::Yes};
  SendMessageA(d, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(d));
  EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  DeleteFileA(path.c_str());
}

TEST_F(Documents, ClosingTheProgramAsksEachAndCancelKeepsItOpen) {
  HWND a = world.Open(20, 20, "c:\\a.bmp");
  SetModified(1);
  // SetModified acts on the active document, so each one is marked right after it is opened.
  HWND b = world.Open(20, 20, "c:\\b.bmp");
  SetModified(1);
  messages().answers = {Answer::Cancel};
  EXPECT_FALSE(CloseActiveDocuments());
  EXPECT_TRUE(IsWindow(a) && IsWindow(b));
  EXPECT_EQ(messages().shown.size(), 1u);

  // Cancel on the second one keeps the program open too.
  messages().shown.clear();
  messages().answers = {Answer::No, Answer::Cancel};
  EXPECT_FALSE(CloseActiveDocuments());
  EXPECT_EQ(messages().shown.size(), 2u);
  // Which document is asked about first is left open, so the test counts the windows that remain
  // instead of naming one.
  const int left = IsWindow(a) + IsWindow(b);
  EXPECT_EQ(left, 1);

  // One modified document is left, so a single answer is enough.
  messages().answers = {Answer::No};
  EXPECT_TRUE(CloseActiveDocuments());
  EXPECT_FALSE(IsWindow(a) || IsWindow(b));
}

TEST_F(Documents, CloseAllSparesThePageAndAsksAgainAfterCancel) {
  HWND page = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, world.main(), nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  // A child of the page view's class stays; give it the class by registering one.
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "viewwnd";
  RegisterClassA(&wc);
  HWND view = CreateWindowExA(0, "viewwnd", "", WS_CHILD, 0, 0, 10, 10, world.main(), nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(view, nullptr);
  HWND d = world.Open(20, 20, "c:\\a.bmp");
  SetModified(1);
  // The document is still there after the Cancel, so the question comes a second time and takes
  // the No.
  messages().answers = {Answer::Cancel, Answer::No};
  CloseAllDocuments();
  EXPECT_FALSE(IsWindow(d));
  EXPECT_FALSE(IsWindow(page)) << "other children go too";
  EXPECT_TRUE(IsWindow(view));
  EXPECT_EQ(messages().shown.size(), 2u) << "a Cancel is asked again";
  DestroyWindow(view);
}

TEST_F(Documents, CloseAllWithoutSavingAsksOnceForAll) {
  HWND a = world.Open(20, 20, "c:\\a.bmp");
  SetModified(1);
  HWND b = world.Open(20, 20, "Untitled-TrueColor-07");
  // One answer for two documents: the question is put once for the whole set, and No leaves both
  // open.
  messages().answers = {Answer::No};
  EXPECT_FALSE(CloseAllWithoutSaving());
  EXPECT_TRUE(IsWindow(a) && IsWindow(b));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Some files are new or have been modified. Are you "
                                              "sure you want to close them without saving?"});
  EXPECT_EQ(DocumentNeedsSave(b), 2) << "the question did not use up the untitled one's";
  messages().answers = {Answer::Yes};
  EXPECT_TRUE(CloseAllWithoutSaving());
  EXPECT_FALSE(IsWindow(a) || IsWindow(b));
  // Nothing new or modified: no question.
  messages().shown.clear();
  HWND c = world.Open(20, 20, "c:\\c.bmp");
  EXPECT_TRUE(CloseAllWithoutSaving());
  EXPECT_FALSE(IsWindow(c));
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(Documents, SetModifiedActsOnTheActiveDocument) {
  HWND a = world.Open(20, 20, "c:\\a.bmp");
  HWND b = world.Open(20, 20, "c:\\b.bmp");
  SetModified(1);
  EXPECT_EQ(Look(b).modified, 1);
  EXPECT_EQ(Look(a).modified, 0);
  // 2 is not stored as it is: the record's mark goes back to 0.
  SetModified(2);
  EXPECT_EQ(Look(b).modified, 0);
}

TEST_F(Documents, KeysScrollOnlyWhatIsLarger) {
  HWND d = world.Open(1000, 1000, "c:\\a.bmp");
  // At one to one, scroll positions and photo pixels are the same unit, which the sums below rely
  // on.
  ZoomCommand(200);
  SetClient(d, 200, 200);
  RECT client;
  GetClientRect(d, &client);
  SendMessageA(d, WM_KEYDOWN, VK_NEXT, 0);
  // Page Down moves by a full client height and the right arrow by a tenth of the client width.
  // Page Up goes back the same height, to 0.
  EXPECT_EQ(GetScrollPos(d, SB_VERT), client.bottom);
  SendMessageA(d, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(GetScrollPos(d, SB_HORZ), client.right / 10);
  SendMessageA(d, WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(GetScrollPos(d, SB_VERT), 0);

  POINT image;
  EXPECT_TRUE(ClientToImage(d, {5, 7}, &image));
  // A client point is shifted by the scroll position. Vertically that is 0 again after Page Up, so
  // y stays 7.
  EXPECT_EQ(image.x, 5 + client.right / 10);
  EXPECT_EQ(image.y, 7);
  RECT covered;
  EXPECT_TRUE(ImageRectToClient(d, {100, 0, 110, 10}, &covered));
  EXPECT_EQ(covered.left, 100 - client.right / 10);
  // The right edge lies one pixel beyond the plain shift: at a scroll position of 20, 110 would
  // become 91, while the left edge 100 becomes exactly 80.
  EXPECT_EQ(covered.right, 110 - client.right / 10 + 1);

  HWND small = world.Open(20, 20, "c:\\s.bmp");
  SendMessageA(small, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(GetScrollPos(small, SB_VERT), 0);
}

TEST_F(Documents, FullScreenView) {
  FullScreenCommand(CMD_FULL_SCREEN);
  EXPECT_EQ(FullScreenWindow(), nullptr) << "nothing without an active document";
  world.Open(100, 80, "c:\\a.bmp");
  // The main window is shown first, so that the checks can see the full-screen view hide it and
  // bring it back.
  ShowWindow(world.main(), SW_SHOWNA);
  EXPECT_TRUE(FullScreenCommand(CMD_FULL_SCREEN));
  HWND view = FullScreenWindow();
  ASSERT_NE(view, nullptr);
  char cls[64] = {}, title[64] = {};
  GetClassNameA(view, cls, sizeof cls);
  GetWindowTextA(view, title, sizeof title);
  EXPECT_STREQ(cls, "TovanelScreen");
  EXPECT_STREQ(title, "Quillora 2.0");
  EXPECT_TRUE(IsWindowVisible(view));
  EXPECT_FALSE(IsWindowVisible(world.main()));
  SendMessageA(view, WM_LBUTTONDOWN, 0, 0);
  SendMessageA(view, WM_LBUTTONDOWN, 0, 0);
  // Each plain left click adds 1. A left click with Shift and a right click each take 1 away, so
  // the offset runs 2, 1, 0, -1.
  EXPECT_EQ(FullScreenZoomOffset(), 2);
  SendMessageA(view, WM_LBUTTONDOWN, MK_SHIFT, 0);
  SendMessageA(view, WM_RBUTTONDOWN, 0, 0);
  EXPECT_EQ(FullScreenZoomOffset(), 0);
  SendMessageA(view, WM_RBUTTONDOWN, 0, 0);
  EXPECT_EQ(FullScreenZoomOffset(), -1);
  // Enter only sets the offset back to 0. The view stays open, so the Esc command after it still
  // has something to close.
  EXPECT_TRUE(FullScreenCommand(CMD_ACCEL_OK)) << "Enter";
  EXPECT_EQ(FullScreenZoomOffset(), 0);
  EXPECT_TRUE(FullScreenCommand(CMD_ACCEL_CANCEL)) << "Esc";
  EXPECT_EQ(FullScreenWindow(), nullptr);
  EXPECT_FALSE(IsWindow(view));
  EXPECT_TRUE(IsWindowVisible(world.main()));
  EXPECT_FALSE(FullScreenCommand(CMD_ACCEL_CANCEL)) << "Esc is the screens' again";
  // Command 235 again closes it.
  FullScreenCommand(CMD_FULL_SCREEN);
  EXPECT_NE(FullScreenWindow(), nullptr);
  FullScreenCommand(CMD_FULL_SCREEN);
  EXPECT_EQ(FullScreenWindow(), nullptr);
  ShowWindow(world.main(), SW_HIDE);
}

}  // namespace
}  // namespace quill::test
