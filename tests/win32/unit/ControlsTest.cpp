// The program's own controls driven as a dialog would drive them: the dial writes its
// angle into control 100, tooltips stay inside the 640 by 480 window, panels paint their
// frames and hand the parent its turn.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "controls/win32/Controls.h"

namespace quill {
namespace {

int gPanelPaints = 0;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPanelPaint) {
    ++gPanelPaints;
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ControlsTest : public ::testing::Test {
 protected:
  // The control classes are registered here with their procedures, whatever other tests
  // registered or removed before.
  static void Register(const char* name, WNDPROC proc) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (GetClassInfoA(instance, name, &wc)) UnregisterClassA(name, instance);
    wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.lpszClassName = name;
    ASSERT_TRUE(RegisterClassA(&wc)) << name;
  }
  static void SetUpTestSuite() {
    Register("superwnd", SuperPanelProc);
    Register("sampwnd", SampleStripProc);
    Register("PDPopup", PopupTipProc);
    Register("supermeter", AngleMeterProc);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ControlsTestParent";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
  }
  void SetUp() override {
    parent_ = CreateWindowA("ControlsTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }
  HWND Child(const char* cls, DWORD style, int x, int y, int w, int h, int id, const char* text = "") {
    return CreateWindowA(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  }
  HWND parent_ = nullptr;
};

TEST_F(ControlsTest, DialWritesTheAngleItPointsTo) {
  HWND angle = Child("EDIT", 0, 300, 10, 60, 20, kDialAngleControl);
  HWND dial = Child("supermeter", 0, 10, 10, 150, 150, 200);
  ASSERT_NE(dial, nullptr);
  UpdateWindow(dial);
  // The centre is (75, 75) and the radius 50.
  struct Case { int x, y; const char* angle; } const cases[] = {
      {75, 40, "90"}, {75, 110, "270"}, {40, 75, "180"}, {115, 75, "0"}, {120, 76, "359"},
  };
  for (const auto& c : cases) {
    SendMessageA(dial, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    UpdateWindow(dial);
    char text[16] = {};
    GetWindowTextA(angle, text, sizeof text);
    EXPECT_STREQ(text, c.angle) << c.x << "," << c.y;
  }
  // A press outside the circle is kept but repaints nothing.
  SetWindowTextA(angle, "");
  SendMessageA(dial, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(149, 1));
  UpdateWindow(dial);
  char text[16] = {};
  GetWindowTextA(angle, text, sizeof text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(DialPosition().x, 149);
  // A repaint the pointer did not cause (the dialog uncovered) leaves the typed text.
  SetWindowTextA(angle, "370");
  InvalidateRect(dial, nullptr, TRUE);
  UpdateWindow(dial);
  GetWindowTextA(angle, text, sizeof text);
  EXPECT_STREQ(text, "370");
  SetDialPosition({-1, -1});
}

TEST_F(ControlsTest, WindowTipStaysInsideTheWindow) {
  ShowWindowTip(parent_, 630, 100, " Exit ");
  HWND tip = WindowTipPopup();
  ASSERT_NE(tip, nullptr);
  RECT r;
  GetWindowRect(tip, &r);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.top, 120);
  ShowWindowTip(parent_, 10, 470, " Help ");
  tip = WindowTipPopup();
  GetWindowRect(tip, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 450);
  EXPECT_GE(WindowTipTicks(), 1);
  // The same text again keeps the popup.
  ShowWindowTip(parent_, 10, 470, " Help ");
  EXPECT_EQ(WindowTipPopup(), tip);
  ShowWindowTip(parent_, 0, 0, nullptr);
  EXPECT_EQ(WindowTipPopup(), nullptr);
  EXPECT_EQ(WindowTipTicks(), 0);
}

TEST_F(ControlsTest, CellTipDropsItsLeadingBlankAndSitsAtTheCellsFoot) {
  HWND cell = Child("STATIC", 0, 600, 100, 115, 115, 300);
  ShowCellTip(cell, " Beach");
  HWND tip = CellTipPopup();
  ASSERT_NE(tip, nullptr);
  char text[64];
  GetWindowTextA(tip, text, sizeof text);
  EXPECT_STREQ(text, "Beach");
  RECT r;
  GetWindowRect(tip, &r);
  EXPECT_LE(r.right, 640 - 2);  // pulled back inside the parent
  EXPECT_EQ(r.bottom, 100 + 115 - 5);
  ShowCellTip(cell, nullptr);
  EXPECT_EQ(CellTipPopup(), nullptr);
}

TEST_F(ControlsTest, SunkenPanelPaintsItsFrameAndAsksTheParent) {
  HWND panel = Child("superwnd", 0x0130 | 0x0001, 20, 20, 200, 100, 400, "Unit");
  ASSERT_NE(panel, nullptr);
  gPanelPaints = 0;
  InvalidateRect(panel, nullptr, FALSE);
  UpdateWindow(panel);
  EXPECT_EQ(gPanelPaints, 1);
  HDC dc = GetDC(panel);
  EXPECT_EQ(GetPixel(dc, 100, 50), RGB(192, 192, 192));  // light-grey fill
  EXPECT_EQ(GetPixel(dc, 0, 50), RGB(128, 128, 128));    // dark grey left edge
  EXPECT_EQ(GetPixel(dc, 199, 50), RGB(255, 255, 255));  // white right edge
  ReleaseDC(panel, dc);
}

}  // namespace
}  // namespace quill
