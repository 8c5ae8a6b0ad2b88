// What the main window's rules (shell/MainWindowModel.h) ask of the world around them.
//
// MainWindowView is the window itself: drawing on it, the mouse capture, moving it, the
// tooltip, sounds, and its two child windows of the layout screen. MainWindowServices is
// what the other subsystems provide (the page and its photos, the touch-up screens, the
// album strip, help and the about window). The Windows program implements both with GDI
// and the windows of those subsystems; tests implement them with recorders.
#pragma once

#include <string>

#include "shell/HotSpotMap.h"
#include "shell/Platform.h"
#include "shell/ScreenState.h"

namespace quill {

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // Skin and faces. Drawing goes to the window at once (or into the paint in progress).
  // Loads the skin of a screen (for the layout screen, the empty-page skin when pageEmpty);
  // the previous skin is freed first. A missing skin leaves none.
  virtual void LoadSkin(ScreenState screen, bool pageEmpty) = 0;
  // Draws the skin centred in the window; false when no skin is loaded.
  virtual bool DrawSkin() = 0;
  // Draws a hot spot's face in a look with its top-left corner at (x, y); a face that
  // does not exist draws nothing.
  virtual void DrawFace(int index, FaceLook look, int x, int y) = 0;
  // Fades a hot spot's face at (x, y) from lit to normal (FaceFade.h), synchronously; the
  // pulse of "Get Photos" fades in single steps.
  virtual void FadeFace(int index, int x, int y, bool pulse) = 0;
  // Repaints a piece of a slider's track from its 32 by 32 track picture.
  virtual void DrawTrackPiece(int index, const ClientRect& piece) = 0;
  virtual void DrawCopiesCounter(int copies) = 0;
  // Black box with the text in white, centred, for a layout-screen region.
  virtual void DrawTextBox(int region, const std::string& text) = 0;
  // Queues a repaint of a rectangle of the window, or of all of it for null.
  virtual void Invalidate(const ClientRect* rect) = 0;
  // Paints what is queued now.
  virtual void UpdateNow() = 0;

  // The window.
  virtual void SetMouseCapture(bool take) = 0;
  virtual void MoveWindowBy(int dx, int dy) = 0;
  virtual void Minimise() = 0;
  // Sends a command to the main window's command interface.
  virtual void SendCommand(int command) = 0;
  // The right-click menu with its one item "Help" (command 40006) at a client point.
  virtual void ShowHelpMenu(int x, int y) = 0;
  // The hot-spot tooltip near a client point; an empty text hides it.
  virtual void ShowTip(int x, int y, const std::string& text) = 0;
  virtual void Beep() = 0;
  // "tick.wav", played to its end.
  virtual void PlayTick() = 0;
  // True on displays of 8 bits per pixel or fewer.
  virtual bool LowColourDisplay() = 0;
  virtual void ShowLowColourWarning() = 0;

  // The layout screen's page view and layout-sample strip.
  virtual void CreateLayoutChildren() = 0;
  virtual void DestroyLayoutChildren() = 0;
  // A private message to the page view; its answer (0 without a page view).
  virtual long SendPage(int message, long first, long second) = 0;
  // A page command (cut, copy, paste, rotate) for the selected cell: the command with the
  // extra value 100.
  virtual void SendPageCommand(int command) = 0;
  virtual void RepaintPage() = 0;
  virtual void RepaintStrip() = 0;
};

class MainWindowServices {
 public:
  virtual ~MainWindowServices() = default;

  // The page.
  virtual bool PageIsEmpty() = 0;
  // "Get Photos": the multi-file open that puts the chosen photos on the page.
  virtual void GetPhotos() = 0;
  // Empties every cell and the page clipboard and closes every document.
  virtual void ClearPage() = 0;
  // Removes the photo of the selected cell; whether there was one.
  virtual bool RemoveSelectedPhoto() = 0;
  virtual void PrintPage() = 0;
  // The photo of the selected cell, taken as the photo to touch up; null when it has none.
  virtual BlockHandle TakeTouchUpPhoto() = 0;
  // The label families of "Avery Labels" (at least one) and their names.
  virtual int LabelFamilyCount() = 0;
  virtual std::string LabelFamilyName(int index) = 0;

  // Help and the about window. Help index: -1 the help index, 0 to 62 the topic of a hot
  // spot, 63 the current screen's topic. OpenAbout returns whether a window opened (it
  // reports its closing through MainWindowModel::AboutClosed).
  virtual void OpenHelp(int index) = 0;
  virtual bool OpenAbout() = 0;

  // The touch-up screens (crop 2, edit 3, frame 4). The main window has entered the screen
  // and painted it when OpenTouchUp runs; Accept and Cancel close the screen's preview and
  // album, after which the main window returns to the layout screen itself.
  virtual void OpenTouchUp(ScreenState screen, BlockHandle photo) = 0;
  virtual void AcceptTouchUp() = 0;
  virtual void CancelTouchUp() = 0;
  virtual void SaveTouchUpAs() = 0;
  // Edit screen: one intensity step up (+1) or down (-1); the slider's intensity.
  virtual void StepIntensity(int direction) = 0;
  virtual void SetIntensity(int intensity) = 0;
  // Frame screen: a frame command (17 enlarge, 18 reduce, 19 and 20 turn, 21 to 24 move
  // left, right, up, down); moveStep is the step of the moves (10 from the buttons), 0 for
  // the others.
  virtual void FrameCommand(int command, int moveStep) = 0;

  // The album strip of the touch-up screens.
  virtual bool IsAlbumOpen() = 0;
  virtual void CloseAlbum() = 0;
  // The next album of the screen's kind, with its first thumbnail chosen.
  virtual void NextAlbum(ScreenState screen) = 0;
  virtual void ScrollAlbumTo(int row) = 0;
  // Paints the open album's name above the strip.
  virtual void ShowAlbumName() = 0;
};

}  // namespace quill
