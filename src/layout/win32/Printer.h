// The printer record kept for the whole run: the chosen printer with its device-mode and
// device-names blocks, the device context made from them with the program's copies and
// orientation, the printer set-up dialog, and the page geometry the layout reads.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

#include "image/Image.h"
#include "layout/PageGeometry.h"

namespace quill {

// Page orientation a caller asks the next device context for.
enum class PrinterOrientation : int { None = 0, Portrait = 1, Landscape = 2 };

struct PrinterRecord {
  // The system's print-dialog structure (66 bytes); hDevMode and hDevNames are movable
  // blocks owned by the record.
  PRINTDLGA dialog;
  bool stale = false;              // system settings changed: the next set-up starts afresh
  short savedOrientation = 0;      // the user's orientation while a forced one is in place
  bool orientationForced = false;  // the device mode carries a requested orientation
  bool settingUp = false;          // the set-up dialog is open
  PrinterOrientation request = PrinterOrientation::None;
  int copies = 1;                  // the layout screen's copies, put into the device mode
  PageGeometry geometry;           // refreshed by every device-context request
};

// The record (zeroed, structure size set, at first use).
PrinterRecord& Printer();

// A device context of the chosen printer (the default printer the first time), with the
// copies and the requested orientation in its device mode; the caller deletes it. Also
// refreshes the page geometry; without a printer, or when the context cannot be made, the
// geometry is the default one and the result is null.
HDC PrinterDeviceContext();

// The system's printer set-up dialog; ignored (false) while one is open. A stale record
// is freed first so the dialog starts from the current default printer. True when the
// user chose OK (the record then holds the new printer and settings); a cancelled dialog
// leaves the record as it was. The caller recomputes the page.
bool PrinterSetup(HWND owner);

// Every system settings change, with its section name (or null): marks the record stale.
// Returns false for "devices", which the main window then passes on, true otherwise.
bool PrinterSettingsChanged(const char* section);

// Frees the device-mode and device-names blocks and clears the record (at exit, and
// before the set-up of a stale record).
void FreePrinterRecord();

// The copies the next device context carries (1 to 99 on the layout screen).
void SetPrinterCopies(int copies);
// The orientation the next device context carries; None puts the user's back.
void RequestPrinterOrientation(PrinterOrientation orientation);

// The page geometry of the last device-context request (the default one before any).
const PageGeometry& PrinterPageGeometry();

// Driver, device and port names of the record's device-names block; false when the
// record has none or the block is damaged.
struct PrinterNames {
  std::string driver, device, port;
};
bool ReadPrinterNames(PrinterNames* names);

// Draws a 1-, 4-, 8- or 24-bit Image into the destination rectangle of a printer (or any)
// device context with StretchDIBits: one stretch below 2^20 pixels, else horizontal bands
// from the bottom up, each handing the driver only its own rows. The caller sets the
// stretch mode (colour-on-colour for printing). False for an unusable Image or when a
// stretch fails.
bool DrawImageOnPrinter(HDC dc, const Image& image, int x, int y, int width, int height);

}  // namespace quill
