// The geometry commands of the main window on the active document: 156 and 157 flip,
// 158 to 161 rotate (161 through the Rotate dialog), 162 the Image Size dialog; and the
// two dialogs themselves.
#pragma once

#include <windows.h>

#include <functional>

#include "image/Image.h"
#include "ops/GeometryDialogs.h"

namespace quill {

// Where the undo store joins the commands. Until it is set, nothing is pending and the
// Image a command replaces is freed.
struct GeometryHooks {
  // Release the pending undo state before an operation runs, so its memory is free.
  std::function<void()> releasePendingUndo;
  // The document's Image was replaced: the undo store takes the previous one under the
  // undo name id (1012 "Flip Horz", 1013 "Flip Vert", 1015 "Rotate").
  std::function<void(HWND document, int undoId, Image previous)> recordUndo;
};
GeometryHooks& GeometryCommandHooks();

// Undo name ids of the whole-image commands.
constexpr int kUndoFlipHorizontal = 1012, kUndoFlipVertical = 1013, kUndoRotate = 1015;

// Runs command 156 to 162 on the active document. True when that document's photo
// changed (the caller marks it modified); false for other commands, with no document,
// after Cancel and when an operation gave nothing (the document is then unchanged).
// Command 162 opens its result as a new document and returns false unless only the
// resolution was changed in place.
bool HandleGeometryCommand(HWND mainWindow, int command);
bool IsGeometryCommand(int command);

// The Rotate dialog (resource 1012): the accepted angle, 1 to 359, or 0 for Cancel and
// for 0 degrees.
int RunRotateDialog(HWND owner);

// The Image Size dialog (resource 1026) on a form opened with OpenImageSizeForm: true
// with the accepted boxes in the form, false for Cancel.
bool RunImageSizeDialog(HWND owner, ImageSizeForm* form);

}  // namespace quill
