/*
 * Counts open brackets in gDepth, so the installed switch is called only when the depth leaves 0
 * or returns to it.
 */
#include "shell/BusyCursor.h"

namespace quill {
namespace {

CursorSwitch gSwitch = nullptr;
int gDepth = 0;

}  // namespace

void InstallCursorSwitch(CursorSwitch change) { gSwitch = change; }

BusyCursor::BusyCursor() {
  if (gDepth++ == 0 && gSwitch) gSwitch(true);
}

void BusyCursor::end() {
  if (!open_) return;
  open_ = false;
  if (--gDepth == 0 && gSwitch) gSwitch(false);
}

}  // namespace quill
