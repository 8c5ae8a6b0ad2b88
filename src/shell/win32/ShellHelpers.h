// Win32 helpers shared by the windows and dialogs of the program.
#pragma once

#include <windows.h>

#include <string>

#include "image/Image.h"

namespace quill {

// Every dialog procedure calls this first: light-grey backgrounds for dialogs, static
// controls and message boxes (the brush is returned, to be returned at once), 0 otherwise.
INT_PTR DialogColours(UINT message, WPARAM wParam);

// Windows 95 or later (version 3.95 and up).
bool IsNewShell();
int DialogFrameHeight();

// Draws the Image centred in the rectangle through a device bitmap of its own size,
// realising the colour cube first where it exists. False for an empty Image.
bool DrawImageCentred(HDC dc, BlockHandle image, int left, int top, int right, int bottom);

// The program file's directory with its final backslash.
std::string ProgramDirectory();

// The decimal separator of the user's settings ("sDecimal" of section "intl").
char DecimalSeparator();

}  // namespace quill
