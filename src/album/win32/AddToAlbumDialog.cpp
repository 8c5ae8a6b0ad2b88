// The dialog 1091 "Add To Album": a drop-down list of the photo albums; OK ends it with the
// selected index, Cancel with -1.
#include "album/win32/AddToAlbumDialog.h"

#include "album/AddToAlbum.h"
#include "album/win32/AlbumDialogIds.h"
#include "shell/win32/ShellHelpers.h"

namespace quill {
namespace {

// The ids exist both as defines for the resource script and as constants; the build stops when the
// two differ.
static_assert(IDD_ADD_TO_ALBUM == kAddToAlbumDialog && IDC_ADD_TO_ALBUM_LIST == kAddToAlbumCombo,
              "the dialog's ids");

HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_ADD_TO_ALBUM_LIST); }

// The pointer leads to the caller's vector, which outlives the dialog because DialogBoxParamA
// returns only after the dialog has ended.
void OnInit(HWND dialog, LPARAM names) {
  const auto& list = *reinterpret_cast<const std::vector<std::string>*>(names);
  HWND combo = List(dialog);
  for (const std::string& name : list)
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  if (!list.empty()) SendMessageA(combo, CB_SETCURSEL, 0, 0);
  // OnOk needs the count to judge the selection, so it is kept in the dialog's own user slot.
  SetWindowLongPtrA(dialog, DWLP_USER, static_cast<LONG_PTR>(list.size()));
}

void OnOk(HWND dialog) {
  // With nothing selected, as after an empty list, this is CB_ERR, which is -1.
  const int selection = static_cast<int>(SendMessageA(List(dialog), CB_GETCURSEL, 0, 0));
  const int count = static_cast<int>(GetWindowLongPtrA(dialog, DWLP_USER));
  EndDialog(dialog, AddToAlbumAnswer(true, selection, count));
}

INT_PTR CALLBACK AddToAlbumProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Windows takes the brush for a colour message directly from the dialog procedure's return
  // value, so it is passed on unchanged.
  if (INT_PTR brush = DialogColours(message, wParam)) return brush;
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog, lParam);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          OnOk(dialog);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, -1);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

int RunAddToAlbumDialog(HWND owner, const std::vector<std::string>& names) {
  // The list box keeps the registry's order: the combo box has no sort style.
  const INT_PTR result =
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ADD_TO_ALBUM), owner,
                      AddToAlbumProc, reinterpret_cast<LPARAM>(&names));
  // DialogBoxParamA also reports a failure as -1, which the caller then sees as Cancel.
  return result >= 0 ? static_cast<int>(result) : -1;
}

int DialogAlbumHooks::chooseAlbum(OwnerWindow owner, const std::vector<std::string>& names) {
  return RunAddToAlbumDialog(static_cast<HWND>(owner), names);
}

}  // namespace quill
