#include "layout/win32/Printer.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "layout/PrintBands.h"
#include "ops/GeometrySupport.h"

namespace quill {
namespace {

static_assert(sizeof(PRINTDLGA) == 66, "the print-dialog structure of the 32-bit system");

constexpr DWORD kReturnDefault = PD_RETURNDEFAULT;  // 1024
constexpr DWORD kPrintSetup = PD_PRINTSETUP;        // 64
constexpr int kPhysicalPageSize = GETPHYSPAGESIZE;  // escape 12
constexpr int kPrintingOffset = GETPRINTINGOFFSET;  // escape 13
constexpr const char* kDevicesSection = "devices";

// The fields of a device-mode block the record writes, as far as dmCopies.
constexpr std::size_t kDevModeNeeded = offsetof(DEVMODEA, dmCopies) + sizeof(short);

void ClearDialog(PRINTDLGA& d) {
  std::memset(&d, 0, sizeof d);
  d.lStructSize = sizeof(PRINTDLGA);
}

// A locked movable block and its allocated size.
class LockedGlobal final {
 public:
  explicit LockedGlobal(HGLOBAL block)
      : block_(block), data_(block ? ::GlobalLock(block) : nullptr), size_(data_ ? GlobalSize(block) : 0) {}
  ~LockedGlobal() {
    if (data_) GlobalUnlock(block_);
  }
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  template <typename T>
  T* as() const { return static_cast<T*>(data_); }
  std::size_t size() const { return size_; }

 private:
  HGLOBAL block_;
  void* data_;
  std::size_t size_;
};

// The zero-terminated name at a character offset of the device-names block.
bool NameAt(const LockedGlobal& names, WORD offset, std::string* out) {
  const char* base = names.as<const char>();
  if (offset < sizeof(DEVNAMES) || offset >= names.size()) return false;
  const void* end = std::memchr(base + offset, 0, names.size() - offset);
  if (!end) return false;
  out->assign(base + offset, static_cast<const char*>(end));
  return true;
}

bool EscapeSupported(HDC dc, int escape) {
  return Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0;
}

// The printing offset (escape 13, from 0, 0) and the physical page size (escape 12, from
// the printable size); on a print service without the escapes, the device capabilities
// that replaced them.
void ReadPaper(HDC dc, PageGeometry& g) {
  POINT offset = {0, 0};
  if (EscapeSupported(dc, kPrintingOffset)) {
    Escape(dc, kPrintingOffset, 0, nullptr, &offset);
  } else {
    offset.x = GetDeviceCaps(dc, PHYSICALOFFSETX);
    offset.y = GetDeviceCaps(dc, PHYSICALOFFSETY);
  }
  POINT paper = {g.width, g.height};
  if (EscapeSupported(dc, kPhysicalPageSize)) {
    Escape(dc, kPhysicalPageSize, 0, nullptr, &paper);
  } else {
    const int w = GetDeviceCaps(dc, PHYSICALWIDTH), h = GetDeviceCaps(dc, PHYSICALHEIGHT);
    if (w > 0 && h > 0) paper = {w, h};
  }
  g.offsetX = offset.x;
  g.offsetY = offset.y;
  g.paperWidth = paper.x;
  g.paperHeight = paper.y;
}

PageGeometry ReadGeometry(HDC dc) {
  PageGeometry g;
  g.width = GetDeviceCaps(dc, HORZRES);
  g.height = GetDeviceCaps(dc, VERTRES);
  g.resolutionX = GetDeviceCaps(dc, LOGPIXELSX);
  g.resolutionY = GetDeviceCaps(dc, LOGPIXELSY);
  ReadPaper(dc, g);
  return NormalisePageGeometry(g);
}

// The copies and the orientation of the record go into the device mode.
void ApplyOverrides(PrinterRecord& r) {
  LockedGlobal block(r.dialog.hDevMode);
  DEVMODEA* dm = block.as<DEVMODEA>();
  if (!dm || block.size() < kDevModeNeeded || dm->dmSize < kDevModeNeeded) return;
  dm->dmCopies = static_cast<short>(r.copies);
  dm->dmFields |= DM_COPIES;
  if (r.request != PrinterOrientation::None) {
    if (!r.orientationForced) {
      r.savedOrientation = dm->dmOrientation;
      r.orientationForced = true;
    }
    dm->dmOrientation = r.request == PrinterOrientation::Portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
    dm->dmFields |= DM_ORIENTATION;
  } else if (r.orientationForced) {
    dm->dmOrientation = r.savedOrientation;
    r.orientationForced = false;
  }
}

}  // namespace

PrinterRecord& Printer() {
  static PrinterRecord* record = [] {
    auto* r = new PrinterRecord();
    ClearDialog(r->dialog);
    return r;
  }();
  return *record;
}

bool ReadPrinterNames(PrinterNames* names) {
  LockedGlobal block(Printer().dialog.hDevNames);
  const DEVNAMES* dn = block.as<const DEVNAMES>();
  if (!dn || block.size() < sizeof(DEVNAMES)) return false;
  PrinterNames n;
  if (!NameAt(block, dn->wDriverOffset, &n.driver) || !NameAt(block, dn->wDeviceOffset, &n.device) ||
      !NameAt(block, dn->wOutputOffset, &n.port))
    return false;
  *names = n;
  return true;
}

HDC PrinterDeviceContext() {
  PrinterRecord& r = Printer();
  if (!r.dialog.hDevNames) {
    // The default printer, without showing anything; the dialog insists on empty blocks.
    if (r.dialog.hDevMode) GlobalFree(r.dialog.hDevMode);
    r.dialog.hDevMode = nullptr;
    r.dialog.Flags = kReturnDefault;
    if (!PrintDlgA(&r.dialog)) {
      r.dialog.hDevMode = r.dialog.hDevNames = nullptr;
    }
  }
  HDC dc = nullptr;
  PrinterNames names;
  if (ReadPrinterNames(&names)) {
    ApplyOverrides(r);
    LockedGlobal mode(r.dialog.hDevMode);
    const DEVMODEA* dm = mode.size() >= kDevModeNeeded ? mode.as<const DEVMODEA>() : nullptr;
    dc = CreateDCA(names.driver.c_str(), names.device.c_str(), names.port.c_str(), dm);
  }
  r.geometry = dc ? ReadGeometry(dc) : DefaultPageGeometry();
  return dc;
}

bool PrinterSetup(HWND owner) {
  PrinterRecord& r = Printer();
  if (r.settingUp) return false;
  if (r.stale) {
    FreePrinterRecord();
    r.stale = false;
  }
  r.dialog.hwndOwner = owner;
  r.dialog.Flags = kPrintSetup;
  r.settingUp = true;
  const bool chosen = PrintDlgA(&r.dialog) != FALSE;
  r.settingUp = false;
  // What the user chose in the dialog is the user's own orientation from now on.
  if (chosen) r.orientationForced = false;
  return chosen;
}

bool PrinterSettingsChanged(const char* section) {
  // A "devices" change adds or removes printers, so the record may name one that is
  // gone: the next set-up starts from the current default printer for it too.
  Printer().stale = true;
  return !(section && lstrcmpiA(section, kDevicesSection) == 0);
}

void FreePrinterRecord() {
  PrinterRecord& r = Printer();
  if (r.dialog.hDevMode) GlobalFree(r.dialog.hDevMode);
  if (r.dialog.hDevNames) GlobalFree(r.dialog.hDevNames);
  ClearDialog(r.dialog);
  r.orientationForced = false;
  r.savedOrientation = 0;
}

void SetPrinterCopies(int copies) { Printer().copies = copies < 1 ? 1 : copies; }

void RequestPrinterOrientation(PrinterOrientation orientation) { Printer().request = orientation; }

const PageGeometry& PrinterPageGeometry() { return Printer().geometry; }

bool DrawImageOnPrinter(HDC dc, const Image& image, int x, int y, int width, int height) {
  if (!dc || !image || width <= 0 || height <= 0) return false;
  ImageLock lock(image);
  if (!GeometrySourceBits(lock)) return false;
  const std::int32_t w = lock.width(), h = lock.height();
  const std::uint32_t stride = lock.stride();
  // Each band is described by a header of its own over the Image's rows, so the driver
  // sees a small bottom-up picture and nothing is copied.
  std::vector<std::uint8_t> info(lock.header(), lock.header() + lock.headerBytes());
  bool ok = true;
  for (const PrintBand& band : PlanPrintBands(w, h, y, height)) {
    if (band.height <= 0) continue;
    Put32(info.data() + bih::kHeight, static_cast<std::uint32_t>(band.rows));
    Put32(info.data() + bih::kImageBytes, static_cast<std::uint32_t>(band.rows) * stride);
    const std::uint8_t* rows = lock.rowFromBottom(band.firstRow);
    const int copied = StretchDIBits(dc, x, band.top, width, band.height, 0, 0, w, band.rows, rows,
                                     reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    if (copied == 0 || copied == static_cast<int>(GDI_ERROR)) ok = false;
  }
  return ok;
}

}  // namespace quill
