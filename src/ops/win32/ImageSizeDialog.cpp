// The Image Size dialog: width, height, their scales and the resolution, linked as the
// form's rules say, with the "Keep Aspect Ratio" box and the data size.
#include <cstdio>

#include "ops/win32/GeometryCommands.h"
#include "ops/win32/GeometryDialogIds.h"
#include "shell/Helpers.h"
#include "shell/win32/ShellHelpers.h"

namespace quill {
namespace {

// Lives on RunImageSizeDialog's stack for the length of the modal call; the window holds only a
// pointer to it.
struct ImageSizeDialogState {
  ImageSizeForm* form;
  bool updating = false;  // the dialog itself writes the boxes
};

ImageSizeDialogState& StateOf(HWND dialog) {
  // Usable only after OnInit has stored the pointer in the dialog's user slot.
  return *reinterpret_cast<ImageSizeDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

struct BoxOf {
  int id;
  SizeBox box;
};
// Pairs each editable control with its form value. The table drives the writing of the boxes, the
// check on OK and the message dispatch, so a new box needs a row here and a case in ValueOf.
constexpr BoxOf kBoxes[] = {
    {IDC_SIZE_WIDTH, SizeBox::Width},           {IDC_SIZE_HEIGHT, SizeBox::Height},
    {IDC_SIZE_WIDTH_SCALE, SizeBox::WidthScale}, {IDC_SIZE_HEIGHT_SCALE, SizeBox::HeightScale},
    {IDC_SIZE_RESOLUTION, SizeBox::Resolution},
};

std::int32_t ValueOf(const ImageSizeForm& f, SizeBox box) {
  switch (box) {
    case SizeBox::Width: return f.width;
    case SizeBox::Height: return f.height;
    case SizeBox::WidthScale: return f.widthScale;
    case SizeBox::HeightScale: return f.heightScale;
    default: return f.resolution;
  }
}

bool ReadBox(HWND dialog, int id, std::int32_t* value) {
  char text[32];
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return ParseWholeNumber(text, value);
}

void ShowNumber(HWND dialog, int id, long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", value);
  SetDlgItemTextA(dialog, id, text);
}

void ShowDataSize(HWND dialog, const ImageSizeForm& f) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld K", static_cast<long long>(DataSizeKilobytes(f)));
  SetDlgItemTextA(dialog, IDC_SIZE_DATA_SIZE, text);
}

// Writes every box but the one being edited (its caret stays where the user left it).
void ShowBoxes(HWND dialog, int except) {
  ImageSizeDialogState& s = StateOf(dialog);
  // Setting an edit control's text sends EN_CHANGE before the call returns. The flag makes
  // OnBoxChanged ignore those messages; without it each written box would be fed back into the
  // form as if the user had typed it.
  s.updating = true;
  for (const BoxOf& b : kBoxes)
    if (b.id != except) ShowNumber(dialog, b.id, ValueOf(*s.form, b.box));
  ShowDataSize(dialog, *s.form);
  s.updating = false;
}

void OnInit(HWND dialog, LPARAM lParam) {
  // Has to come first, because StateOf reads this slot in the next line and again in ShowBoxes.
  SetWindowLongPtrA(dialog, DWLP_USER, lParam);
  const ImageSizeForm& f = *StateOf(dialog).form;
  ShowNumber(dialog, IDC_SIZE_OLD_WIDTH, f.originalWidth);
  ShowNumber(dialog, IDC_SIZE_OLD_HEIGHT, f.originalHeight);
  ShowNumber(dialog, IDC_SIZE_OLD_RESOLUTION, f.originalResolution);
  CheckDlgButton(dialog, IDC_SIZE_KEEP_ASPECT, f.keepAspect ? BST_CHECKED : BST_UNCHECKED);
  // No box has id 0, so all five are written.
  ShowBoxes(dialog, 0);
}

void OnBoxChanged(HWND dialog, const BoxOf& b) {
  ImageSizeDialogState& s = StateOf(dialog);
  if (s.updating) return;
  std::int32_t value;
  // Text that is not a number leaves the form and the other boxes at their last values.
  if (!ReadBox(dialog, b.id, &value)) {
    Beep();
    return;
  }
  SetSizeBox(*s.form, b.box, value);
  ShowBoxes(dialog, b.id);
}

// The choice is stored at the click, in the form and in the shared dialog settings, so it outlasts
// Cancel and the next form is opened with it.
void OnKeepAspect(HWND dialog) {
  ImageSizeForm& f = *StateOf(dialog).form;
  f.keepAspect = IsDlgButtonChecked(dialog, IDC_SIZE_KEEP_ASPECT) == BST_CHECKED;
  GeometryDialogs().keepAspect = f.keepAspect;
}

void OnOk(HWND dialog) {
  ImageSizeForm& f = *StateOf(dialog).form;
  // Every box must hold a number: a box left with other text would otherwise pass on
  // its last value unseen.
  for (const BoxOf& b : kBoxes) {
    // Parsed only as a check: OnBoxChanged has already put the number into the form.
    std::int32_t value;
    if (!ReadBox(dialog, b.id, &value)) {
      Beep();
      return;
    }
  }
  if (!ImageSizeAcceptable(f)) {
    Beep();
    return;
  }
  EndDialog(dialog, 1);
}

INT_PTR CALLBACK ImageSizeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // A nonzero brush is returned at once as the procedure's result, ahead of the dialog's own
  // messages.
  if (INT_PTR brush = DialogColours(message, wParam)) return brush;
  if (message == WM_INITDIALOG) {
    OnInit(dialog, lParam);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  for (const BoxOf& b : kBoxes)
    if (b.id == id) {
      // Other notifications of a box, such as a change of focus, count as handled but do nothing.
      if (HIWORD(wParam) == EN_CHANGE) OnBoxChanged(dialog, b);
      return TRUE;
    }
  switch (id) {
    case IDC_SIZE_KEEP_ASPECT:
      if (HIWORD(wParam) == BN_CLICKED) OnKeepAspect(dialog);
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
}

}  // namespace

// The form is edited in place while the user types, so after Cancel it still holds the changed
// values and the caller has to disregard it.
bool RunImageSizeDialog(HWND owner, ImageSizeForm* form) {
  ImageSizeDialogState state{form};
  // Only OnOk ends the dialog with 1; the 0 of Cancel and the -1 of a dialog that could not be
  // created both give false.
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_IMAGE_SIZE), owner,
                         ImageSizeDialogProc, reinterpret_cast<LPARAM>(&state)) == 1;
}

}  // namespace quill
