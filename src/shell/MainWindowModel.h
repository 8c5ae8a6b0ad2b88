// The rules of the main window: which screen is shown, what the mouse does over the hot
// spots (lit, pressed, released, auto-repeat, sliders, dragging the window by its skin),
// the 100 ms tick (tooltips, auto-repeat, the pulse of "Get Photos"), the accelerator
// commands, the private messages, the actions of the hot spots, and painting. The window
// procedure cracks each message and calls one of these; every effect goes through the
// view and the services (shell/MainWindowView.h).
//
//   MainWindowModel model(view, services);
//   model.Create();                         // screen 0, skin, page view and strip
//   model.MouseMove(x, y, leftHeld);        // WM_MOUSEMOVE
//   model.Tick();                           // every WM_TIMER
#pragma once

#include <cstdint>
#include <string>

#include "shell/HotSpotMap.h"
#include "shell/LayoutKinds.h"
#include "shell/MainWindowView.h"
#include "shell/ScreenState.h"

namespace quill {

struct ClientPoint {
  int x = 0, y = 0;
};

// Ticks after which a waiting tooltip shows (more than 4: half a second).
constexpr int kTooltipDelayTicks = 4;
// Ticks after a press from which a held step button repeats (the third tick).
constexpr int kRepeatDelayTicks = 2;
// The pulse of "Get Photos" runs once every this many ticks on the empty page.
constexpr int kPulseTicks = 10;
constexpr int kMaxCopies = 99;

// Private messages between the main window and the layout screen's page view.
namespace page_message {
constexpr int kMargin = 5027;          // margin percentage
constexpr int kRecomputeFromPrinter = 5028;
constexpr int kTakeTouchUpPhoto = 5029;
constexpr int kRecomputeCells = 5031;
constexpr int kLayoutMode = 5032;      // layout mode 0 to 4
constexpr int kStripPage = 6027;       // strip page
}  // namespace page_message

struct MainWindowState {
  ScreenState screen = ScreenState::Layout;
  int hover = kNoHotSpot;
  bool pressed = false;
  int pressIndex = kNoHotSpot;  // kNoHotSpot after a press on the skin background
  bool clickDone = false;
  bool captured = false;
  bool windowDrag = false;
  ClientPoint pressPoint;
  ClientPoint lastMouse;
  bool inactiveHover = false;
  bool tipsOn = true;
  int tooltipId = 0;
  int tooltipTicks = 0;
  int repeatTicks = 0;
  int pulseTicks = 0;
  bool aboutOpen = false;
  bool skipRestore = false;
  int copies = 1;
  LayoutChoice layout;
  int stripMaximum = 1;
  int stripPosition = 0;
  int stripPage = 0;
  int stripPageCount = 0;

  // Slider thumbs (left or top edge) and the drag of the one held.
  int marginThumb = 0;
  int cropStripThumb = 0, editStripThumb = 0, frameStripThumb = 0;
  int intensityThumb = 0;
  int dragOrigin = 0;       // mouse coordinate along the track at the last drag step
  int marginSentThumb = -1; // thumb position whose value was sent last
  int margin = 100;         // the margin percentage the slider shows

  std::string photoSizeText;  // the label readout, kept for repainting
  bool skinPageEmpty = true;  // the page state the layout skin was loaded for
  bool layoutEntered = false; // the layout screen has been shown once
  bool paintedLayout = false; // the last paint was of the layout screen
  bool lowColourWarned = false;
};

class MainWindowModel {
 public:
  MainWindowModel(MainWindowView& view, MainWindowServices& services);

  // Window creation: thumbs at their starts, then the layout screen.
  void Create();

  // Mouse messages at client points. leftHeld is the left button's state in the message.
  void LeftButtonDown(int x, int y);
  void LeftButtonUp(int x, int y);
  void MouseMove(int x, int y, bool leftHeld);
  void RightButtonDown(int x, int y);
  // The mouse capture went to another window.
  void CaptureLost();

  // Every timer message of the main window, whatever its timer.
  void Tick();

  // Painting: Paint inside the paint message, AfterPaint once it has ended (the one-time
  // low-colour warning is a message box).
  void Paint();
  void AfterPaint();

  // The commands the main window handles itself: the accelerators 40008 to 40017 and the
  // right-click "Help" (40006). False for any other command.
  bool Command(int command);

  // Private messages: 4524 the strip's range, 5033 and 5034 the photo-size readouts, 6026
  // the number of layout-strip pages.
  void StripRange(int maximum, int position);
  void LabelReadout(std::uint32_t packedTenths, const std::string& name);
  void PackedReadout(std::uint32_t packedInches, std::uint32_t packedPhoto);
  void StripPageCount(int count);

  // From other parts of the program.
  // The about window closed.
  void AboutClosed();
  // A file was opened by name: the skin of the current screen is loaded again.
  void ReloadSkin();
  // The page may have changed between empty and not empty: the layout skin follows it.
  void PageChanged();
  // The edit screen put its intensity: the slider's thumb moves there.
  void ShowIntensity(int intensity);

  const MainWindowState& state() const { return s_; }
  // The layout-kind name the layout screen shows.
  std::string LayoutKindName();

 private:
  int Hit(int x, int y, bool* inactive);
  ClientPoint FaceOrigin(int index) const;
  int* ThumbOf(int index);
  int CurrentStripSlider() const;
  bool SliderShownOnScreen(int index) const;

  void DrawFace(int index, FaceLook look);
  void FadeToNormal(int index);
  void DrawTextBox(int region, const std::string& text);
  void HideTip();
  void TakeCapture();
  void DropCapture();

  void RunAction(int index, bool release);
  void StepAction(int index);
  void DragSlider(int index, bool release);
  void EndSliderDrag(int index);
  void SendMargin();
  void MoveStripThumbToPosition();
  void ChangeLayoutKind();
  void TouchUp(ScreenState screen);
  void EnterTouchUpScreen(ScreenState screen);
  void EnterLayoutScreen();
  void LeaveTouchUp(bool accept);

  MainWindowView& view_;
  MainWindowServices& services_;
  MainWindowState s_;
};

}  // namespace quill
