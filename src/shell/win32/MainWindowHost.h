// The Windows side of the main window's rules: the model (shell/MainWindowModel.h) with
// its view and services made of GDI drawing, the window's own calls and the routes of the
// other parts (shell/win32/MainWindowRoutes.h). One host is attached to the main window
// from its creation to its destruction.
#pragma once

#include <windows.h>

#include "shell/MainWindowModel.h"
#include "shell/MainWindowView.h"
#include "shell/win32/Skins.h"

namespace quill {

// Control ids of the layout screen's two children.
constexpr int kPageViewId = 120;
constexpr int kLayoutStripId = 121;

class MainWindowHost final : public MainWindowView, public MainWindowServices {
 public:
  explicit MainWindowHost(HWND window);
  MainWindowHost(const MainWindowHost&) = delete;
  MainWindowHost& operator=(const MainWindowHost&) = delete;

  MainWindowModel& model() { return model_; }
  SkinArt& art() { return art_; }
  HWND window() const { return window_; }
  HWND pageView() const { return page_; }
  HWND layoutStrip() const { return strip_; }

  // Drawing goes into this device context while a paint runs (null after it).
  void SetPaintDc(HDC dc) { paintDc_ = dc; }
  // The capture is being given back by the host itself, not taken by another window.
  bool ReleasingCapture() const { return releasingCapture_; }

  // MainWindowView
  void LoadSkin(ScreenState screen, bool pageEmpty) override;
  bool DrawSkin() override;
  void DrawFace(int index, FaceLook look, int x, int y) override;
  void FadeFace(int index, int x, int y, bool pulse) override;
  void DrawTrackPiece(int index, const ClientRect& piece) override;
  void DrawCopiesCounter(int copies) override;
  void DrawTextBox(int region, const std::string& text) override;
  void Invalidate(const ClientRect* rect) override;
  void UpdateNow() override;
  void SetMouseCapture(bool take) override;
  void MoveWindowBy(int dx, int dy) override;
  void Minimise() override;
  void SendCommand(int command) override;
  void ShowHelpMenu(int x, int y) override;
  void ShowTip(int x, int y, const std::string& text) override;
  void Beep() override;
  void PlayTick() override;
  bool LowColourDisplay() override;
  void ShowLowColourWarning() override;
  void CreateLayoutChildren() override;
  void DestroyLayoutChildren() override;
  long SendPage(int message, long first, long second) override;
  void SendPageCommand(int command) override;
  void RepaintPage() override;
  void RepaintStrip() override;

  // MainWindowServices
  bool PageIsEmpty() override;
  void GetPhotos() override;
  void ClearPage() override;
  bool RemoveSelectedPhoto() override;
  void PrintPage() override;
  BlockHandle TakeTouchUpPhoto() override;
  int LabelFamilyCount() override;
  std::string LabelFamilyName(int index) override;
  void OpenHelp(int index) override;
  bool OpenAbout() override;
  void OpenTouchUp(ScreenState screen, BlockHandle photo) override;
  void AcceptTouchUp() override;
  void CancelTouchUp() override;
  void SaveTouchUpAs() override;
  void StepIntensity(int direction) override;
  void SetIntensity(int intensity) override;
  void FrameCommand(int command, int moveStep) override;
  bool IsAlbumOpen() override;
  void CloseAlbum() override;
  void NextAlbum(ScreenState screen) override;
  void ScrollAlbumTo(int row) override;
  void ShowAlbumName() override;

 private:
  template <class Draw>
  void WithDc(Draw draw);

  HWND window_;
  HINSTANCE instance_;
  SkinArt art_;
  HWND page_ = nullptr;
  HWND strip_ = nullptr;
  HDC paintDc_ = nullptr;
  bool releasingCapture_ = false;
  MainWindowModel model_;
};

// The host of the main window, or null before its creation and after its destruction.
MainWindowHost* HostOf(HWND mainWindow);
void AttachHost(HWND mainWindow, MainWindowHost* host);

}  // namespace quill
