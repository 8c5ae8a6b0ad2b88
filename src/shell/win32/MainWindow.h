// The main window: the 640 by 480 captionless popup that is the whole user interface.
#pragma once

#include <windows.h>

namespace quill {

constexpr int kMainWidth = 640;
constexpr int kMainHeight = 480;
constexpr UINT_PTR kMainTimer = 101;
constexpr UINT kMainTimerPeriod = 100;

// Posted to itself to open the next name handed over by a second instance.
constexpr UINT kOpenHandedOver = WM_APP + 1;

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the main window centred on the screen; nullptr on failure.
HWND CreateMainWindow(HINSTANCE instance);

}  // namespace quill
