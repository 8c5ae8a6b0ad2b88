#include "album/win32/AlbumCommands.h"

#include "album/AddToAlbum.h"
#include "album/AlbumEnvironment.h"
#include "album/win32/AddToAlbumDialog.h"
#include "image/DocumentRecord.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/ViewPainter.h"
#include "shell/CommandIds.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "shell/win32/MainWindowRoutes.h"
#include "shell/win32/ShellHelpers.h"
#include "shell/win32/ShellState.h"

namespace quill {
namespace {

DialogAlbumHooks gHooks;

// The active document's photo filed in a photo album under its own file; an untitled
// photo has no file to refer to yet.
bool AddActivePhotoToAlbum(HWND mainWindow, int) {
  HWND document = ActiveDocument();
  if (!document) {
    Beep();
    return false;
  }
  char title[kPathCapacity] = {};
  GetWindowTextA(document, title, sizeof title);
  if (IsUntitledName(title) || !SetCurrentFileName(title)) {
    Beep();
    return false;
  }
  BlockHandle record = ViewRecordOf(document);
  if (!record) return false;
  BlockHandle image = nullptr;
  {
    RecordLock lock(record);
    if (lock) image = lock->image;
  }
  if (!image) return false;
  BorrowedImage photo(image);
  AddPhotoToAlbum(mainWindow, photo.get());
  return false;  // the photo itself is unchanged
}

}  // namespace

void InstallAlbumCommands() {
  AlbumEnvironment environment;
  environment.programDirectory = ProgramDirectory();
  environment.ini = Shell().ini.get();
  environment.hooks = &gHooks;
  InstallAlbumEnvironment(environment);
  RegisterMainCommands(CMD_ADD_TO_ALBUM, CMD_ADD_TO_ALBUM, AddActivePhotoToAlbum);
}

}  // namespace quill
