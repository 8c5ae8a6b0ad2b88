// The Rotate and Image Size dialogs driven as a user would: typing into the boxes,
// pointing the dial, OK and Cancel, with the beeps that refuse what is not a number.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "controls/ControlRules.h"
#include "controls/win32/Controls.h"
#include "ops/GeometryDialogs.h"
#include "ops/win32/GeometryCommands.h"
#include "ops/win32/GeometryDialogIds.h"
#include "shell/win32/WindowClasses.h"

namespace quill {
namespace {

// Steps run one per timer tick while a modal dialog of this thread is open.
struct DialogScript {
  const char* title = nullptr;
  std::vector<std::function<void(HWND)>> steps;
  std::size_t next = 0;
  UINT_PTR timer = 0;
};
DialogScript* gScript = nullptr;

void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!gScript || gScript->next >= gScript->steps.size()) return;
  HWND dialog = FindWindowA("#32770", gScript->title);
  if (!dialog) return;
  gScript->steps[gScript->next++](dialog);
}

template <typename Run>
auto RunScripted(const char* title, std::vector<std::function<void(HWND)>> steps, Run run) {
  DialogScript script;
  script.title = title;
  script.steps = std::move(steps);
  gScript = &script;
  script.timer = SetTimer(nullptr, 0, 30, ScriptTick);
  auto result = run();
  KillTimer(nullptr, script.timer);
  gScript = nullptr;
  EXPECT_EQ(script.next, script.steps.size()) << "every step ran";
  return result;
}

std::string BoxText(HWND dialog, int id) {
  char text[64];
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void Type(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
void Press(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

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
    GeometryDialogs() = GeometryDialogMemory();
    SetDialPosition({-1, -1});
  }
  void TearDown() override { InstallPlatform({}); }
  test::ScriptedMessages messages;
};

TEST_F(GeometryDialogsWin32, TypedAnglesPointTheDialAndAreNormalisedOnOk) {
  struct Case {
    const char* typed;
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
                                 {[](HWND d) { Type(d, IDC_ROTATE_ANGLE, "ten"); },
                                  [](HWND d) { Press(d, IDOK); },
                                  [this](HWND d) {
                                    EXPECT_EQ(messages.beeps, 1);
                                    Press(d, IDCANCEL);
                                  }},
                                 [] { return RunRotateDialog(nullptr); });
  EXPECT_EQ(result, 0);
}

TEST_F(GeometryDialogsWin32, ImageSizeKeepsTheAspect) {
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
         EXPECT_EQ(BoxText(d, IDC_SIZE_HEIGHT), "300");
         EXPECT_EQ(BoxText(d, IDC_SIZE_WIDTH_SCALE), "50");
         EXPECT_EQ(BoxText(d, IDC_SIZE_HEIGHT_SCALE), "50");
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
  EXPECT_TRUE(ImageSizeAsksResolutionOnly(form));
}

}  // namespace
}  // namespace quill
