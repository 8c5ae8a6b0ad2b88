// The main window: the 640 by 480 captionless popup that is the whole user interface. Its
// rules live in shell/MainWindowModel.h; this is the window procedure and what the other
// parts of the program call on it.
#pragma once

#include <windows.h>

#include "shell/MainWindowModel.h"

namespace quill {

constexpr int kMainWidth = 640;
constexpr int kMainHeight = 480;
constexpr UINT_PTR kMainTimer = 101;
constexpr UINT kMainTimerPeriod = 100;

// Posted to itself to open the next name handed over by a second instance.
constexpr UINT kOpenHandedOver = WM_APP + 1;

// Private messages the main window takes from its children and the other parts.
// A picture from the scanner or camera: wParam the Image handle (0 is ignored).
constexpr UINT kAcquiredPictureMessage = 1024;
// The album strip's range: wParam the largest scroll row, lParam the current row.
constexpr UINT kStripRangeMessage = 4524;
// The page's photo-size readouts: label sheets wParam (width << 8) | height in tenths of
// an inch and lParam the sheet's name (a C string); packed photos wParam the piece's
// (height << 8) | width in inches and lParam the photo's (height << 16) | width.
constexpr UINT kLabelReadoutMessage = 5033;
constexpr UINT kPackedReadoutMessage = 5034;
// The number of pages of the layout-sample strip: wParam the count.
constexpr UINT kStripPageCountMessage = 6026;

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the main window centred on the screen; nullptr on failure.
HWND CreateMainWindow(HINSTANCE instance);

// The main window's state (screen, copies, layout kind and label family, margin, tips on
// as the sound switch, ...), or null when there is no main window.
const MainWindowState* MainWindowStateOf(HWND mainWindow);
// The about window closed: the "Get Photos" pulse may run again.
void NotifyAboutClosed(HWND mainWindow);
// The page may have changed between empty and not empty: the layout skin follows.
void NotifyPageChanged(HWND mainWindow);
// The edit screen set an intensity: the intensity slider's thumb moves there.
void ShowIntensityOnSlider(HWND mainWindow, int intensity);
// The layout screen's page view ("viewwnd") and layout-sample strip ("sampwnd"), or null
// while another screen is shown.
HWND PageViewWindow(HWND mainWindow);
HWND LayoutStripWindow(HWND mainWindow);

}  // namespace quill
