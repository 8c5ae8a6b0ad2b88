/*
 * Carries out the Open, Save and Save As commands by joining the file dialogs, the image reader
 * and the backup save. CurrentFileName is the channel between them: a dialog or the document's
 * title fills it, then the reader or writer uses it, so it must be set before either runs. A
 * document's window title doubles as its path, which is how a later Save finds the file.
 * HandleFileCommand serves the menu, and InstallOpenRoutes gives the shell its other ways in.
 */
#include "formats/win32/OpenSave.h"

#include <cstring>
#include <string>

#include "formats/FileTypes.h"
#include "formats/ImageFiles.h"
#include "formats/win32/FileDialogs.h"
#include "image/DocumentRecord.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/ViewPainter.h"
#include "shell/CommandIds.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "shell/win32/OpenCommands.h"
#include "shell/win32/ShellState.h"

namespace quill {
namespace {

constexpr const char* kPhotoCdExtension = ".PCD";

HWND ParentFor(HWND owner) { return owner ? owner : Shell().mainWindow; }

std::string TitleOf(HWND window) {
  char title[kPathCapacity] = {};
  GetWindowTextA(window, title, sizeof title);
  return title;
}

// The comparison ignores case, since titles may be in lower case.
bool IsPhotoCdName(const char* path) { return lstrcmpiA(PathExtension(path), kPhotoCdExtension) == 0; }

// The document's photo through the backup save, with CurrentFileName as the path.
bool SavePhotoOf(HWND document) {
  BlockHandle image = nullptr;
  {
    // The inner block ends the record lock before the save starts; only the image handle is
    // carried out of it.
    RecordLock record(ViewRecordOf(document));
    if (record) image = record->image;
  }
  if (!image) return false;
  BorrowedImage photo(image);
  if (!SaveWithBackup(photo.get(), Shell().mainWindow)) return false;
  // The saved path, in lower case, names the document from now on.
  SetCurrentFileName(CurrentFileName);
  // The title must follow the saved name, because the next SaveDocument takes its path from there.
  SetWindowTextA(document, CurrentFileName);
  return true;
}

// Creates the document of the file in CurrentFileName; the window or null.
HWND ReadIntoDocument(HWND owner) {
  // Reads whatever CurrentFileName names, so the caller sets that first. A failed read creates no
  // window.
  ReadResult r = ReadImageFile(ParentFor(owner));
  if (!r.ok()) return nullptr;
  return CreateDocument(ParentFor(owner), std::move(r.image), r.width, r.height, r.headerBytes);
}

// After a successful save the document is unmodified and its undo copy goes.
void Saved(HWND document) {
  SetModified(2);
  if (DocumentWindowHooks().dropUndo) DocumentWindowHooks().dropUndo(document);
}

}  // namespace

bool OpenImageFile(HWND owner) {
  HWND document = ReadIntoDocument(owner);
  if (!document) return false;
  // Only this path updates the recent list; the openRecent route calls ReadIntoDocument directly.
  AddRecentFile(TitleOf(document));
  return true;
}

bool SaveDocument(HWND document) {
  if (!IsDocumentWindow(document)) {
    Beep();
    return false;
  }
  const std::string title = TitleOf(document);
  std::memcpy(CurrentFileName, title.c_str(), title.size() + 1);
  // Untitled documents have no file yet, and Photo CD names are not written back, so both ask for
  // a new name.
  if (IsUntitledName(title.c_str()) || IsPhotoCdName(title.c_str())) return SaveDocumentAs(document);
  return SavePhotoOf(document);
}

bool SaveDocumentAs(HWND document) {
  if (!IsDocumentWindow(document)) {
    Beep();
    return false;
  }
  if (!SaveAsDialog(Shell().mainWindow)) return false;
  return SavePhotoOf(document);
}

// True means the command was one of these three, not that it succeeded: a cancelled dialog also
// gives true.
bool HandleFileCommand(HWND mainWindow, int command) {
  switch (command) {
    case CMD_OPEN:
      if (OpenDialog(mainWindow)) OpenImageFile(mainWindow);
      break;
    case CMD_SAVE:
    case CMD_SAVE_AS: {
      HWND active = ActiveDocument();
      const bool saved = command == CMD_SAVE ? SaveDocument(active) : SaveDocumentAs(active);
      // SetModified is given no window, so the document is marked as saved only if it is still the
      // active one.
      if (saved && ActiveDocument() == active) Saved(active);
      break;
    }
    default:
      return false;
  }
  ShowDocumentStatus();
  return true;
}

// Fills only empty routes, so one installed earlier stays and a second call changes nothing.
void InstallOpenRoutes() {
  OpenRoutes& routes = Shell().open;
  if (!routes.openByName) routes.openByName = [] { OpenImageFile(Shell().mainWindow); };
  if (!routes.openRecent) routes.openRecent = [] { return ReadIntoDocument(Shell().mainWindow) != nullptr; };
}

}  // namespace quill
