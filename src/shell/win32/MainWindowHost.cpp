/*
 * Carries out what the main window's model asks for: drawing, mouse capture, child windows and
 * calls into other parts of the program. Drawing goes through WithDc, which picks the paint
 * context during WM_PAINT and a temporary one at other times. Commands return to the window as
 * WM_COMMAND and so pass through the same dispatch as the rest. Other parts are reached through
 * the function table of MainRoutes, where an entry may be empty; each call tests its entry and
 * falls back to a default answer, a substitute action or nothing. The host hangs on the window's
 * user data, set by AttachHost and read by HostOf.
 */
#include "shell/win32/MainWindowHost.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <string>

#include "controls/ControlRules.h"
#include "controls/win32/Controls.h"
#include "image/win32/DocumentWindow.h"
#include "shell/Helpers.h"
#include "shell/ResourceIds.h"
#include "shell/ScreenGeometry.h"
#include "shell/CommandIds.h"
#include "shell/win32/MainWindowRoutes.h"
#include "shell/win32/ShellHelpers.h"
#include "shell/win32/ShellState.h"
#include "shell/win32/SkinPieces.h"
#include "shell/win32/WindowClasses.h"

namespace quill {
namespace {

constexpr int kLowColourWarning = 2715;
constexpr const char* kTickSound = "tick.wav";
constexpr const char* kNoLabelFamily = "None";
// The extra value of a page command that means "the selected cell".
constexpr LPARAM kSelectedCell = 100;

// ClientRect includes its last column and row, RECT does not: left 10 and right 19 become 10 and
// 20, ten pixels wide.
RECT ToRect(const ClientRect& r) { return {r.left, r.top, r.right + 1, r.bottom + 1}; }

// For a child window the menu argument carries the child's identifier.
HWND CreateChild(HWND parent, HINSTANCE instance, const char* cls, DWORD style, DWORD exStyle,
                 const ClientRect& at, int id) {
  return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                         at.Width(), at.Height(), parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

}  // namespace

// The model receives this host for both of its arguments. Its Create is left to OnCreate, which
// first attaches the host to the window.
MainWindowHost::MainWindowHost(HWND window)
    : window_(window),
      instance_(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE))),
      model_(*this, *this) {}

// Without a paint context the drawing goes straight to the window, not limited to an invalid area.
// Only the context fetched here is released here; the one from BeginPaint belongs to OnPaint. If
// none can be had, the drawing is skipped.
template <class Draw>
void MainWindowHost::WithDc(Draw draw) {
  if (paintDc_) {
    draw(paintDc_);
    return;
  }
  HDC dc = GetDC(window_);
  if (!dc) return;
  draw(dc);
  ReleaseDC(window_, dc);
}

// ---------------------------------------------------------------------------------------
// Drawing

void MainWindowHost::LoadSkin(ScreenState screen, bool pageEmpty) { art_.LoadSkin(screen, pageEmpty); }

bool MainWindowHost::DrawSkin() {
  // False tells the model that nothing was drawn.
  if (!art_.skin()) return false;
  RECT client;
  GetClientRect(window_, &client);
  WithDc([&](HDC dc) {
    DrawImageCentred(dc, art_.skin().handle(), client.left, client.top, client.right, client.bottom);
  });
  return true;
}

void MainWindowHost::DrawFace(int index, FaceLook look, int x, int y) {
  WithDc([&](HDC dc) { art_.DrawFace(dc, index, look, x, y); });
}

void MainWindowHost::FadeFace(int index, int x, int y, bool pulse) {
  WithDc([&](HDC dc) { art_.FadeFace(dc, index, x, y, pulse); });
}

void MainWindowHost::DrawTrackPiece(int index, const ClientRect& piece) {
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function of the same name.
  WithDc([&](HDC dc) { quill::DrawTrackPiece(dc, instance_, index, piece); });
}

void MainWindowHost::DrawCopiesCounter(int copies) {
  WithDc([&](HDC dc) { quill::DrawCopiesCounter(dc, instance_, copies); });
}

void MainWindowHost::DrawTextBox(int region, const std::string& text) {
  WithDc([&](HDC dc) { quill::DrawTextBox(dc, LayoutRegionAt(region).rect, text); });
}

// Null stands for the whole window. No erasing is asked for, unlike in RepaintPage and
// RepaintStrip.
void MainWindowHost::Invalidate(const ClientRect* rect) {
  if (!rect) {
    InvalidateRect(window_, nullptr, FALSE);
    return;
  }
  const RECT r = ToRect(*rect);
  InvalidateRect(window_, &r, FALSE);
}

// Sends WM_PAINT at once if some area is invalid, so the model's Paint runs before this returns;
// otherwise it does nothing.
void MainWindowHost::UpdateNow() { UpdateWindow(window_); }

// ---------------------------------------------------------------------------------------
// The window

void MainWindowHost::SetMouseCapture(bool take) {
  if (take) {
    if (GetCapture() != window_) SetCapture(window_);
    return;
  }
  // A capture held by another window must not be taken from it.
  if (GetCapture() != window_) return;
  // ReleaseCapture sends WM_CAPTURECHANGED before it returns. The flag makes OnCaptureChanged
  // ignore it; otherwise the model would be told that it lost the capture it is giving up.
  releasingCapture_ = true;
  ReleaseCapture();
  releasingCapture_ = false;
}

void MainWindowHost::MoveWindowBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  RECT r;
  GetWindowRect(window_, &r);
  // The offset is added to the position on the screen: a window at (400, 300) moved by (5, -3)
  // goes to (405, 297). The zero size is ignored because of SWP_NOSIZE.
  SetWindowPos(window_, nullptr, r.left + dx, r.top + dy, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindowHost::Minimise() { ShowWindow(window_, SW_MINIMIZE); }

void MainWindowHost::SendCommand(int command) {
  // Sent, not posted: OnCommand has run to its end when this returns, and it may have called the
  // model again in the meantime.
  SendMessageA(window_, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void MainWindowHost::ShowHelpMenu(int x, int y) {
  HMENU menu = LoadMenuA(instance_, MAKEINTRESOURCEA(IDM_HELP_POPUP));
  if (!menu) return;
  POINT at = {x, y};
  ClientToScreen(window_, &at);
  // The loaded resource is a menu bar, and only its first submenu can pop up. The chosen item
  // comes to the window as WM_COMMAND. Destroying the bar afterwards frees the submenu too.
  TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window_,
                 nullptr);
  DestroyMenu(menu);
}

void MainWindowHost::ShowTip(int x, int y, const std::string& text) {
  // An empty text becomes null, which is also what OnDestroy passes when the window goes.
  ShowWindowTip(window_, x, y, text.empty() ? nullptr : text.c_str());
}

void MainWindowHost::Beep() { quill::Beep(); }

void MainWindowHost::PlayTick() {
  if (MainRoutes().playSound) {
    MainRoutes().playSound(kTickSound);
    return;
  }
  const std::string path = ProgramDirectory() + kTickSound;
  // Without a sound route the call waits until the sound has ended, and a missing file stays
  // silent instead of giving the system's default sound.
  PlaySoundA(path.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT);
}

// The same limit as in OnQueryNewPalette: 8 bits per pixel, or 256 colours, still count as low.
bool MainWindowHost::LowColourDisplay() { return Shell().displayDepth <= 8; }

void MainWindowHost::ShowLowColourWarning() { ShowWarning(window_, kLowColourWarning); }

// ---------------------------------------------------------------------------------------
// The layout screen's children

void MainWindowHost::CreateLayoutChildren() {
  // Each child is created only if absent, so a repeated call keeps the existing windows.
  if (!page_) {
    // The page takes dropped files once it has its own procedure; until then the main
    // window takes them, so a drop still opens its files.
    const bool pageTakesDrops = WindowProcedures().pageView != nullptr;
    page_ = CreateChild(window_, instance_, "viewwnd", 0, pageTakesDrops ? WS_EX_ACCEPTFILES : 0,
                        kPageViewRect, kPageViewId);
    // Just one of the two windows accepts drops, the opposite choice to the style given to the
    // page above.
    DragAcceptFiles(window_, pageTakesDrops ? FALSE : TRUE);
  }
  if (!strip_)
    strip_ = CreateChild(window_, instance_, "sampwnd", panel::kReportPress, 0, kLayoutStripRect,
                         kLayoutStripId);
}

void MainWindowHost::DestroyLayoutChildren() {
  if (strip_) DestroyWindow(strip_);
  if (page_) DestroyWindow(page_);
  // With both handles null, the send and repaint methods below do nothing, and
  // CreateLayoutChildren can build the children again.
  strip_ = page_ = nullptr;
}

long MainWindowHost::SendPage(int message, long first, long second) {
  // Callers cannot tell a missing page from a page that answered 0.
  if (!page_) return 0;
  return static_cast<long>(SendMessageA(page_, static_cast<UINT>(message), static_cast<WPARAM>(first),
                                        static_cast<LPARAM>(second)));
}

void MainWindowHost::SendPageCommand(int command) {
  if (page_) SendMessageA(page_, WM_COMMAND, static_cast<WPARAM>(command), kSelectedCell);
}

void MainWindowHost::RepaintPage() {
  if (page_) InvalidateRect(page_, nullptr, TRUE);
}

void MainWindowHost::RepaintStrip() {
  if (strip_) InvalidateRect(strip_, nullptr, TRUE);
}

// ---------------------------------------------------------------------------------------
// Services of the other parts

bool MainWindowHost::PageIsEmpty() {
  const PageRoutes& page = MainRoutes().page;
  // Without a page route the page counts as empty.
  return page.isEmpty ? page.isEmpty() : true;
}

void MainWindowHost::GetPhotos() {
  if (MainRoutes().page.getPhotos) MainRoutes().page.getPhotos(window_);
}

void MainWindowHost::ClearPage() {
  if (MainRoutes().page.clear) {
    MainRoutes().page.clear(window_);
    return;
  }
  // With no page to clear, closing the open documents takes its place.
  CloseAllDocuments();
}

bool MainWindowHost::RemoveSelectedPhoto() {
  const PageRoutes& page = MainRoutes().page;
  return page.removeSelectedPhoto ? page.removeSelectedPhoto() : false;
}

void MainWindowHost::PrintPage() {
  if (MainRoutes().page.print) {
    MainRoutes().page.print(window_);
    return;
  }
  quill::Beep();
}

BlockHandle MainWindowHost::TakeTouchUpPhoto() {
  // The page gets its message before the route is asked for the photo, so the order matters. The
  // result is null without a route.
  SendPage(page_message::kTakeTouchUpPhoto, 0, 0);
  const PageRoutes& page = MainRoutes().page;
  return page.touchUpPhoto ? page.touchUpPhoto() : nullptr;
}

int MainWindowHost::LabelFamilyCount() {
  const PageRoutes& page = MainRoutes().page;
  // The fallback count of 1 goes with the fallback name in LabelFamilyName: a single family called
  // "None".
  return page.labelFamilyCount ? page.labelFamilyCount() : 1;
}

std::string MainWindowHost::LabelFamilyName(int index) {
  const PageRoutes& page = MainRoutes().page;
  return page.labelFamilyName ? page.labelFamilyName(index) : kNoLabelFamily;
}

void MainWindowHost::OpenHelp(int index) {
  if (MainRoutes().help.help) MainRoutes().help.help(window_, index);
}

bool MainWindowHost::OpenAbout() {
  // False also when there is no route, so the model does not take an about window for open.
  return MainRoutes().help.about ? MainRoutes().help.about(window_) : false;
}

void MainWindowHost::OpenTouchUp(ScreenState screen, BlockHandle photo) {
  if (MainRoutes().touchUp.open) MainRoutes().touchUp.open(window_, screen, photo);
}

void MainWindowHost::AcceptTouchUp() {
  if (MainRoutes().touchUp.accept) MainRoutes().touchUp.accept(window_);
}

void MainWindowHost::CancelTouchUp() {
  if (MainRoutes().touchUp.cancel) MainRoutes().touchUp.cancel(window_);
}

void MainWindowHost::SaveTouchUpAs() {
  if (MainRoutes().touchUp.saveAs) MainRoutes().touchUp.saveAs(window_);
}

void MainWindowHost::StepIntensity(int direction) {
  if (MainRoutes().touchUp.stepIntensity) MainRoutes().touchUp.stepIntensity(window_, direction);
}

void MainWindowHost::SetIntensity(int intensity) {
  if (MainRoutes().touchUp.setIntensity) MainRoutes().touchUp.setIntensity(window_, intensity);
}

void MainWindowHost::FrameCommand(int command, int moveStep) {
  if (MainRoutes().touchUp.frameCommand) MainRoutes().touchUp.frameCommand(window_, command, moveStep);
}

bool MainWindowHost::IsAlbumOpen() {
  return MainRoutes().album.isOpen ? MainRoutes().album.isOpen() : false;
}

void MainWindowHost::CloseAlbum() {
  if (MainRoutes().album.close) MainRoutes().album.close(window_);
}

void MainWindowHost::NextAlbum(ScreenState screen) {
  if (MainRoutes().album.next) MainRoutes().album.next(window_, screen);
}

void MainWindowHost::ScrollAlbumTo(int row) {
  if (MainRoutes().album.scrollTo) MainRoutes().album.scrollTo(row);
}

void MainWindowHost::ShowAlbumName() {
  if (MainRoutes().album.showName) MainRoutes().album.showName(window_);
}

// ---------------------------------------------------------------------------------------

MainWindowHost* HostOf(HWND mainWindow) {
  // User data is zero until AttachHost runs, so messages that arrive during creation get null
  // here.
  if (!mainWindow) return nullptr;
  return reinterpret_cast<MainWindowHost*>(GetWindowLongPtrA(mainWindow, GWLP_USERDATA));
}

// Stores the pointer only; a host attached earlier is not deleted, which is left to OnNcDestroy.
void AttachHost(HWND mainWindow, MainWindowHost* host) {
  SetWindowLongPtrA(mainWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
}

}  // namespace quill
