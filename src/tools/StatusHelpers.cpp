/*
 * Builds the progress, zoom and size texts from string table formats and tracks the last hint.
 * ShowProgress and ShowHint set gLastHint, LastHintId reads it and ResetStatus clears it;
 * ShowViewState only updates the command states.
 */
#include "tools/StatusHelpers.h"

#include <cstdio>

#include "shell/CommandStates.h"
#include "shell/ProcessState.h"
#include "shell/StringTable.h"

namespace quill {
namespace {

// Activity is added to this id, so Reading to Scanning use 96 to 102, just below kReady.
constexpr int kActivityFirst = 96;
constexpr int kReady = 103;
constexpr int kPressEsc = 106;
constexpr int kZoomFormat = 2344;
constexpr int kSizeFormatFirst = 2335;

int gLastHint = 0;

// The order of the size texts: gray, RGB, indexed 256, indexed 16, black and white.
int SizeFormatId(ImageKind kind) {
  switch (kind) {
    case ImageKind::Gray8: return kSizeFormatFirst;
    case ImageKind::Rgb24: return kSizeFormatFirst + 1;
    case ImageKind::Indexed256: return kSizeFormatFirst + 2;
    case ImageKind::Indexed16: return kSizeFormatFirst + 3;
    case ImageKind::BlackWhite1: return kSizeFormatFirst + 4;
    default: return 0;
  }
}

}  // namespace

std::string ProgressText(int percent, Activity activity) {
  if (percent >= 100) return Text(kReady);
  return Text(kActivityFirst + static_cast<int>(activity)) + std::to_string(percent) + "%";
}

void ShowProgress(int percent, Activity activity) {
  // In quiet mode the remembered hint also stays as it was.
  if (QuietMode) return;
  // No message pane exists; the hint pane would show "Press Esc to abort."
  if (percent < 100) gLastHint = kPressEsc;
}

// Step 0 gives 1 and 1, step 2 gives 3 and 1, step -2 gives 1 and 3.
std::string ZoomText(int zoomStep) {
  int a = zoomStep >= 0 ? zoomStep + 1 : 1;
  int b = zoomStep >= 0 ? 1 : 1 - zoomStep;
  char buf[64];
  std::snprintf(buf, sizeof buf, Text(kZoomFormat).c_str(), a, b);
  return buf;
}

std::string ImageSizeText(ImageKind kind, std::size_t pixelBytes) {
  int id = SizeFormatId(kind);
  // Id 0 marks a kind without a size text.
  if (!id) return std::string();
  char buf[96];
  // Whole kilobytes plus one: 0 bytes show 1, 2048 show 3.
  std::snprintf(buf, sizeof buf, Text(id).c_str(), static_cast<long>(pixelBytes / 1024 + 1));
  return buf;
}

void ShowViewState(const Image* image, int zoomStep) {
  if (!image || !*image) return;
  if (CommandStates* states = CurrentCommandStates())
    ApplyKindCommandStates(*states, ImageKindOf(*image));
}

void ShowPosition(int, int, PositionMode) {}

void ShowHint(int stringId) {
  if (stringId == gLastHint) return;
  gLastHint = stringId;
}

int LastHintId() { return gLastHint; }
void ResetStatus() { gLastHint = 0; }

}  // namespace quill
