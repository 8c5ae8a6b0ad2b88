/*
 * Enters the four control procedures in the shared table, before the window classes are
 * registered.
 */
#include "controls/win32/Controls.h"

#include "shell/win32/WindowClasses.h"

namespace quill {

void InstallControlProcedures() {
  ClassProcedures& p = WindowProcedures();
  p.panel = SuperPanelProc;
  p.sampleStrip = SampleStripProc;
  p.popupTip = PopupTipProc;
  p.meter = AngleMeterProc;
}

}  // namespace quill
