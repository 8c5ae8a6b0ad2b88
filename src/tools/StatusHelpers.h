// Status helpers: how long operations, tools and document changes report what they do.
// The main window has no status panes, so the helpers keep their bookkeeping and write
// nothing; their call contract is the same for every caller.
#pragma once

#include <cstddef>
#include <string>

#include "image/Image.h"

namespace quill {

enum class Activity : int {
  Reading = 0,
  Saving = 1,
  Converting = 2,
  Displaying = 3,
  Processing = 4,
  Printing = 5,
  Scanning = 6,
};

// Progress from 0 to 100; 100 or more ends the report. Does nothing while QuietMode.
void ShowProgress(int percent, Activity activity);
// Command states for the active document's kind and the zoom and size texts; with no
// image the panes are cleared.
void ShowViewState(const Image* image, int zoomStep);
enum class PositionMode { Pointer, DrawingSelection, MovingSelection };
void ShowPosition(int x, int y, PositionMode mode);
// Shows a hint unless it is the one shown last.
void ShowHint(int stringId);

// The texts the panes would show, for the places that want them and for tests.
std::string ProgressText(int percent, Activity activity);
std::string ZoomText(int zoomStep);
std::string ImageSizeText(ImageKind kind, std::size_t pixelBytes);
int LastHintId();
void ResetStatus();

}  // namespace quill
