/*
 * Runs the platform's Open and Save As dialogs and turns the user's choice into CurrentFileName.
 * RunFileDialog records mode, style and selected type in gRun, fills one OPENFILENAMEA and blocks
 * in the modal platform call. Meanwhile one of two hooks gets the dialog's messages: ExplorerHook
 * for the added child dialog, ClassicHook for the whole old-style dialog. Both go through the same
 * helpers for the compress box and quality bar, which read gRun and DialogSettings. The settings
 * change when the user presses OK, so a cancelled dialog leaves the stored type, compression and
 * quality as they were.
 */
#include "formats/win32/FileDialogs.h"

#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <string>

#include "formats/FileTypes.h"
#include "formats/win32/DialogIds.h"
#include "shell/ProcessState.h"
#include "shell/RecentFiles.h"
#include "shell/StringTable.h"
#include "shell/win32/ShellHelpers.h"
#include "shell/win32/ShellState.h"

namespace quill {
namespace {

constexpr int kOpenHelpTopic = 600;
constexpr int kSaveHelpTopic = 603;
constexpr int kHelpIndexCommand = 450;
constexpr int kSaveTypeLabel = 2355;
constexpr const char* kOpenTitle = "Open";
constexpr const char* kSaveTitle = "Save As";

// Nonzero only while the platform call in RunFileDialog is running; FileDialogHelpTopic hands it
// out.
int gHelpTopic = 0;

// The state of the dialog that is up (one at a time: the dialogs are modal).
struct DialogRun {
  DialogMode mode = DialogMode::Open;
  bool explorer = true;
  int selected = 1;  // filter index in open mode, save type in save mode
};
DialogRun gRun;

HWND MainWindow() { return Shell().mainWindow; }

// An id the template lacks is skipped, so callers need not know which template is loaded.
void ShowControl(HWND dialog, int id, bool show) {
  if (HWND c = GetDlgItem(dialog, id)) ShowWindow(c, show ? SW_SHOW : SW_HIDE);
}

void ShowExtras(HWND extras, int selected) {
  // Recorded first because ClassicSelection falls back on it when the type list reports no
  // selection.
  gRun.selected = selected;
  const ExtraControls x = ExtraControlsFor(gRun.mode, selected);
  ShowControl(extras, IDC_FILE_COMPRESS, x.compress);
  ShowControl(extras, IDC_FILE_QUALITY_LABEL, x.quality);
  ShowControl(extras, IDC_FILE_QUALITY, x.quality);
}

void InitExtras(HWND extras, int selected) {
  const FileDialogSettings& s = DialogSettings();
  HWND bar = GetDlgItem(extras, IDC_FILE_QUALITY);
  // The range has to come before the position: a scroll bar control starts with an empty range,
  // and the position is clamped to the range in force.
  SetScrollRange(bar, SB_CTL, kMinQuality, kMaxQuality, FALSE);
  SetScrollPos(bar, SB_CTL, s.jpegQuality, TRUE);
  SetDlgItemTextA(extras, IDC_FILE_QUALITY_LABEL, QualityLabel(s.jpegQuality).c_str());
  CheckDlgButton(extras, IDC_FILE_COMPRESS, s.compress ? BST_CHECKED : BST_UNCHECKED);
  ShowExtras(extras, selected);
}

// A scroll bar control does not move its own thumb, so the new position is set here. Until OK the
// bar itself is the only place that holds the quality; StoreChoices reads it back from there.
void OnQualityScroll(HWND extras, HWND bar, int code, int thumb) {
  if (GetDlgCtrlID(bar) != IDC_FILE_QUALITY) return;
  const int quality = QualityAfterScroll(GetScrollPos(bar, SB_CTL), code, thumb);
  SetScrollPos(bar, SB_CTL, quality, TRUE);
  SetDlgItemTextA(extras, IDC_FILE_QUALITY_LABEL, QualityLabel(quality).c_str());
}

// OK: the choices are kept for the next dialog.
void StoreChoices(HWND extras, int selected) {
  FileDialogSettings& s = DialogSettings();
  if (gRun.mode == DialogMode::Open) {
    s.openFilterIndex = selected;
    return;
  }
  // Compression and quality are stored only for a type that shows their control; otherwise a
  // hidden control would overwrite a setting the user could not see.
  s.saveType = selected;
  const ExtraControls x = ExtraControlsFor(DialogMode::Save, selected);
  if (x.compress) s.compress = IsDlgButtonChecked(extras, IDC_FILE_COMPRESS) == BST_CHECKED;
  if (x.quality) s.jpegQuality = GetScrollPos(GetDlgItem(extras, IDC_FILE_QUALITY), SB_CTL);
}

// The extension the platform appends to a typed name (no dot), following the type.
std::string DefaultExtension(int selected) {
  // This filter covers several types, so no single extension can be appended; callers get an empty
  // string.
  if (gRun.mode == DialogMode::Open && selected == kAllImageFilesFilter) return std::string();
  const std::string ext = SelectedTypeExtension(gRun.mode, selected);
  return ext.empty() ? ext : ext.substr(1);
}

// Posted, not sent, so the hook returns before the main window handles the command.
void AskForHelp() {
  if (HWND main = MainWindow()) PostMessageA(main, WM_COMMAND, kHelpIndexCommand, 0);
}

// --- Explorer-style dialog: the hook serves the added child dialog -----------------------

void OnExplorerFileOk(HWND extras, OPENFILENAMEA* ofn) {
  const int selected = static_cast<int>(ofn->nFilterIndex);
  StoreChoices(extras, selected);
  // The name the dialog hands back gets the type's extension when it has none.
  const std::string path = ofn->lpstrFile;
  // The name replaces the typed one only if its terminator fits too: a buffer of 260 bytes takes
  // at most 259 characters. A longer name leaves the path as the user entered it.
  const std::string named = NameWithTypeExtension(path, gRun.mode, selected);
  if (named != path && named.size() < ofn->nMaxFile) {
    // lpstrFile is RunFileDialog's own buffer, so this changes the path that function goes on to
    // use.
    std::memcpy(ofn->lpstrFile, named.c_str(), named.size() + 1);
    // The edit box gets the name without its folder. The directory part may or may not include the
    // last backslash, hence the skip of one that is left over.
    const char* name = named.c_str() + DirectoryPart(named).size();
    if (*name == '\\') ++name;
    SendMessageA(GetParent(extras), CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(name));
  }
}

// The platform passes the colour requests of its own controls on to the hook as well;
// the program's colours apply only to the controls that are the program's.
bool IsOwnPart(HWND extras, LPARAM window) {
  // The hook asks this for every message, so the value may be a pointer or a number and not a
  // window. GetParent gives null for those, which does not match extras.
  HWND w = reinterpret_cast<HWND>(window);
  return w == extras || GetParent(w) == extras;
}

UINT_PTR CALLBACK ExplorerHook(HWND extras, UINT message, WPARAM wParam, LPARAM lParam) {
  // For colour messages a dialog procedure returns the brush directly as its result, so this comes
  // ahead of the switch. Other results follow the hook convention: 0 leaves the message to the
  // platform.
  if (IsOwnPart(extras, lParam))
    if (INT_PTR brush = DialogColours(message, wParam)) return static_cast<UINT_PTR>(brush);
  switch (message) {
    case WM_INITDIALOG: {
      const auto* ofn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
      InitExtras(extras, static_cast<int>(ofn->nFilterIndex));
      return TRUE;
    }
    case WM_HSCROLL:
      OnQualityScroll(extras, reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      auto* notify = reinterpret_cast<OFNOTIFYA*>(lParam);
      switch (notify->hdr.code) {
        case CDN_TYPECHANGE: {
          const int selected = static_cast<int>(notify->lpOFN->nFilterIndex);
          ShowExtras(extras, selected);
          const std::string ext = DefaultExtension(selected);
          // The default extension has to follow the type list, or the platform would go on
          // appending the one for the type selected when the dialog opened.
          SendMessageA(GetParent(extras), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(ext.c_str()));
          return 0;
        }
        case CDN_FILEOK:
          OnExplorerFileOk(extras, notify->lpOFN);
          // A result of 0 accepts the name and lets the dialog close; a nonzero one would keep it
          // open.
          SetWindowLongPtrA(extras, DWLP_MSGRESULT, 0);
          return 0;
        case CDN_HELP:
          AskForHelp();
          return 0;
        default:
          return 0;
      }
    }
    default:
      return 0;
  }
}

// --- Classic dialog: the hook serves the whole dialog --------------------------------------

int ClassicSelection(HWND dialog) {
  // List positions count from 0 and filter indexes from 1: the second entry is position 1 and
  // gives 2.
  const LRESULT i = SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0);
  return i == CB_ERR ? gRun.selected : static_cast<int>(i) + 1;
}

// Runs before the platform handles OK. Rewriting the edit box is therefore enough to change the
// name it goes on with, and no path buffer is touched here.
void OnClassicOk(HWND dialog) {
  const int selected = ClassicSelection(dialog);
  StoreChoices(dialog, selected);
  char typed[kPathCapacity] = {};
  GetDlgItemTextA(dialog, edt1, typed, sizeof typed);
  const std::string named = NameWithTypeExtension(typed, gRun.mode, selected);
  if (named != typed && named.size() < kPathCapacity) SetDlgItemTextA(dialog, edt1, named.c_str());
}

// Colours need no ownership test here, as the whole dialog comes from the program's template. TRUE
// ends the handling of a message; FALSE passes it on to the platform.
UINT_PTR CALLBACK ClassicHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (INT_PTR brush = DialogColours(message, wParam)) return static_cast<UINT_PTR>(brush);
  switch (message) {
    case WM_INITDIALOG: {
      const auto* ofn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
      InitExtras(dialog, static_cast<int>(ofn->nFilterIndex));
      // One template serves both modes, so saving puts its own text on this label.
      if (gRun.mode == DialogMode::Save) SetDlgItemTextA(dialog, stc2, Text(kSaveTypeLabel).c_str());
      return TRUE;
    }
    case WM_HSCROLL:
      OnQualityScroll(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case cmb1:
          // FALSE is returned all the same, so that the platform also reacts to the new type and
          // refilters its file list.
          if (HIWORD(wParam) == CBN_SELCHANGE) ShowExtras(dialog, ClassicSelection(dialog));
          return FALSE;
        case IDOK:
          OnClassicOk(dialog);
          return FALSE;  // the dialog goes on with the name as it now reads
        case pshHelp:
          AskForHelp();
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

// Returns false when the user cancels or the platform call fails, and CurrentFileName is then
// untouched. The strings behind the structure's pointers are locals that must live until the modal
// call returns.
bool RunFileDialog(HWND owner, DialogMode mode, DialogStyle style) {
  FileDialogSettings& s = DialogSettings();
  s.mode = mode;
  // gRun must be complete before the platform call, because DefaultExtension below and the hooks
  // during the call depend on it.
  gRun.mode = mode;
  gRun.explorer = style == DialogStyle::Explorer || (style == DialogStyle::ByShell && IsNewShell());
  gRun.selected = mode == DialogMode::Open ? s.openFilterIndex : s.saveType;

  const std::string filters = mode == DialogMode::Open ? OpenFilterList() : SaveFilterList();
  // The dialog starts in the most recent folder, but saving prefers the folder of the last chosen
  // save name, if there is one.
  std::string folder = Shell().recent.slot(0);
  if (mode == DialogMode::Save && !s.saveDirectory.empty()) folder = s.saveDirectory;
  const std::string defExt = DefaultExtension(gRun.selected);
  char file[kPathCapacity] = {};

  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.hInstance = Shell().instance ? Shell().instance : GetModuleHandleA(nullptr);
  // A filter list is a run of strings separated by null characters, so it must not be cut at the
  // first one.
  ofn.lpstrFilter = filters.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(gRun.selected);
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = mode == DialogMode::Open ? kOpenTitle : kSaveTitle;
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_SHOWHELP;
  if (mode == DialogMode::Save) ofn.Flags |= OFN_OVERWRITEPROMPT;
  // With a hook but without OFN_EXPLORER the platform shows the old-style dialog. The template's
  // role differs as well: here it is a child added to the standard dialog, in the other branch it
  // replaces the dialog.
  if (gRun.explorer) {
    ofn.Flags |= OFN_EXPLORER;
    ofn.lpfnHook = ExplorerHook;
    ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_FILE_EXTRAS);
    // So that the overwrite question asks about the name that will be written.
    ofn.lpstrDefExt = defExt.empty() ? nullptr : defExt.c_str();
  } else {
    ofn.lpfnHook = ClassicHook;
    ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_FILE_CLASSIC);
  }

  gHelpTopic = mode == DialogMode::Open ? kOpenHelpTopic : kSaveHelpTopic;
  const BOOL chosen = mode == DialogMode::Open ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
  gHelpTopic = 0;
  // Reset on both outcomes, so outside a dialog the mode reads Open.
  s.mode = DialogMode::Open;
  if (!chosen) return false;
  // Choosing a file is not enough for true: SetCurrentFileName's own result decides.
  if (mode == DialogMode::Open) return SetCurrentFileName(file);
  // The save name is kept in the case the user typed; the caller lowers it after a successful
  // save.
  std::memcpy(CurrentFileName, file, std::strlen(file) + 1);
  s.saveDirectory = DirectoryPart(file);
  return true;
}

bool OpenDialog(HWND owner) { return RunFileDialog(owner, DialogMode::Open, DialogStyle::ByShell); }

bool SaveAsDialog(HWND owner) { return RunFileDialog(owner, DialogMode::Save, DialogStyle::ByShell); }

int FileDialogHelpTopic() { return gHelpTopic; }

}  // namespace quill
