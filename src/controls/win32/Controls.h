// The program's own controls: framed panels ("superwnd"), parent-painted strips
// ("sampwnd"), the yellow tooltip ("PDPopup") and the angle dial ("supermeter").
#pragma once

#include <windows.h>

namespace quill {

// Messages the controls send to their parent.
constexpr UINT kPanelPaint = 2024;    // superwnd 0x100: wParam id, lParam the DC
constexpr UINT kPanelPressed = 2025;  // superwnd 0x1000: wParam id, lParam the point
constexpr UINT kStripPaint = 6024;    // sampwnd: lParam the panel
constexpr UINT kStripClicked = 6025;  // sampwnd 0x1000: wParam x, lParam the panel

constexpr UINT_PTR kTipTimer = 102;
constexpr int kDialAngleControl = 100;

// Sets the procedures of the four classes before the classes are registered.
void InstallControlProcedures();

LRESULT CALLBACK SuperPanelProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK SampleStripProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PopupTipProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK AngleMeterProc(HWND, UINT, WPARAM, LPARAM);

// Tooltip over a cell of another window; null or empty text hides it.
void ShowCellTip(HWND cell, const char* text);
// Tooltip near (x, y) of a 640 by 480 window; null or empty text hides it.
void ShowWindowTip(HWND window, int x, int y, const char* text);
// The window tip's timer-tick counter and popup, for the main window and tests.
int WindowTipTicks();
HWND WindowTipPopup();
HWND CellTipPopup();

// The dial's stored pointer position (shared by all dials; (-1, -1) when none).
POINT DialPosition();
void SetDialPosition(POINT p);

}  // namespace quill
