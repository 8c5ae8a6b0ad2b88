// The printer record against the print service: the default printer, copies and
// orientation in its device mode, the page geometry, the set-up dialog, settings changes,
// a missing printer, and large Images stretched in bands, recorded in a metafile and
// printed to the PDF queue of the test print server.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image/Image.h"
#include "layout/win32/Printer.h"

namespace quill {
namespace {

// The test print server's PDF queue (scripts/cups-private.sh): its folder of finished
// PDFs, when the test command runs one.
const char* PdfFolder() {
  const char* dir = std::getenv("QUILLORA_PDF_DIR");
  return dir && *dir ? dir : nullptr;
}
bool HasPrintServer() { return std::getenv("CUPS_SERVER") != nullptr; }

// A Unix path as this program sees it through drive Z:.
std::string WinePath(const std::string& unixPath) {
  std::string p = "Z:" + unixPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

struct Quadrants {
  COLORREF bottomLeft, bottomRight, topLeft, topRight;
};
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kYellow = RGB(255, 255, 0), kBlack = RGB(0, 0, 0), kMagenta = RGB(255, 0, 255);

// A 24-bit picture in four colours (rows stored from the bottom).
Image MakeQuadrants(int width, int height, const Quadrants& q) {
  Image image = Image::Create(width, height, 24, 0);
  ImageLock lock(image);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = lock.rowFromBottom(y);
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, top = y >= height / 2;
      const COLORREF c = top ? (right ? q.topRight : q.topLeft) : (right ? q.bottomRight : q.bottomLeft);
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
  return image;
}

DEVMODEA DeviceMode() {
  DEVMODEA copy = {};
  HGLOBAL block = Printer().dialog.hDevMode;
  if (const auto* dm = static_cast<const DEVMODEA*>(GlobalLock(block))) {
    copy = *dm;
    GlobalUnlock(block);
  }
  return copy;
}

// A device-names block naming a printer, built as the print dialog builds one.
HGLOBAL MakeDevNames(const char* driver, const char* device, const char* port) {
  const std::size_t d = std::strlen(driver) + 1, v = std::strlen(device) + 1, p = std::strlen(port) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + d + v + p);
  auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
  char* text = reinterpret_cast<char*>(names);
  names->wDriverOffset = sizeof(DEVNAMES);
  names->wDeviceOffset = static_cast<WORD>(sizeof(DEVNAMES) + d);
  names->wOutputOffset = static_cast<WORD>(sizeof(DEVNAMES) + d + v);
  std::memcpy(text + names->wDriverOffset, driver, d);
  std::memcpy(text + names->wDeviceOffset, device, v);
  std::memcpy(text + names->wOutputOffset, port, p);
  GlobalUnlock(block);
  return block;
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreePrinterRecord();
    Printer().stale = false;
    SetPrinterCopies(1);
    RequestPrinterOrientation(PrinterOrientation::None);
  }
  void TearDown() override { FreePrinterRecord(); }
  // The default printer's device context, or a skip when no print server runs.
  HDC DefaultPrinter() {
    HDC dc = PrinterDeviceContext();
    if (!dc && !HasPrintServer()) return nullptr;
    EXPECT_NE(dc, nullptr) << "the test print server's queue is the default printer";
    return dc;
  }
};

TEST_F(PrinterTest, TheDefaultPrinterAndItsGeometry) {
  HDC dc = DefaultPrinter();
  if (!dc) GTEST_SKIP() << "no print server";
  PrinterNames names;
  ASSERT_TRUE(ReadPrinterNames(&names));
  EXPECT_FALSE(names.driver.empty());
  EXPECT_FALSE(names.device.empty());
  EXPECT_NE(names.port.find(names.device), std::string::npos) << "the queue's port: " << names.port;
  const PageGeometry& g = PrinterPageGeometry();
  EXPECT_EQ(g.width, GetDeviceCaps(dc, HORZRES));
  EXPECT_EQ(g.height, GetDeviceCaps(dc, VERTRES));
  EXPECT_EQ(g.resolutionX, GetDeviceCaps(dc, LOGPIXELSX));
  EXPECT_EQ(g.resolutionY, GetDeviceCaps(dc, LOGPIXELSY));
  EXPECT_GT(g.resolutionX, 1);
  EXPECT_GE(g.paperWidth, g.width);
  EXPECT_GE(g.paperHeight, g.height);
  EXPECT_GE(g.offsetX, 0);
  EXPECT_GE(g.offsetY, 0);
  DeleteDC(dc);
}

TEST_F(PrinterTest, CopiesAndOrientationReachTheDeviceMode) {
  HDC dc = DefaultPrinter();
  if (!dc) GTEST_SKIP() << "no print server";
  DeleteDC(dc);
  const short userOrientation = DeviceMode().dmOrientation;
  const PageGeometry user = PrinterPageGeometry();

  // A template asks for landscape: the device mode carries it and the copies.
  SetPrinterCopies(3);
  RequestPrinterOrientation(userOrientation == DMORIENT_LANDSCAPE ? PrinterOrientation::Portrait
                                                                  : PrinterOrientation::Landscape);
  dc = PrinterDeviceContext();
  ASSERT_NE(dc, nullptr);
  DEVMODEA dm = DeviceMode();
  EXPECT_EQ(dm.dmCopies, 3);
  EXPECT_TRUE(dm.dmFields & DM_COPIES);
  EXPECT_NE(dm.dmOrientation, userOrientation);
  EXPECT_TRUE(dm.dmFields & DM_ORIENTATION);
  EXPECT_TRUE(Printer().orientationForced);
  const PageGeometry turned = PrinterPageGeometry();
  EXPECT_EQ(turned.width, user.height) << "the page turns with the orientation";
  EXPECT_EQ(turned.height, user.width);
  DeleteDC(dc);

  // A second forced request keeps the user's orientation saved.
  dc = PrinterDeviceContext();
  DeleteDC(dc);
  EXPECT_EQ(Printer().savedOrientation, userOrientation);

  // The next page print asks for none: the user's orientation comes back.
  RequestPrinterOrientation(PrinterOrientation::None);
  dc = PrinterDeviceContext();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(DeviceMode().dmOrientation, userOrientation);
  EXPECT_FALSE(Printer().orientationForced);
  EXPECT_EQ(PrinterPageGeometry(), user);
  DeleteDC(dc);
}

TEST_F(PrinterTest, WithoutAPrinterTheDefaultsStand) {
  // A printer the system does not know, then a damaged names block.
  Printer().dialog.hDevNames = MakeDevNames("wineps.drv", "NoSuchPrinter", "CUPS:NoSuchPrinter");
  Printer().geometry = PageGeometry{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(PrinterDeviceContext(), nullptr);
  EXPECT_EQ(PrinterPageGeometry(), DefaultPageGeometry());
  FreePrinterRecord();

  HGLOBAL damaged = MakeDevNames("wineps.drv", "QuilloraPDF", "CUPS:QuilloraPDF");
  auto* names = static_cast<DEVNAMES*>(GlobalLock(damaged));
  names->wDeviceOffset = 60000;  // beyond the block
  GlobalUnlock(damaged);
  Printer().dialog.hDevNames = damaged;
  PrinterNames read;
  EXPECT_FALSE(ReadPrinterNames(&read));
  EXPECT_EQ(PrinterDeviceContext(), nullptr);
  EXPECT_EQ(PrinterPageGeometry(), DefaultPageGeometry());
}

TEST_F(PrinterTest, SettingsChangesMakeTheRecordStale) {
  EXPECT_FALSE(PrinterSettingsChanged("devices")) << "passed on by the main window";
  EXPECT_TRUE(Printer().stale);
  Printer().stale = false;
  EXPECT_FALSE(PrinterSettingsChanged("Devices"));
  Printer().stale = false;
  EXPECT_TRUE(PrinterSettingsChanged("intl"));
  EXPECT_TRUE(Printer().stale);
  Printer().stale = false;
  EXPECT_TRUE(PrinterSettingsChanged(nullptr));
  EXPECT_TRUE(Printer().stale);
}

// Steps run one per timer tick while the set-up dialog of this thread is open.
std::vector<std::function<void(HWND)>>* gSteps = nullptr;
std::size_t gNextStep = 0;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  char cls[16];
  GetClassNameA(window, cls, sizeof cls);
  if (IsWindowVisible(window) && std::strcmp(cls, "#32770") == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK SetupTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!gSteps || gNextStep >= gSteps->size()) return;
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog) (*gSteps)[gNextStep++](dialog);
}

bool ScriptedSetup(std::vector<std::function<void(HWND)>> steps) {
  gSteps = &steps;
  gNextStep = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, SetupTick);
  const bool chosen = PrinterSetup(nullptr);
  KillTimer(nullptr, timer);
  EXPECT_EQ(gNextStep, steps.size());
  gSteps = nullptr;
  return chosen;
}

TEST_F(PrinterTest, TheSetUpDialog) {
  HDC dc = DefaultPrinter();
  if (!dc) GTEST_SKIP() << "no print server";
  DeleteDC(dc);
  const HGLOBAL names = Printer().dialog.hDevNames;

  // Cancel leaves the record; a second set-up while one is open is ignored.
  bool nested = true;
  EXPECT_FALSE(ScriptedSetup({[&](HWND d) {
    nested = PrinterSetup(nullptr);
    PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
  }}));
  EXPECT_FALSE(nested);
  EXPECT_EQ(Printer().dialog.hDevNames, names);
  EXPECT_FALSE(Printer().settingUp);

  // OK keeps the chosen printer in the record.
  EXPECT_TRUE(ScriptedSetup({[](HWND d) { PostMessageA(d, WM_COMMAND, IDOK, 0); }}));
  PrinterNames first, chosen;
  ASSERT_TRUE(ReadPrinterNames(&first));

  // After a settings change the set-up starts from the current default printer.
  FreePrinterRecord();
  Printer().dialog.hDevNames = MakeDevNames("wineps.drv", "Gone", "CUPS:Gone");
  PrinterSettingsChanged("windows");
  EXPECT_TRUE(ScriptedSetup({[&](HWND d) { PostMessageA(d, WM_COMMAND, IDOK, 0); }}));
  EXPECT_FALSE(Printer().stale);
  ASSERT_TRUE(ReadPrinterNames(&chosen));
  EXPECT_EQ(chosen.device, first.device) << "the default printer again, not the one that went";
}

// The StretchDIBits records of a metafile: destination and source rows.
struct Stretch {
  int x, y, width, height, sourceRows;
};
std::vector<Stretch> StretchesOf(HENHMETAFILE emf) {
  std::vector<Stretch> out;
  const UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
  std::vector<BYTE> bytes(size);
  GetEnhMetaFileBits(emf, size, bytes.data());
  for (std::size_t at = 0; at + sizeof(EMR) <= bytes.size();) {
    const auto* r = reinterpret_cast<const EMR*>(bytes.data() + at);
    if (r->nSize == 0) break;
    if (r->iType == EMR_STRETCHDIBITS) {
      const auto* s = reinterpret_cast<const EMRSTRETCHDIBITS*>(r);
      out.push_back({s->xDest, s->yDest, s->cxDest, s->cyDest, s->cySrc});
    }
    at += r->nSize;
  }
  return out;
}

TEST_F(PrinterTest, LargeImagesAreStretchedInBands) {
  struct Case {
    const char* name;
    int size;
    std::vector<Stretch> stretches;
  } const cases[] = {
      {"1000 x 1000 in one", 1000, {{100, 200, 512, 512, 1000}}},
      // The bottom band (stored rows 0 to 511) ends at the destination's bottom.
      {"1024 x 1024 in two", 1024, {{100, 456, 512, 256, 512}, {100, 200, 512, 256, 512}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image image = MakeQuadrants(c.size, c.size, {kRed, kGreen, kBlue, kYellow});
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(DrawImageOnPrinter(meta, image, 100, 200, 512, 512));
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    const std::vector<Stretch> got = StretchesOf(emf);
    DeleteEnhMetaFile(emf);
    ASSERT_EQ(got.size(), c.stretches.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, c.stretches[i].x) << i;
      EXPECT_EQ(got[i].y, c.stretches[i].y) << i;
      EXPECT_EQ(got[i].width, c.stretches[i].width) << i;
      EXPECT_EQ(got[i].height, c.stretches[i].height) << i;
      EXPECT_EQ(got[i].sourceRows, c.stretches[i].sourceRows) << i;
    }
  }
  HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(DrawImageOnPrinter(meta, Image(), 0, 0, 10, 10));
  EXPECT_FALSE(DrawImageOnPrinter(meta, Image::Create(4, 4, 16, 0), 0, 0, 10, 10));
  DeleteEnhMetaFile(CloseEnhMetaFile(meta));
}

// The newest PDF of the queue's folder that is not in before, once its size settles.
std::string WaitForPdf(const std::string& folder, const std::vector<std::string>& before) {
  for (int tries = 0; tries < 600; ++tries) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((WinePath(folder) + "\\*.pdf").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = found.cFileName;
        bool old = false;
        for (const std::string& b : before) old = old || b == name;
        if (!old && found.nFileSizeLow > 0) {
          FindClose(find);
          Sleep(500);
          return folder + "/" + name;
        }
      } while (FindNextFileA(find, &found));
      FindClose(find);
    }
    Sleep(100);
  }
  return "";
}

std::vector<std::string> PdfsIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((WinePath(folder) + "\\*.pdf").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

// Runs a command of the host system (Wine starts programs named by a Unix path) and
// waits for the file it makes. Wine cannot wait for such a process, so the command
// writes under another name and renames at the end.
bool RunHost(const std::string& command, const std::string& madeFile) {
  DeleteFileA(WinePath(madeFile).c_str());
  std::string line = "/bin/sh -c \"" + command + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  for (int tries = 0; tries < 600; ++tries) {
    if (GetFileAttributesA(WinePath(madeFile).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(100);
  }
  return false;
}

// A binary PPM (what pdftoppm writes without -png).
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  COLORREF at(int x, int y) const {
    const std::uint8_t* p = &rgb[3 * (std::size_t(y) * width + x)];
    return RGB(p[0], p[1], p[2]);
  }
};
bool ReadPpm(const std::string& path, Picture* out) {
  FILE* f = std::fopen(WinePath(path).c_str(), "rb");
  if (!f) return false;
  int maxValue = 0;
  const bool ok = std::fscanf(f, "P6 %d %d %d", &out->width, &out->height, &maxValue) == 3 && maxValue == 255;
  std::fgetc(f);
  out->rgb.resize(std::size_t(out->width) * out->height * 3);
  const bool read = ok && std::fread(out->rgb.data(), 1, out->rgb.size(), f) == out->rgb.size();
  std::fclose(f);
  return read;
}

// Colours survive the PDF and its rendering only approximately.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) < 40 && std::abs(GetGValue(a) - GetGValue(b)) < 40 &&
         std::abs(GetBValue(a) - GetBValue(b)) < 40;
}

TEST_F(PrinterTest, BandedPicturesLandOnThePdfPageWhereTheyWereDrawn) {
  const char* folder = PdfFolder();
  if (!folder) GTEST_SKIP() << "QUILLORA_PDF_DIR names no PDF queue folder";
  const std::vector<std::string> before = PdfsIn(folder);
  HDC dc = DefaultPrinter();
  ASSERT_NE(dc, nullptr);
  const PageGeometry g = PrinterPageGeometry();
  // Two pictures in printer pixels: 1024 x 1024 (two bands) stretched to 4 by 3 inches,
  // and 1000 x 1000 (one band) to 2 by 2 inches beside it.
  const Image banded = MakeQuadrants(1024, 1024, {kRed, kGreen, kBlue, kYellow});
  const Image single = MakeQuadrants(1000, 1000, {kBlack, kMagenta, kMagenta, kBlack});
  const RECT a = {g.resolutionX / 2, g.resolutionY, g.resolutionX / 2 + 4 * g.resolutionX, 4 * g.resolutionY};
  const RECT b = {5 * g.resolutionX, g.resolutionY, 7 * g.resolutionX, 3 * g.resolutionY};

  SetStretchBltMode(dc, COLORONCOLOR);
  DOCINFOA doc = {};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = "Quillora printer test";
  ASSERT_GT(StartDocA(dc, &doc), 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_TRUE(DrawImageOnPrinter(dc, banded, a.left, a.top, a.right - a.left, a.bottom - a.top));
  EXPECT_TRUE(DrawImageOnPrinter(dc, single, b.left, b.top, b.right - b.left, b.bottom - b.top));
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_GT(EndDoc(dc), 0);
  DeleteDC(dc);

  const std::string pdf = WaitForPdf(folder, before);
  ASSERT_FALSE(pdf.empty()) << "no PDF appeared in " << folder;
  const std::string page = std::string(folder) + "/banded-page";
  ASSERT_TRUE(RunHost("pdftoppm -r 100 -png -singlefile '" + pdf + "' '" + page + "' && pdftoppm -r 100 -singlefile '" +
                          pdf + "' '" + page + "-part' && mv '" + page + "-part.ppm' '" + page + ".ppm'",
                      page + ".ppm"));
  Picture p;
  ASSERT_TRUE(ReadPpm(page + ".ppm", &p));
  std::printf("page %s.png, %d x %d\n", page.c_str(), p.width, p.height);

  // Printer pixel (x, y) at 100 dots per inch on the paper.
  auto at = [&](double x, double y) {
    return p.at(static_cast<int>((x + g.offsetX) * 100 / g.resolutionX),
                static_cast<int>((y + g.offsetY) * 100 / g.resolutionY));
  };
  const double aw = a.right - a.left, ah = a.bottom - a.top;
  struct Probe {
    const char* where;
    double x, y;
    COLORREF colour;
  } const probes[] = {
      {"top left of the banded picture", a.left + aw / 4, a.top + ah / 4, kBlue},
      {"top right", a.left + 3 * aw / 4, a.top + ah / 4, kYellow},
      {"bottom left (the first band)", a.left + aw / 4, a.top + 3 * ah / 4, kRed},
      {"bottom right", a.left + 3 * aw / 4, a.top + 3 * ah / 4, kGreen},
      {"just above the band seam", a.left + aw / 4, a.top + ah / 2 - 6, kBlue},
      {"just below the band seam", a.left + aw / 4, a.top + ah / 2 + 6, kRed},
      {"the single-band picture, top left", b.left + 50.0, b.top + 50.0, kMagenta},
      {"its bottom left", b.left + 50.0, b.bottom - 50.0, kBlack},
      {"its bottom right", b.right - 50.0, b.bottom - 50.0, kMagenta},
      {"paper above the pictures", a.left + aw / 2, a.top - 40.0, RGB(255, 255, 255)},
      {"paper left of the banded picture", a.left - 40.0, a.top + ah / 2, RGB(255, 255, 255)},
      {"paper between the pictures", (a.right + b.left) / 2.0, a.top + ah / 4, RGB(255, 255, 255)},
      {"paper below", a.left + aw / 2, a.bottom + 40.0, RGB(255, 255, 255)},
  };
  for (const Probe& probe : probes) {
    const COLORREF c = at(probe.x, probe.y);
    EXPECT_TRUE(Near(c, probe.colour)) << probe.where << ": " << std::hex << c << " instead of " << probe.colour;
  }
}

}  // namespace
}  // namespace quill
