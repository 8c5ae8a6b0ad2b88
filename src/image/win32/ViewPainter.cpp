/*
 * Turns a window's paint request into rows of pixels on a device context. PaintView builds the
 * request from the window and mode; PaintViewInto locks the record and its image, clips to the
 * picture, chooses an output format, selects a palette, then renders and draws one row at a time.
 * Between rows it polls the mouse button, and PaintView queues what is left for a later paint. The
 * palette is cached in the record by the first paint that needs one, and RealizeViewPalette works
 * only from that cached palette.
 */
#include "image/win32/ViewPainter.h"

#include <vector>

#include "image/DocumentRecord.h"
#include "image/Image.h"
#include "image/win32/DocumentWindow.h"
#include "shell/Helpers.h"
#include "shell/win32/ShellState.h"

namespace quill {
namespace {

// Borrowed, not owned; null means the display in the shell state is used.
const ViewDisplay* gOverride = nullptr;

// Working memory of one paint. A paint that cannot get its memory is skipped without a
// word (the next paint tries again), so these blocks do not go through AllocBlock.
class QuietBlock {
 public:
  // A failed allocation leaves data() null, so callers test data() before they write.
  explicit QuietBlock(std::size_t bytes) {
    MemoryBlocks& blocks = *CurrentPlatform().blocks;
    block_ = blocks.allocate(bytes);
    if (block_) data_ = static_cast<std::uint8_t*>(blocks.lock(block_));
  }
  ~QuietBlock() {
    if (!block_) return;
    CurrentPlatform().blocks->unlock(block_);
    CurrentPlatform().blocks->release(block_);
  }
  // A copy would unlock and release the same block a second time.
  QuietBlock(const QuietBlock&) = delete;
  QuietBlock& operator=(const QuietBlock&) = delete;
  std::uint8_t* data() const { return data_; }

 private:
  BlockHandle block_ = nullptr;
  std::uint8_t* data_ = nullptr;
};

// The locked dither tables for the paint's duration.
class TablesLock {
 public:
  // A null handle is accepted and leaves data() null; outputs without dithering pass one.
  explicit TablesLock(BlockHandle block) : block_(block) {
    if (block_) data_ = static_cast<const std::uint8_t*>(CurrentPlatform().blocks->lock(block_));
  }
  // Only the lock is given up here. The block belongs to the display and outlives the paint.
  ~TablesLock() {
    if (data_) CurrentPlatform().blocks->unlock(block_);
  }
  const std::uint8_t* data() const { return data_; }

 private:
  BlockHandle block_;
  const std::uint8_t* data_ = nullptr;
};

HPALETTE MakePalette(const std::vector<PaletteEntry>& entries) {
  if (entries.empty()) return nullptr;
  // LOGPALETTE already holds one entry, so the block has room for one more than is filled.
  QuietBlock block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  if (!block.data()) return nullptr;
  auto* pal = reinterpret_cast<LOGPALETTE*>(block.data());
  // 0x300 is the version GDI expects in a logical palette.
  pal->palVersion = 0x300;
  pal->palNumEntries = static_cast<WORD>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    pal->palPalEntry[i] = {entries[i].red, entries[i].green, entries[i].blue, 0};
  // CreatePalette copies the entries, so the block may go when this function returns.
  return CreatePalette(pal);
}

// Selects the record's palette into the paint context, creating and caching it first
// when the record has none. Returns the previous palette, or null when none was selected.
bool SelectViewPalette(HDC dc, DocumentRecord& record, const ViewOutput& output,
                       const ImageLock& image, const GammaTables& gamma, bool fullScreen,
                       HPALETTE* previous) {
  // Success without a palette: *previous stays null, which tells the caller there is nothing to
  // put back.
  if (output.palette == ViewPaletteKind::None) return true;
  // A window's cached palette is selected as a background one, so an ordinary repaint does not
  // take over the system colours. Full screen asks for the foreground, and so does the paint that
  // has just created the palette.
  bool background = !fullScreen;
  if (!record.palette) {
    const int colours = ImageColourCount(image.header());
    record.palette = MakePalette(ViewPaletteEntries(output, image.colour(0), colours, gamma));
    // The record still has no palette after a failure, so the next paint tries to create it again.
    if (!record.palette) return false;
    background = false;
  }
  *previous = SelectPalette(dc, static_cast<HPALETTE>(record.palette), background ? TRUE : FALSE);
  // The rows are drawn by palette index, so the palette must be realised before the first of them.
  RealizePalette(dc);
  return true;
}

int ScrollPosition(HWND window, int bar) { return GetScrollPos(window, bar); }

}  // namespace

ViewDisplay CurrentViewDisplay() {
  if (gOverride) return *gOverride;
  const ShellState& s = Shell();
  // The gamma tables are passed by address and the dither tables by handle; both stay in the shell
  // state.
  return {s.displayDepth, &s.gamma, s.ditherTables};
}

void OverrideViewDisplay(const ViewDisplay* display) { gOverride = display; }

BlockHandle ViewRecordOf(HWND window) {
  // A null window gives a null record, which PaintView takes as nothing to draw.
  return window ? reinterpret_cast<BlockHandle>(GetWindowLongPtrA(window, 0)) : nullptr;
}

ViewPaintResult PaintViewInto(HDC dc, const ViewPaintRequest& request, const ViewDisplay& display) {
  ViewPaintResult result;
  RecordLock record(request.record);
  if (!record || !record->image || !display.gamma) return result;
  ImageLock image(record->image);
  if (!image) return result;
  const int width = image.width(), height = image.height();
  if (width <= 0 || height <= 0) return result;

  const int zoom = record->zoom + (request.mode == ViewMode::FullScreen ? request.zoomOffset : 0);
  const ViewPlacement placement = PlaceView(request.mode, zoom, width, height, request.clientWidth,
                                            request.clientHeight, request.scrollX, request.scrollY);
  const ViewRect asked{request.paint.left, request.paint.top, request.paint.right,
                       request.paint.bottom};
  // Only the part of the request that the picture covers is drawn: asked for x 0 to 300 with the
  // picture at 50 to 250, each row is 200 pixels from x 50.
  const ViewRect drawn = Intersect(asked, placement.covered);
  if (drawn.empty()) return result;

  ViewOutput output;
  const int colours = ImageColourCount(image.header());
  if (!ChooseViewOutput(display.depth, image.bitsPerPixel(), colours, &output)) return result;
  // Locked only when the output dithers; an output that needs the tables but cannot get them is
  // not drawn at all.
  TablesLock tables(output.dither ? display.ditherTables : nullptr);
  if (output.dither && !tables.data()) return result;

  HPALETTE previous = nullptr;
  if (!SelectViewPalette(dc, *record, output, image, *display.gamma,
                         request.mode == ViewMode::FullScreen, &previous))
    return result;

  const int count = drawn.right - drawn.left;
  const bool indexed = output.bitsPerPixel != 24;
  // For DIB_PAL_COLORS the header is followed by 16-bit palette indices instead of colours: 16
  // entries take 40 + 32 bytes.
  QuietBlock header(sizeof(BITMAPINFOHEADER) + sizeof(WORD) * output.paletteEntries);
  QuietBlock row(ViewRowBytes(output, count));
  if (header.data() && row.data()) {
    auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = count;
    info->bmiHeader.biHeight = 1;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(output.bitsPerPixel);
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biXPelsPerMeter = image.xResolution();
    info->bmiHeader.biYPelsPerMeter = image.yResolution();
    // Tells GDI how many indices follow the header; a 24-bit row has none.
    info->bmiHeader.biClrUsed = indexed ? static_cast<DWORD>(output.paletteEntries) : 0;
    // Indexed rows name entries of the realised palette, not colours.
    auto* indices = reinterpret_cast<WORD*>(header.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < output.paletteEntries; ++i) indices[i] = static_cast<WORD>(i);

    ViewRowSource source;
    source.bitsPerPixel = image.bitsPerPixel();
    source.width = width;
    source.colourTable = image.colour(0);
    source.colourCount = colours;
    // Set before the first row, so a paint stopped at once still reports drew together with
    // interrupted.
    result.drew = true;
    for (int y = drawn.top; y < drawn.bottom; ++y) {
      // Polled before the row is drawn, so row y itself belongs to the remainder: rows 10 to 110
      // stopped at 40 leave 40 to 110 unpainted.
      if (PollAbort(AbortSource::Button)) {
        result.interrupted = true;
        result.unpainted = {drawn.left, y, drawn.right, drawn.bottom};
        break;
      }
      const ViewRowPosition at = RowPosition(placement, drawn, y);
      source.pixels = image.rowFromTop(at.sourceRowFromTop);
      RenderViewRow(source, output, placement.zoom, at.zoomedX0, at.zoomedY, count,
                    *display.gamma, tables.data(), row.data());
      // The row buffer starts at drawn.left, not at the picture's edge, hence source x 0.
      SetDIBitsToDevice(dc, drawn.left, y, static_cast<DWORD>(count), 1, 0, 0, 0, 1, row.data(),
                        info, indexed ? DIB_PAL_COLORS : DIB_RGB_COLORS);
    }
  }
  // Reached also when the working memory was missing, so the context never goes back with the
  // record's palette still selected.
  if (previous) SelectPalette(dc, previous, FALSE);
  return result;
}

int PaintView(HWND window, int mode) {
  PAINTSTRUCT ps;
  // BeginPaint marks the window as painted, so it is called even when there turns out to be no
  // record; otherwise Windows would keep sending paint messages.
  HDC dc = BeginPaint(window, &ps);
  ViewPaintRequest request;
  if (mode >= kFirstFullScreenMode) {
    request.mode = ViewMode::FullScreen;
    // The offset may be negative: 10002 gives 2 and 9999 gives -1, which is why full-screen modes
    // begin well below 10000.
    request.zoomOffset = mode - kPaintFullScreen;
    request.record = ViewRecordOf(ActiveDocument());
  } else {
    request.mode = mode == kPaintScrolled ? ViewMode::Scrolled : ViewMode::Centred;
    request.record = ViewRecordOf(window);
    if (request.mode == ViewMode::Scrolled) {
      request.scrollX = ScrollPosition(window, SB_HORZ);
      request.scrollY = ScrollPosition(window, SB_VERT);
    }
  }
  int interrupted = 0;
  if (request.record) {
    RECT client;
    GetClientRect(window, &client);
    request.clientWidth = client.right;
    request.clientHeight = client.bottom;
    request.paint = ps.rcPaint;
    const ViewPaintResult r = PaintViewInto(dc, request, CurrentViewDisplay());
    // BeginPaint has already validated the region, so this rectangle stays pending. It is not
    // erased first.
    if (r.interrupted) {
      // The rest is painted later, when the button is up again.
      InvalidateRect(window, &r.unpainted, FALSE);
      interrupted = 1;
    } else if (r.drew && DocumentWindowHooks().paintOverlay) {
      // The overlay goes on top of a complete picture only, and before EndPaint, while the context
      // is still valid.
      DocumentWindowHooks().paintOverlay(window, dc, mode);
    }
  }
  EndPaint(window, &ps);
  return interrupted;
}

int RealizeViewPalette(HWND window) {
  HPALETTE palette = nullptr;
  {
    // The record is locked just long enough to read the handle, not across the palette calls
    // below.
    RecordLock record(ViewRecordOf(window));
    if (record) palette = static_cast<HPALETTE>(record->palette);
  }
  if (!palette) return 0;
  HWND main = Shell().mainWindow ? Shell().mainWindow : GetParent(window);
  HDC dc = GetDC(main);
  HPALETTE old = SelectPalette(dc, palette, FALSE);
  const int changed = static_cast<int>(RealizePalette(dc));
  if (changed) InvalidateRect(window, nullptr, FALSE);
  // The context is shared with the main window, so its former palette returns before the release.
  SelectPalette(dc, old, FALSE);
  ReleaseDC(main, dc);
  return changed;
}

}  // namespace quill
