/*
 * Runs a flip, rotate or resize command on the active document. Flips and rotations replace the
 * Image inside the document's record, drop the palette cached for the old one, hand the previous
 * Image to the undo hook and repaint. Image Size instead edits the resolution in place, or builds
 * a resampled Image and gives it to a new document. Record locks are held in narrow scopes, none
 * of them across a dialog or the creation of a document.
 */
#include "ops/win32/GeometryCommands.h"

#include "image/DocumentRecord.h"
#include "image/win32/DocumentWindow.h"
#include "image/win32/ViewPainter.h"
#include "ops/DocumentGeometry.h"
#include "ops/Resample.h"
#include "shell/CommandIds.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "shell/win32/ShellState.h"

namespace quill {
namespace {

constexpr int kResolutionQuestion = 2388;  // "Change resolution without creating a new document?"
constexpr int kResampledBaseName = 2274;   // "Untitled-Resampled"

int UndoIdOf(int command) {
  switch (command) {
    case CMD_FLIP_HORIZONTAL: return kUndoFlipHorizontal;
    case CMD_FLIP_VERTICAL: return kUndoFlipVertical;
    default: return kUndoRotate;
  }
}

void ReleasePendingUndo() {
  if (GeometryCommandHooks().releasePendingUndo) GeometryCommandHooks().releasePendingUndo();
}

PaletteColour ActiveColour() {
  const auto& c = Shell().values.activeColour;
  return {c[0], c[1], c[2]};
}

// The record's cached palette belongs to the Image it replaced.
void DropPalette(BlockHandle recordBlock) {
  RecordLock record(recordBlock);
  if (record && record->palette) {
    DeleteObject(static_cast<HPALETTE>(record->palette));
    record->palette = nullptr;
  }
}

bool FlipOrRotate(HWND mainWindow, HWND document, int command) {
  int dialogAngle = 0;
  if (command == CMD_ROTATE_DEGREES) {
    dialogAngle = RunRotateDialog(mainWindow);
    // Cancel and an angle of 0 both end here, before the pending undo state is released.
    if (dialogAngle == 0) return false;
  }
  ReleasePendingUndo();
  const bool flip = command == CMD_FLIP_HORIZONTAL || command == CMD_FLIP_VERTICAL;
  const int angle = flip ? 0 : RotateCommandAngle(command, dialogAngle);
  BlockHandle record = ViewRecordOf(document);
  Image previous = ApplyGeometryToRecord(record, command, angle, ActiveColour());
  // An empty Image means nothing was replaced, so the palette, the undo hook and the window are
  // left alone.
  if (!previous) return false;
  DropPalette(record);
  if (GeometryCommandHooks().recordUndo)
    GeometryCommandHooks().recordUndo(document, UndoIdOf(command), std::move(previous));
  // A flip keeps width and height, so the scroll ranges stand and the background need not be
  // erased. A quarter turn makes 640 by 480 into 480 by 640, which changes the ranges and can
  // uncover background.
  if (flip) {
    InvalidateRect(document, nullptr, FALSE);
  } else {
    UpdateScrollRanges(document);
    InvalidateRect(document, nullptr, TRUE);
    UpdateWindow(document);
  }
  return true;
}

bool ImageSizeCommand(HWND mainWindow, HWND document) {
  BlockHandle recordBlock = ViewRecordOf(document);
  ImageSizeForm form;
  {
    RecordLock record(recordBlock);
    if (!record || !record->image) return false;
    ImageLock image(record->image);
    form = OpenImageSizeForm(record->width, record->height, image.xResolution(), image.bitsPerPixel(),
                             GeometryDialogs().keepAspect);
  }
  if (!RunImageSizeDialog(mainWindow, &form)) return false;
  // Answering No falls through to resampling into a new document.
  if (ImageSizeAsksResolutionOnly(form) && AskYesNo(mainWindow, kResolutionQuestion)) {
    RecordLock record(recordBlock);
    return record && SetImageResolution(record->image, form.resolution);
  }
  ReleasePendingUndo();
  Image result;
  {
    RecordLock record(recordBlock);
    // The lock was given up while the dialog ran, so the record and its Image are checked again.
    if (!record || !record->image) return false;
    BorrowedImage source(record->image);
    result = ResampleImage(source.get(), form.width, form.height, form.resolution);
  }
  if (!result) return false;
  // Read before std::move gives the Image away in the CreateDocument call.
  const std::uint32_t headerBytes = HeaderBytesOf(result);
  MakeUntitledName(CurrentFileName, kPathCapacity, kResampledBaseName);
  CreateDocument(mainWindow, std::move(result), form.width, form.height, headerBytes);
  return false;
}

}  // namespace

// One shared set, built on first use, with both hooks empty until they are assigned.
GeometryHooks& GeometryCommandHooks() {
  static GeometryHooks hooks;
  return hooks;
}

bool IsGeometryCommand(int command) {
  // A range test: it relies on the ids 156 to 162 staying consecutive.
  return command >= CMD_FLIP_HORIZONTAL && command <= CMD_IMAGE_SIZE;
}

bool HandleGeometryCommand(HWND mainWindow, int command) {
  if (!IsGeometryCommand(command)) return false;
  HWND document = ActiveDocument();
  if (!document) return false;
  if (command == CMD_IMAGE_SIZE) return ImageSizeCommand(mainWindow, document);
  return FlipOrRotate(mainWindow, document, command);
}

}  // namespace quill
