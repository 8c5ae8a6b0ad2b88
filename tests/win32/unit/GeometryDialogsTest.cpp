// The Rotate and Image Size dialogs driven as a user would: typing into the boxes,
// pointing the dial, OK and Cancel, with the beeps that refuse what is not a number; and
// the geometry commands on a real document.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "TestSupport.h"
#include "controls/ControlRules.h"
#include "image/DocumentRecord.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/ViewPainter.h"
#include "ops/Flip.h"
#include "ops/Rotate.h"
#include "shell/CommandIds.h"
#include "shell/ProcessState.h"
#include "shell/win32/ShellState.h"
#include "controls/win32/Controls.h"
#include "ops/GeometryDialogs.h"
#include "ops/win32/GeometryCommands.h"
#include "ops/win32/GeometryDialogIds.h"
#include "shell/win32/WindowClasses.h"

namespace quill {
namespace {

// Steps run one per timer tick while a modal dialog of this thread is open.
struct DialogScript {
  // The dialog's caption, by which each tick finds the window.
  const char* title = nullptr;
  std::vector<std::function<void(HWND)>> steps;
  // Index of the step to run next. It equals steps.size() once all have run.
  std::size_t next = 0;
  UINT_PTR timer = 0;
};
// A timer callback gets no pointer of its own, so the running script is reached through this
// global. There can be one at a time, so RunScripted must not be nested.
DialogScript* gScript = nullptr;

// The dialog's own modal loop dispatches the timer, so the steps run on the test's thread inside
// run(). Ticks that come before the dialog exists do nothing and use up no step.
void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!gScript || gScript->next >= gScript->steps.size()) return;
  // #32770 is the system's class name for dialogs. Together with the caption it keeps other
  // windows with the same title out.
  HWND dialog = FindWindowA("#32770", gScript->title);
  if (!dialog) return;
  // Paints still pending from the dialog's opening come first, as they would for a user
  // (the dial writes its angle into the box as it paints).
  RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  // next moves on before the step's body runs, so a tick that arrives while the step handles
  // messages cannot start the same step twice.
  gScript->steps[gScript->next++](dialog);
}

// Runs run(), which opens a modal dialog and returns when it closes, while the timer plays the
// steps. One of the steps must close the dialog, or run() never returns.
template <typename Run>
auto RunScripted(const char* title, std::vector<std::function<void(HWND)>> steps, Run run) {
  DialogScript script;
  script.title = title;
  script.steps = std::move(steps);
  gScript = &script;
  // Without a window SetTimer ignores the id passed and returns a new one, which KillTimer needs.
  script.timer = SetTimer(nullptr, 0, 30, ScriptTick);
  auto result = run();
  KillTimer(nullptr, script.timer);
  // script is a local, so the pointer is cleared before it goes. A tick still in the queue then
  // finds nullptr and returns.
  gScript = nullptr;
  // A dialog that closed too early would leave steps, and the checks in them, unrun.
  EXPECT_EQ(script.next, script.steps.size()) << "every step ran";
  return result;
}

std::string BoxText(HWND dialog, int id) {
  char text[64];
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Replaces the whole text at once. The edit control still reports the change to its dialog, which
// is what makes the dial and the other boxes follow.
void Type(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
// Sent, not posted, so the dialog has handled the click by the time this returns.
void Press(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// DialPosition is a point in the dial's client area. Measured from the centre it gives the angle,
// counted counter-clockwise: straight up is 90 although y grows downwards.
int DialPointsAt(HWND dialog) {
  HWND dial = GetDlgItem(dialog, IDC_ROTATE_DIAL);
  RECT c;
  GetClientRect(dial, &c);
  const POINT p = DialPosition();
  return DialAngle(p.x - c.right / 2, p.y - c.bottom / 2);
}

class GeometryDialogsWin32 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallControlProcedures();
    RegisterWindowClasses(GetModuleHandleA(nullptr));  // a second registration fails harmlessly
  }
  void SetUp() override {
    InstallPlatform({nullptr, nullptr, &messages});
    // The remembered angle and the dial's point outlive a dialog, so both are reset, or one test's
    // values would show in the next.
    GeometryDialogs() = GeometryDialogMemory();
    SetDialPosition({-1, -1});
  }
  // The platform holds a pointer to messages, a member of this fixture, so it has to be taken out
  // before the fixture is destroyed.
  void TearDown() override { InstallPlatform({}); }
  test::ScriptedMessages messages;
};

TEST_F(GeometryDialogsWin32, TypedAnglesPointTheDialAndAreNormalisedOnOk) {
  struct Case {
    const char* typed;
    // One turn is added or taken away: 370 - 360 = 10 and -30 + 360 = 330.
    int result;
  } const cases[] = {{"370", 10}, {"-30", 330}, {"45", 45}, {"0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int result = RunScripted(
        "Rotate",
        {[&](HWND d) {
           Type(d, IDC_ROTATE_ANGLE, c.typed);
           EXPECT_EQ(DialPointsAt(d), NormaliseRotateAngle(std::stoi(c.typed)));
           // The dial paints at once; the box keeps what the user typed (a later repaint
           // of the dial may write the same angle normalised).
           EXPECT_EQ(BoxText(d, IDC_ROTATE_ANGLE), c.typed);
         },
         [&](HWND d) {
           EXPECT_EQ(DialPointsAt(d), NormaliseRotateAngle(std::stoi(c.typed)));
           Press(d, IDOK);
         }},
        [] { return RunRotateDialog(nullptr); });
    EXPECT_EQ(result, c.result);
  }
  // The last case typed 0 after 45, so an OK with 0 degrees is remembered like any other angle.
  EXPECT_EQ(GeometryDialogs().lastRotateAngle, 0);
  EXPECT_EQ(messages.beeps, 0);
}

TEST_F(GeometryDialogsWin32, TheLastAngleIsShownAgain) {
  RunScripted("Rotate", {[](HWND d) { Type(d, IDC_ROTATE_ANGLE, "-30"); }, [](HWND d) { Press(d, IDOK); }},
              [] { return RunRotateDialog(nullptr); });
  EXPECT_EQ(GeometryDialogs().lastRotateAngle, 330);
  const int result = RunScripted("Rotate",
                                 {[](HWND d) {
                                   EXPECT_EQ(BoxText(d, IDC_ROTATE_ANGLE), "330");
                                   EXPECT_EQ(DialPointsAt(d), 330);
                                   Press(d, IDCANCEL);
                                 }},
                                 [] { return RunRotateDialog(nullptr); });
  // Cancel returns 0, the same as a typed 0, and leaves the remembered angle alone.
  EXPECT_EQ(result, 0) << "Cancel";
  EXPECT_EQ(GeometryDialogs().lastRotateAngle, 330);
}

TEST_F(GeometryDialogsWin32, PointingTheDialWritesItsAngle) {
  const int result = RunScripted(
      "Rotate",
      {[](HWND d) {
         HWND dial = GetDlgItem(d, IDC_ROTATE_DIAL);
         RECT c;
         GetClientRect(dial, &c);
         // Straight up from the centre, inside the dial.
         SendMessageA(dial, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right / 2, c.bottom / 2 - c.bottom / 5));
         // The dial writes its angle into the box while painting, so the paint is forced before
         // the next step reads the box.
         UpdateWindow(dial);
       },
       [](HWND d) {
         EXPECT_EQ(BoxText(d, IDC_ROTATE_ANGLE), "90");
         Press(d, IDOK);
       }},
      [] { return RunRotateDialog(nullptr); });
  EXPECT_EQ(result, 90);
}

TEST_F(GeometryDialogsWin32, ANonNumberBeepsAndKeepsTheDialogOpen) {
  const int result = RunScripted("Rotate",
                                 {[](HWND d) {
                                    Type(d, IDC_ROTATE_ANGLE, "ten");
                                    Press(d, IDOK);
                                  },
                                  [this](HWND d) {
                                    // That this step runs at all shows the dialog stayed open
                                    // after OK.
                                    EXPECT_EQ(messages.beeps, 1);
                                    Press(d, IDCANCEL);
                                  }},
                                 [] { return RunRotateDialog(nullptr); });
  EXPECT_EQ(result, 0);
}

TEST_F(GeometryDialogsWin32, ImageSizeKeepsTheAspect) {
  // The resolution is in pixels per metre: 2835 x 0.0254 is 72 per inch, the number the box shows.
  ImageSizeForm form = OpenImageSizeForm(800, 600, 2835, 24, true);
  const bool ok = RunScripted(
      "Image Size",
      {[](HWND d) {
         EXPECT_EQ(BoxText(d, IDC_SIZE_OLD_WIDTH), "800");
         EXPECT_EQ(BoxText(d, IDC_SIZE_OLD_RESOLUTION), "72");
         EXPECT_EQ(IsDlgButtonChecked(d, IDC_SIZE_KEEP_ASPECT), BST_CHECKED);
         Type(d, IDC_SIZE_WIDTH, "400");
       },
       [](HWND d) {
         // Only the width was typed. 400 of 800 is 50 percent, and with the aspect kept the height
         // follows: 600 / 2 = 300.
         EXPECT_EQ(BoxText(d, IDC_SIZE_HEIGHT), "300");
         EXPECT_EQ(BoxText(d, IDC_SIZE_WIDTH_SCALE), "50");
         EXPECT_EQ(BoxText(d, IDC_SIZE_HEIGHT_SCALE), "50");
         // 24 x 300 x 400 is 2,880,000 bits, and 8192 bits make 1 K. That is 351 in whole numbers,
         // and the 1 added gives 352.
         EXPECT_EQ(BoxText(d, IDC_SIZE_DATA_SIZE), "352 K");  // 24 x 300 x 400 / 8192 + 1
         Press(d, IDOK);
       }},
      [&] { return RunImageSizeDialog(nullptr, &form); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(form.width, 400);
  EXPECT_EQ(form.height, 300);
  EXPECT_EQ(form.resolution, 72);
}

TEST_F(GeometryDialogsWin32, ImageSizeRefusals) {
  ImageSizeForm form = OpenImageSizeForm(800, 600, 2835, 24, true);
  const bool ok = RunScripted(
      "Image Size",
      {[](HWND d) { Press(d, IDOK); },  // nothing changed: a beep
       [this](HWND d) {
         // The beeps are counted over the whole dialog, so each step expects one more than the
         // step before.
         EXPECT_EQ(messages.beeps, 1);
         Type(d, IDC_SIZE_WIDTH, "wide");  // not a number: a beep, the others stay
       },
       [this](HWND d) {
         EXPECT_EQ(messages.beeps, 2);
         EXPECT_EQ(BoxText(d, IDC_SIZE_HEIGHT), "600");
         Press(d, IDOK);  // the box still holds no number
       },
       [this](HWND d) {
         EXPECT_EQ(messages.beeps, 3);
         // Keep-aspect off: the height no longer follows.
         SendDlgItemMessageA(d, IDC_SIZE_KEEP_ASPECT, BM_CLICK, 0, 0);
         Type(d, IDC_SIZE_WIDTH, "400");
       },
       [](HWND d) {
         EXPECT_EQ(BoxText(d, IDC_SIZE_HEIGHT), "600");
         // The choice is remembered as soon as the box is switched, not on OK, so it also outlasts
         // the Cancel that follows.
         EXPECT_FALSE(GeometryDialogs().keepAspect);
         Press(d, IDCANCEL);
       }},
      [&] { return RunImageSizeDialog(nullptr, &form); });
  EXPECT_FALSE(ok);
}

TEST_F(GeometryDialogsWin32, ImageSizeWithOnlyANewResolution) {
  ImageSizeForm form = OpenImageSizeForm(800, 600, 2835, 24, true);
  const bool ok = RunScripted("Image Size",
                              {[](HWND d) { Type(d, IDC_SIZE_RESOLUTION, "300"); },
                               [](HWND d) { Press(d, IDOK); }},
                              [&] { return RunImageSizeDialog(nullptr, &form); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(form.resolution, 300);
  // Width and height are still 800 x 600. Only in that case can the new resolution be applied
  // without resampling.
  EXPECT_TRUE(ImageSizeAsksResolutionOnly(form));
}

// A document whose photo has a different colour in every pixel.
HWND OpenPatterned(test::DocumentWorld& world, int w, int h) {
  Image image = Image::Create(w, h, 24, 0);
  {
    // The inner block ends the lock before the image is moved into the document.
    ImageLock lock(image);
    lock.setResolution(2835, 2835);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = lock.rowFromBottom(y) + 3 * x;
        // The products wrap at 256 (x = 13 gives 260, stored as 4), but blue repeats only after 64
        // columns and green after 32 rows. Photos up to that size, such as 40 x 30, keep all their
        // colours different.
        p[0] = static_cast<std::uint8_t>(x * 20);
        p[1] = static_cast<std::uint8_t>(y * 40);
        p[2] = static_cast<std::uint8_t>(x + y);
      }
  }
  std::strcpy(CurrentFileName, "c:\\photos\\pattern.bmp");
  return CreateDocument(world.main(), std::move(image), w, h, 40);
}

// Copies whole rows, stride times height, so any padding at the row ends is compared as well.
std::vector<std::uint8_t> Pixels(const Image& image) {
  ImageLock lock(image);
  return std::vector<std::uint8_t>(lock.pixels(), lock.pixels() + std::size_t(lock.stride()) * lock.height());
}

// The document's photo, its record size and handle.
struct Photo {
  // Compared before and after a command, it tells a photo changed in place from one that was
  // replaced.
  BlockHandle handle;
  // The record keeps its own size beside the image's, and a command that turns the photo has to
  // update both.
  int width, height, recordWidth, recordHeight;
  std::int32_t resolution;
  std::vector<std::uint8_t> pixels;
};
// Pixels locks the image again while lock is still held, so this relies on image locks that can
// nest.
Photo PhotoOf(HWND document) {
  RecordLock record(ViewRecordOf(document));
  BorrowedImage image(record->image);
  ImageLock lock(record->image);
  return {record->image, lock.width(), lock.height(), record->width, record->height, lock.xResolution(),
          Pixels(image.get())};
}

class GeometryCommandsWin32 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallControlProcedures();
    RegisterWindowClasses(GetModuleHandleA(nullptr));
  }
  void SetUp() override {
    // The dialog memory and the active colour are shared by the whole process, so each test sets
    // them to known values. The colour fills the corners that a free rotation uncovers.
    GeometryDialogs() = GeometryDialogMemory();
    Shell().values.activeColour = {255, 255, 255};
  }
  test::DocumentWorld world;
};

TEST_F(GeometryCommandsWin32, QuarterTurnsAndFlipsReplaceThePhoto) {
  HWND doc = OpenPatterned(world, 5, 3);
  ASSERT_NE(doc, nullptr);
  const Photo before = PhotoOf(doc);
  Image original = Image::Create(5, 3, 24, 0);
  {
    ImageLock lock(original);
    // Both images are 5 x 3 with 24 bits and so have the same stride, which lets the rows be
    // copied in one piece.
    std::memcpy(lock.pixels(), before.pixels.data(), before.pixels.size());
  }
  struct Step {
    int command;
    std::function<Image(const Image&)> expected;
  } const steps[] = {
      {CMD_ROTATE_RIGHT, [](const Image& s) { return RotateQuarter(s, 90); }},
      {CMD_ROTATE_180, [](const Image& s) { return RotateQuarter(s, 180); }},
      {CMD_ROTATE_LEFT, [](const Image& s) { return RotateQuarter(s, 270); }},
      {CMD_FLIP_HORIZONTAL, FlipHorizontal},
      {CMD_FLIP_VERTICAL, FlipVertical},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    ASSERT_TRUE(HandleGeometryCommand(world.main(), step.command));
    const Image expected = step.expected(original);
    const Photo now = PhotoOf(doc);
    ImageLock e(expected);
    EXPECT_EQ(now.width, e.width());
    EXPECT_EQ(now.recordWidth, e.width());
    EXPECT_EQ(now.recordHeight, e.height());
    EXPECT_EQ(now.pixels, Pixels(expected));
    // The expected image follows the document, so each step builds on the one before: 5 x 3
    // becomes 3 x 5 with the first turn, stays so through the half turn, and is 5 x 3 again after
    // CMD_ROTATE_LEFT.
    original = step.expected(original);
  }
  // The photo was exchanged inside the same window, and no new document was opened.
  EXPECT_EQ(ActiveDocument(), doc);
}

TEST_F(GeometryCommandsWin32, TheTypedAngleTurnsCounterClockwiseWithTheActiveColour) {
  HWND doc = OpenPatterned(world, 40, 30);
  Shell().values.activeColour = {10, 200, 30};
  const bool changed = RunScripted("Rotate",
                                   {[](HWND d) { Type(d, IDC_ROTATE_ANGLE, "30"); },
                                    [](HWND d) { Press(d, IDOK); }},
                                   [&] { return HandleGeometryCommand(world.main(), CMD_ROTATE_DEGREES); });
  EXPECT_TRUE(changed);
  std::int32_t w, h;
  // The typed angle counts counter-clockwise, while RotatedSize counts clockwise, so 30 goes in as
  // 360 - 30 = 330.
  RotatedSize(40, 30, 330, &w, &h);
  const Photo now = PhotoOf(doc);
  EXPECT_EQ(now.recordWidth, w);
  EXPECT_EQ(now.recordHeight, h);
  EXPECT_EQ(now.pixels[0], 30);  // a corner outside the turned photo: blue, green, red
  EXPECT_EQ(now.pixels[1], 200);
  EXPECT_EQ(now.pixels[2], 10);

  // Cancel and 0 degrees change nothing.
  for (const char* answer : {"cancel", "0"}) {
    const bool again = RunScripted("Rotate",
                                   {[answer](HWND d) {
                                     if (std::string(answer) == "cancel") {
                                       Press(d, IDCANCEL);
                                     } else {
                                       Type(d, IDC_ROTATE_ANGLE, answer);
                                       Press(d, IDOK);
                                     }
                                   }},
                                   [&] { return HandleGeometryCommand(world.main(), CMD_ROTATE_DEGREES); });
    EXPECT_FALSE(again) << answer;
    // The same handle means the photo was not even replaced by an equal copy.
    EXPECT_EQ(PhotoOf(doc).handle, now.handle) << answer;
  }
}

TEST_F(GeometryCommandsWin32, ImageSizeChangesTheResolutionInPlaceOrMakesANewDocument) {
  HWND doc = OpenPatterned(world, 40, 30);
  const Photo before = PhotoOf(doc);

  // Only a new resolution, and Yes: the header of the same photo changes.
  world.platform.messages.answers = {Answer::Yes};
  bool changed = RunScripted("Image Size",
                             {[](HWND d) { Type(d, IDC_SIZE_RESOLUTION, "300"); }, [](HWND d) { Press(d, IDOK); }},
                             [&] { return HandleGeometryCommand(world.main(), CMD_IMAGE_SIZE); });
  EXPECT_TRUE(changed);
  ASSERT_EQ(world.platform.messages.shown.size(), 1u);
  EXPECT_EQ(world.platform.messages.shown[0].text, "Change resolution without creating a new document?");
  Photo now = PhotoOf(doc);
  EXPECT_EQ(now.handle, before.handle);
  // 300 per inch in pixels per metre: 300 / 0.0254 = 11811.
  EXPECT_EQ(now.resolution, 11811);
  EXPECT_EQ(now.pixels, before.pixels);

  // The same with No: a resampled copy in a new document; the photo stays.
  world.platform.messages.answers = {Answer::No};
  changed = RunScripted("Image Size",
                        {[](HWND d) { Type(d, IDC_SIZE_RESOLUTION, "150"); }, [](HWND d) { Press(d, IDOK); }},
                        [&] { return HandleGeometryCommand(world.main(), CMD_IMAGE_SIZE); });
  // The result speaks for the photo the command was given, which is unchanged, although a new
  // document has been opened.
  EXPECT_FALSE(changed);
  HWND copy = ActiveDocument();
  ASSERT_NE(copy, doc);
  char title[64];
  GetWindowTextA(copy, title, sizeof title);
  // rfind from position 0 tests the start of the title only, as the number behind the prefix is
  // not fixed.
  EXPECT_EQ(std::string(title).rfind("Untitled-Resampled-", 0), 0u) << title;
  // 150 / 0.0254 is 5905.5, rounded up.
  EXPECT_EQ(PhotoOf(copy).resolution, 5906);  // 150 dpi
  // The size in pixels stayed 40 x 30, so the copy must match the photo byte for byte.
  EXPECT_EQ(PhotoOf(copy).pixels, before.pixels);
  EXPECT_EQ(PhotoOf(doc).handle, before.handle);

  // A new size (of the copy, now active): resampled into a new document, no question.
  world.platform.messages.shown.clear();
  changed = RunScripted("Image Size",
                        {[](HWND d) { Type(d, IDC_SIZE_WIDTH, "20"); }, [](HWND d) { Press(d, IDOK); }},
                        [&] { return HandleGeometryCommand(world.main(), CMD_IMAGE_SIZE); });
  EXPECT_FALSE(changed);
  EXPECT_TRUE(world.platform.messages.shown.empty());
  ASSERT_NE(ActiveDocument(), copy);
  const Photo half = PhotoOf(ActiveDocument());
  EXPECT_EQ(half.recordWidth, 20);
  // Only the width was typed. Keep-aspect is on, so the height follows: 30 x 20 / 40 = 15.
  EXPECT_EQ(half.recordHeight, 15);
}

TEST_F(GeometryCommandsWin32, WithoutADocumentNothingHappens) {
  ASSERT_EQ(ActiveDocument(), nullptr);
  // The loop relies on the command ids from CMD_FLIP_HORIZONTAL to CMD_ROTATE_RIGHT being in
  // ascending order without foreign ids between them.
  for (int command = CMD_FLIP_HORIZONTAL; command <= CMD_ROTATE_RIGHT; ++command)
    EXPECT_FALSE(HandleGeometryCommand(world.main(), command));
  EXPECT_FALSE(HandleGeometryCommand(world.main(), CMD_STITCH));
  // CMD_STITCH does not belong to this group, so the handler would turn it down with a document
  // open as well.
  EXPECT_FALSE(IsGeometryCommand(CMD_STITCH));
}

}  // namespace
}  // namespace quill
