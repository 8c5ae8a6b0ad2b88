// The Rotate dialog: "Degree:" box 100 and the angle dial 101. Typing an angle points the
// dial; pointing the dial writes its angle into the box.
#include <cstdio>

#include "controls/ControlRules.h"
#include "controls/win32/Controls.h"
#include "ops/win32/GeometryCommands.h"
#include "ops/win32/GeometryDialogIds.h"
#include "shell/Helpers.h"
#include "shell/win32/ShellHelpers.h"

namespace quill {
namespace {

// How far from the dial's centre a typed angle is pointed: far outside the dial, so the
// integer point carries the angle to the degree, and the dial stores it without a repaint
// of its own.
constexpr int kPointingDistance = 1000;

struct RotateDialogState {
  bool settingBox = false;  // the box changes because of the dial or this dialog
};

RotateDialogState& StateOf(HWND dialog) {
  return *reinterpret_cast<RotateDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

POINT DialCentre(HWND dial) {
  RECT c;
  GetClientRect(dial, &c);
  return {c.right / 2, c.bottom / 2};
}

bool ReadBox(HWND dialog, std::int32_t* value) {
  char text[32];
  GetDlgItemTextA(dialog, IDC_ROTATE_ANGLE, text, sizeof text);
  return ParseWholeNumber(text, value);
}

// The set-angle request for a typed angle: a press in its direction, then the dial
// painted at once. The dial writes the angle back into the box as it paints; the user's
// own text and caret are put back, so typing "-30" is not turned into "330" on the way.
void PointDial(HWND dialog, int angle) {
  HWND dial = GetDlgItem(dialog, IDC_ROTATE_DIAL);
  if (!dial) return;
  const POINT centre = DialCentre(dial);
  const POINT stored = DialPosition();
  if ((stored.x != -1 || stored.y != -1) && !(stored.x == centre.x && stored.y == centre.y) &&
      DialAngle(stored.x - centre.x, stored.y - centre.y) == angle)
    return;  // the dial already points there (the change came from the dial)
  const DialOffset p = DialPointForAngle(angle, kPointingDistance);
  SendMessageA(dial, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x + p.dx, centre.y + p.dy));

  HWND box = GetDlgItem(dialog, IDC_ROTATE_ANGLE);
  char text[32];
  GetWindowTextA(box, text, sizeof text);
  DWORD start = 0, end = 0;
  SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  RotateDialogState& s = StateOf(dialog);
  s.settingBox = true;
  InvalidateRect(dial, nullptr, TRUE);
  UpdateWindow(dial);
  char now[32];
  GetWindowTextA(box, now, sizeof now);
  if (lstrcmpA(now, text) != 0) {
    SetWindowTextA(box, text);
    SendMessageA(box, EM_SETSEL, start, end);
  }
  s.settingBox = false;
}

void OnInit(HWND dialog, LPARAM state) {
  SetWindowLongPtrA(dialog, DWLP_USER, state);
  SetDlgItemInt(dialog, IDC_ROTATE_ANGLE, static_cast<UINT>(GeometryDialogs().lastRotateAngle), TRUE);
}

void OnAngleChanged(HWND dialog) {
  if (StateOf(dialog).settingBox) return;
  std::int32_t typed;
  if (ReadBox(dialog, &typed)) PointDial(dialog, NormaliseRotateAngle(typed));
}

void OnOk(HWND dialog) {
  std::int32_t typed;
  if (!ReadBox(dialog, &typed)) {
    Beep();
    return;
  }
  const int angle = NormaliseRotateAngle(typed);
  GeometryDialogs().lastRotateAngle = angle;
  EndDialog(dialog, angle);
}

INT_PTR CALLBACK RotateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (INT_PTR brush = DialogColours(message, wParam)) return brush;
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog, lParam);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_ROTATE_ANGLE:
          if (HIWORD(wParam) == EN_CHANGE) OnAngleChanged(dialog);
          return TRUE;
        case IDOK:
          OnOk(dialog);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

int RunRotateDialog(HWND owner) {
  RotateDialogState state;
  const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ROTATE), owner,
                                         RotateDialogProc, reinterpret_cast<LPARAM>(&state));
  return result > 0 ? static_cast<int>(result) : 0;
}

}  // namespace quill
