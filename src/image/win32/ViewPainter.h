// The one painter of every picture view: document windows, preview panes, template photo
// windows, the stitch window and the full-screen view. It draws the Image of a view record
// row by row through a one-row device-independent bitmap, adapted to the display depth,
// and stops between rows while the left mouse button is down.
#pragma once

#include <windows.h>

#include "image/ViewRendering.h"
#include "shell/DisplayTables.h"
#include "shell/Platform.h"

namespace quill {

// Painting modes of PaintView.
constexpr int kPaintScrolled = 0;
constexpr int kPaintCentred = 2;
constexpr int kPaintFullScreen = 10000;  // plus the full-screen view's zoom offset
// Modes from here on paint the active document's record in full-screen mode.
constexpr int kFirstFullScreenMode = 100;

// The private message that asks a view to realise its palette.
constexpr UINT kRealizeViewPalette = WM_USER + 1;  // 1025

// What the painter draws for: the display depth, read once at start-up, with the gamma
// and dither tables built for it.
struct ViewDisplay {
  int depth = 24;
  const GammaTables* gamma = nullptr;
  BlockHandle ditherTables = nullptr;  // only for depths of 8 or less
};
// The program's display, unless a test has put another in its place.
ViewDisplay CurrentViewDisplay();
// Makes the painter draw for another display (tests: 8-bit and 4-bit); nullptr restores
// the program's. The object must outlive its use.
void OverrideViewDisplay(const ViewDisplay* display);

// One paint into a device context, for PaintView and for tests.
struct ViewPaintRequest {
  BlockHandle record = nullptr;  // the view record (DocumentRecord block)
  ViewMode mode = ViewMode::Scrolled;
  int zoomOffset = 0;            // full screen: added to the record's zoom
  int clientWidth = 0, clientHeight = 0;
  int scrollX = 0, scrollY = 0;  // scrolled mode
  RECT paint = {};               // the requested rectangle in client coordinates
};
struct ViewPaintResult {
  bool drew = false;          // something was drawn (rows may have been cut short)
  bool interrupted = false;   // the left button stopped the rows
  RECT unpainted = {};        // what of the drawn area is left when interrupted
};
ViewPaintResult PaintViewInto(HDC dc, const ViewPaintRequest& request, const ViewDisplay& display);

// Handles one paint request of the window in a mode: 0 scrolled (the window's record and
// scroll positions), 2 centred, 10000 + d full screen (the active document's record at its
// zoom plus d; nothing is drawn when there is no active document). Returns 1 when the left
// button interrupted the paint and the rest was marked for painting again, else 0.
int PaintView(HWND window, int mode);

// The view's palette message: realises the record's palette as the foreground palette of
// the main window and repaints the view when entries changed. Returns the number of
// changed entries (0 when the record has no palette).
int RealizeViewPalette(HWND window);

// The record block in a view window's slot 0.
BlockHandle ViewRecordOf(HWND window);

}  // namespace quill
