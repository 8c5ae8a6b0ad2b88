/*
 * Answers small Win32 needs of the windows and dialogs, from grey backgrounds to centred drawing.
 * The functions keep no state of their own; DrawImageCentred takes the colour cube from Shell().
 */
#include "shell/win32/ShellHelpers.h"

#include "shell/Helpers.h"
#include "shell/win32/ShellState.h"

namespace quill {

INT_PTR DialogColours(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORMSGBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, RGB(192, 192, 192));
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
    }
    default:
      return 0;
  }
}

bool IsNewShell() {
  DWORD version = GetVersion();
  // GetVersion holds the major version in the lowest byte and the minor in the next, so 3.95
  // arrives as 3 and 95.
  return IsNewShellVersion(LOBYTE(LOWORD(version)), HIBYTE(LOWORD(version)));
}

int DialogFrameHeight() { return IsNewShell() ? GetSystemMetrics(SM_CYDLGFRAME) : 0; }

bool DrawImageCentred(HDC dc, BlockHandle image, int left, int top, int right, int bottom) {
  if (!image) return false;
  HPALETTE oldPalette = nullptr;
  if (Shell().colourCube) {
    oldPalette = SelectPalette(dc, Shell().colourCube, FALSE);
    RealizePalette(dc);
  }
  ImageLock lock(image);
  auto* info = reinterpret_cast<BITMAPINFO*>(lock.header());
  const int w = lock.width(), h = lock.height();
  HBITMAP bitmap = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, lock.pixels(), info,
                                  DIB_RGB_COLORS);
  bool ok = false;
  if (bitmap) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // A 100-pixel-wide image between left 10 and right 210 starts at 10 + (200 - 100) / 2 = 60. An
    // image larger than the rectangle overhangs it on both sides.
    BitBlt(dc, left + (right - left - w) / 2, top + (bottom - top - h) / 2, w, h, memory, 0, 0,
           SRCCOPY);
    // The bitmap has to leave the memory context before it is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    ok = true;
  }
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  return ok;
}

std::string ProgramDirectory() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return DirectoryOf(path);
}

char DecimalSeparator() {
  char text[8] = {};
  GetProfileStringA("intl", "sDecimal", ".", text, sizeof text);
  return text[0] ? text[0] : '.';
}

}  // namespace quill
