/*
 * Turns mouse messages, timer ticks and commands into changes of one state record, s_, and into
 * calls on the view and the services. A mouse message is first resolved to a hot spot by Hit;
 * presses, releases and slider drags then end in RunAction, while a held button is repeated from
 * Tick through StepAction. Both of these share StepAction, so a click and a repeat obey the same
 * limits. Create must run first, because it places the slider thumbs and shows the layout screen.
 * Faces are drawn from the thumb positions in s_, so old pixels are covered before a thumb value
 * changes.
 */
#include "shell/MainWindowModel.h"

#include <algorithm>

#include "shell/CommandIds.h"
#include "shell/PhotoSizeText.h"
#include "shell/SliderMath.h"
#include "shell/StringTable.h"

namespace quill {
namespace {

// Hot spots by role.
constexpr int kTipsButton = 0, kHelpButton = 1, kMinimiseButton = 2, kExitButton = 3;
constexpr int kLayoutLogo = 4, kTouchUpLogo = 5;
constexpr int kClearPage = 6, kGetPhotos = 7, kCropButton = 8, kEditButton = 9, kFrameButton = 10;
constexpr int kLayoutToggle = 11, kCopiesPlus = 12, kCopiesMinus = 13, kPrinterSetup = 14;
constexpr int kPrintPage = 15, kStripPageUp = 16, kStripPageDown = 17;
constexpr int kIntensityUp = 42, kIntensityDown = 43;
constexpr int kPanLeft = 48, kRotateRight = 55;

// Frame commands of the touch-up preview and the step of the move buttons.
constexpr int kFrameEnlarge = 17, kFrameMoveLeft = 21;
constexpr int kButtonMoveStep = 10;

constexpr int kHelpIndex = -1;

bool IsTouchUp(ScreenState screen) {
  return screen == ScreenState::Crop || screen == ScreenState::Edit || screen == ScreenState::Frame;
}

// Only these hot spots act while the button is still held; the others wait for the release.
bool IsSlider(int index) { return HotSpotSlider(index) != SliderAxis::None; }

// The hot spots of the empty page that need a photo: they neither light up nor react.
bool NeedsPhoto(int index) {
  return index == kClearPage || index == kCropButton || index == kEditButton ||
         index == kFrameButton;
}

// Strip step buttons of the touch-up screens: up (towards row 0) and down.
bool IsStripUp(int index) { return index == 33 || index == 40 || index == 60; }
bool IsStripDown(int index) { return index == 34 || index == 41 || index == 61; }

// The buttons a held press repeats.
bool Repeats(int index) {
  // RunAction uses the same test to choose what goes to StepAction, so a button added here needs a
  // branch there as well. The last range is inclusive and covers 48 to 55.
  return index == kCopiesPlus || index == kCopiesMinus || index == kStripPageUp ||
         index == kStripPageDown || IsStripUp(index) || IsStripDown(index) ||
         index == kIntensityUp || index == kIntensityDown ||
         (index >= kPanLeft && index <= kRotateRight);
}

// Actions that open a dialog or a window: their face goes back to normal at once.
bool OpensWindow(int index) {
  return index == kHelpButton || index == kLayoutLogo || index == kTouchUpLogo ||
         index == kGetPhotos || index == kPrinterSetup || index == 30 || index == 37 ||
         index == 57;
}

// Each of these four roles has three indexes, so RunAction tests the roles before it switches on
// single indexes.
bool IsCancel(int index) { return index == 29 || index == 36 || index == 56; }
bool IsSaveAs(int index) { return index == 30 || index == 37 || index == 57; }
bool IsAccept(int index) { return index == 31 || index == 38 || index == 58; }
bool IsNextAlbum(int index) { return index == 32 || index == 39 || index == 59; }

}  // namespace

// Both arguments are kept as references and must outlive the model. Neither is called before
// Create.
MainWindowModel::MainWindowModel(MainWindowView& view, MainWindowServices& services)
    : view_(view), services_(services) {}

void MainWindowModel::Create() {
  s_.marginThumb = SliderThumbTravel(kMarginSlider).start;
  s_.cropStripThumb = SliderThumbTravel(kCropStripSlider).start;
  s_.editStripThumb = SliderThumbTravel(kEditStripSlider).start;
  s_.frameStripThumb = SliderThumbTravel(kFrameStripSlider).start;
  s_.intensityThumb = SliderThumbTravel(kIntensitySlider).start;
  // The margin is derived from the thumb so that both agree from the start. Nothing has been sent
  // to the page yet, which is why marginSentThumb stays at -1.
  s_.margin = MarginValue(s_.marginThumb);
  s_.screen = ScreenState::Layout;
  EnterLayoutScreen();
}

// ---------------------------------------------------------------------------------------
// Geometry of the faces

int MainWindowModel::Hit(int x, int y, bool* inactive) {
  *inactive = false;
  const int hit = HitTestHotSpot(s_.screen, x, y);
  if (s_.screen == ScreenState::Layout && NeedsPhoto(hit) && services_.PageIsEmpty()) {
    *inactive = true;
    // The result alone would look like the background. The inactive flag lets LeftButtonDown
    // ignore the press instead of starting a window drag.
    return kNoHotSpot;
  }
  return hit;
}

// Returns a pointer into s_, so writing through it moves the thumb without drawing it. Null means
// the index is no slider, and callers use that as their test.
int* MainWindowModel::ThumbOf(int index) {
  switch (index) {
    case kMarginSlider: return &s_.marginThumb;
    case kCropStripSlider: return &s_.cropStripThumb;
    case kEditStripSlider: return &s_.editStripThumb;
    case kFrameStripSlider: return &s_.frameStripThumb;
    case kIntensitySlider: return &s_.intensityThumb;
    default: return nullptr;
  }
}

// A slider's face sits at its thumb along the track and at the rectangle's edge across it. The
// index must be a real hot spot; DrawFace and FadeToNormal check this before calling.
ClientPoint MainWindowModel::FaceOrigin(int index) const {
  const ClientRect& r = HotSpotAt(index).rect;
  switch (index) {
    case kMarginSlider: return {s_.marginThumb, r.top};
    case kCropStripSlider: return {r.left, s_.cropStripThumb};
    case kEditStripSlider: return {r.left, s_.editStripThumb};
    case kFrameStripSlider: return {r.left, s_.frameStripThumb};
    case kIntensitySlider: return {r.left, s_.intensityThumb};
    default: return {r.left, r.top};
  }
}

int MainWindowModel::CurrentStripSlider() const {
  switch (s_.screen) {
    case ScreenState::Crop: return kCropStripSlider;
    case ScreenState::Edit: return kEditStripSlider;
    case ScreenState::Frame: return kFrameStripSlider;
    default: return kNoHotSpot;
  }
}

bool MainWindowModel::SliderShownOnScreen(int index) const {
  const HotSpotRange range = ScreenHotSpots(s_.screen);
  return index >= range.first && index <= range.last;
}

void MainWindowModel::DrawFace(int index, FaceLook look) {
  // Callers pass s_.hover unchecked, so kNoHotSpot has to be accepted here and draw nothing.
  if (index < 0 || index >= kNoHotSpot) return;
  const ClientPoint at = FaceOrigin(index);
  view_.DrawFace(index, look, at.x, at.y);
}

void MainWindowModel::FadeToNormal(int index) {
  if (index < 0 || index >= kNoHotSpot) return;
  const ClientPoint at = FaceOrigin(index);
  view_.FadeFace(index, at.x, at.y, false);
}

void MainWindowModel::DrawTextBox(int region, const std::string& text) {
  // The text boxes belong to the layout screen; the edit screen may write one too.
  if (s_.screen != ScreenState::Layout && s_.screen != ScreenState::Edit) return;
  view_.DrawTextBox(region, text);
}

void MainWindowModel::HideTip() {
  // Zero means that no tooltip is waiting or showing, and Tick needs it before it pulses. The tick
  // count is left alone, because whoever sets a new id restarts it.
  s_.tooltipId = 0;
  view_.ShowTip(0, 0, std::string());
}

void MainWindowModel::TakeCapture() {
  // The flag keeps the view from being asked again on each mouse move over a hot spot.
  if (s_.captured) return;
  s_.captured = true;
  view_.SetMouseCapture(true);
}

void MainWindowModel::DropCapture() {
  if (!s_.captured) return;
  s_.captured = false;
  view_.SetMouseCapture(false);
}

// ---------------------------------------------------------------------------------------
// Mouse

void MainWindowModel::LeftButtonDown(int x, int y) {
  bool inactive = false;
  const int hit = Hit(x, y, &inactive);
  if (inactive) return;  // the buttons of the empty page do not react
  s_.pressPoint = {x, y};
  s_.lastMouse = {x, y};
  // A press that hits nothing starts moving the window; MouseMove then measures from pressPoint.
  s_.windowDrag = hit == kNoHotSpot;
  TakeCapture();
  s_.clickDone = false;
  s_.pressed = true;
  // A press on the background remembers no hot spot, so that releasing it over a button
  // never counts as a click there.
  s_.pressIndex = hit;
  if (hit == kNoHotSpot) return;
  HideTip();
  s_.repeatTicks = 0;
  if (int* thumb = ThumbOf(hit)) {
    // A press on the thumb drags it from there; a press beside it brings the thumb's
    // centre to the mouse with the first drag step.
    const int along = HotSpotSlider(hit) == SliderAxis::Horizontal ? x : y;
    // The end is exclusive. Supposing a thumb length of 20 and a thumb at 100, a press at 105
    // keeps 105 as the origin. A press at 150 gives 110, so the first drag step asks for a move of
    // 40, the distance from the thumb's centre to the mouse.
    const bool onThumb = along >= *thumb && along < *thumb + kThumbLength;
    s_.dragOrigin = onThumb ? along : *thumb + kThumbLength / 2;
  }
  // Tick repeats a button only while hover equals pressIndex, so the press sets both.
  s_.hover = hit;
  DrawFace(hit, FaceLook::Pressed);
}

void MainWindowModel::LeftButtonUp(int x, int y) {
  // Saved first because pressed is cleared before the action runs. DragSlider relies on the
  // cleared flag to leave the thumb in its normal look.
  const bool wasPressed = s_.pressed;
  s_.lastMouse = {x, y};
  s_.pressed = false;
  s_.windowDrag = false;
  DropCapture();
  bool inactive = false;
  const int hit = Hit(x, y, &inactive);
  if (hit != kNoHotSpot) DrawFace(hit, FaceLook::Lit);
  // pressIndex keeps its value after a release, so the match counts only together with wasPressed.
  if (wasPressed && hit != kNoHotSpot && hit == s_.pressIndex) {
    s_.clickDone = true;
    RunAction(hit, true);
  }
}

void MainWindowModel::MouseMove(int x, int y, bool leftHeld) {
  // Client coordinates move with the window, so pressPoint needs no update. Pressed at (50, 40)
  // with the mouse now at (57, 38), the window moves by (7, -2) and the mouse is at (50, 40)
  // again.
  if (leftHeld && s_.windowDrag) {
    // The window follows the mouse: the press point stays under it.
    view_.MoveWindowBy(x - s_.pressPoint.x, y - s_.pressPoint.y);
    return;
  }
  // DragSlider and the tooltip in Tick read the mouse position from here, so it is stored before
  // either can run.
  s_.lastMouse = {x, y};
  bool inactive = false;
  const int hit = Hit(x, y, &inactive);
  s_.inactiveHover = inactive;

  s_.clickDone = false;
  const bool sliderHeld = s_.pressed && IsSlider(s_.pressIndex);
  // Here clickDone marks one drag step. It runs at the end of this method, after hover and the
  // faces have been brought up to date.
  if (sliderHeld && hit == s_.pressIndex) s_.clickDone = true;

  // Sliding off a held slider ends its drag as a release would, wherever the mouse went.
  if (sliderHeld && hit != s_.pressIndex) {
    // EndSliderDrag already draws the thumb in its normal look. Clearing hover keeps the code
    // below from fading it a second time.
    EndSliderDrag(s_.pressIndex);
    s_.pressed = false;
    s_.hover = kNoHotSpot;
  }

  if (s_.screen == ScreenState::Layout && s_.tipsOn) {
    // Regions are tested before hot spots and win where the two overlap. They only have a tooltip,
    // so the lit face is faded and the method ends here.
    const int region = HitTestLayoutRegion(x, y);
    if (region >= 0) {
      s_.tooltipId = LayoutRegionAt(region).tooltipId;
      s_.tooltipTicks = 0;
      FadeToNormal(s_.hover);
      s_.hover = kNoHotSpot;
      TakeCapture();
      return;
    }
  }

  if (hit != kNoHotSpot) {
    if (s_.tooltipId != 0 && hit != s_.hover) HideTip();
    if (hit != s_.hover) {
      FadeToNormal(s_.hover);
      // Coming back to the pressed button with the press still held shows it pressed again, since
      // a release there counts as a click.
      const bool heldHere = s_.pressed && hit == s_.pressIndex;
      s_.hover = hit;
      DrawFace(hit, heldHere ? FaceLook::Pressed : FaceLook::Lit);
    }
    // The tips button keeps a tooltip even with tips switched off, using its own text for that
    // state. Each move restarts the count, so a tooltip waits until the mouse rests.
    if (!leftHeld && (s_.tipsOn || hit == kTipsButton)) {
      const int id = (hit == kTipsButton && !s_.tipsOn) ? kTipsOffTooltip : HotSpotAt(hit).tooltipId;
      if (id != 0) {
        s_.tooltipId = id;
        s_.tooltipTicks = 0;
      }
    }
    // With the capture, moves outside the window still arrive, which is how leaving a hot spot at
    // the window's edge is noticed.
    TakeCapture();
  } else if (s_.hover != kNoHotSpot) {
    // Leaving a lit face: it goes back to normal, and its tooltip goes with it.
    HideTip();
    // Set by the "Help" command of the right-click menu: the next time the mouse leaves a face, it
    // is redrawn at once instead of faded.
    if (s_.skipRestore) {
      DrawFace(s_.hover, FaceLook::Normal);
      s_.skipRestore = false;
    } else {
      FadeToNormal(s_.hover);
    }
  } else {
    HideTip();
    // A held press keeps the capture so that its release is received even outside the window.
    if (!s_.pressed) DropCapture();
  }
  // Comes after the branches above because they still need the old hover to restore its face.
  s_.hover = hit;

  if (s_.clickDone) {
    RunAction(s_.pressIndex, false);
    s_.clickDone = false;
  }
}

void MainWindowModel::RightButtonDown(int x, int y) {
  HideTip();
  s_.pressed = false;
  s_.windowDrag = false;
  DropCapture();
  DrawFace(s_.hover, FaceLook::Normal);
  bool inactive = false;
  // Must be set before the menu opens, because the menu's "Help" command asks for the topic of
  // s_.hover.
  s_.hover = Hit(x, y, &inactive);
  s_.lastMouse = {x, y};
  view_.ShowHelpMenu(x, y);
}

void MainWindowModel::CaptureLost() {
  // The capture is already gone, so only the flag is cleared and the view is not called.
  s_.captured = false;
  // Without the capture the release may never come: a held press ends here.
  s_.pressed = false;
  s_.windowDrag = false;
}

// ---------------------------------------------------------------------------------------
// Timer

void MainWindowModel::Tick() {
  if (s_.screen == ScreenState::Layout && s_.hover == kNoHotSpot && s_.tooltipId == 0 &&
      !s_.aboutOpen && services_.PageIsEmpty()) {
    // The count restarts at 1, not 0: the first pulse comes on the tenth such tick and later ones
    // nine ticks apart. Ticks that fail the condition leave the count as it is.
    if (++s_.pulseTicks >= kPulseTicks) {
      const ClientRect& r = HotSpotAt(kGetPhotos).rect;
      view_.FadeFace(kGetPhotos, r.left, r.top, true);
      s_.pulseTicks = 1;
    }
    return;
  }
  if (s_.inactiveHover) {
    HideTip();
    return;
  }
  // The count goes up only at the end of the tick. After the last mouse move the ticks test 0, 1,
  // 2, 3, 4 and 5, so the sixth one shows the text.
  if (s_.tooltipId != 0 && s_.tooltipTicks > kTooltipDelayTicks) {
    std::string text = Text(s_.tooltipId);
    if (text.size() > 64) text.resize(64);
    view_.ShowTip(s_.lastMouse.x, s_.lastMouse.y, text);
  }
  // Only the button that was pressed repeats, while the mouse stays on it.
  if (s_.pressed && s_.repeatTicks >= kRepeatDelayTicks && s_.hover == s_.pressIndex &&
      Repeats(s_.hover))
    StepAction(s_.hover);
  // Counts whether or not a button is held; LeftButtonDown sets it to zero, so its value matters
  // only during a press.
  ++s_.repeatTicks;
  if (s_.tooltipId != 0) ++s_.tooltipTicks;
}

// ---------------------------------------------------------------------------------------
// Painting

void MainWindowModel::Paint() {
  // Cleared before the early return so that a paint without a skin never leads to the low-colour
  // warning.
  s_.paintedLayout = false;
  if (!view_.DrawSkin()) return;
  if (s_.hover != kNoHotSpot)
    DrawFace(s_.hover, s_.pressed && s_.pressIndex == s_.hover ? FaceLook::Pressed : FaceLook::Lit);
  // Thumbs at rest; a hovered thumb keeps the look just drawn.
  auto thumb = [this](int index) {
    // Drawing the hovered thumb here would overwrite its lit or pressed look.
    if (index != s_.hover) DrawFace(index, FaceLook::Normal);
  };
  switch (s_.screen) {
    case ScreenState::Layout:
      thumb(kMarginSlider);
      view_.DrawCopiesCounter(s_.copies);
      DrawTextBox(kLayoutNameRegion, LayoutKindName());
      if (KindShowsPhotoSize(s_.layout.kind)) DrawTextBox(kPhotoSizeRegion, s_.photoSizeText);
      s_.paintedLayout = true;
      break;
    case ScreenState::Crop: thumb(kCropStripSlider); break;
    case ScreenState::Edit:
      thumb(kEditStripSlider);
      thumb(kIntensitySlider);
      break;
    case ScreenState::Frame: thumb(kFrameStripSlider); break;
    case ScreenState::Reserved: break;
  }
  // The name lies on top of the skin, so it is painted last.
  if (IsTouchUp(s_.screen)) services_.ShowAlbumName();
}

void MainWindowModel::AfterPaint() {
  if (!s_.paintedLayout || s_.lowColourWarned) return;
  if (!view_.LowColourDisplay()) return;
  // Set before the warning, because a message box handles messages while it is open and a repaint
  // could otherwise bring up a second one.
  s_.lowColourWarned = true;
  view_.ShowLowColourWarning();
}

std::string MainWindowModel::LayoutKindName() {
  // Label kinds take their name from the chosen family; for the other kinds the kind itself is the
  // string id.
  if (s_.layout.kind == kAveryLabels) return services_.LabelFamilyName(s_.layout.labelIndex);
  return Text(s_.layout.kind);
}

// ---------------------------------------------------------------------------------------
// Actions

void MainWindowModel::RunAction(int index, bool release) {
  int resultingCommand = 0;
  if (IsSlider(index)) {
    DragSlider(index, release);
    // Returning here keeps hover on the slider, so the next move continues the drag without
    // lighting the thumb anew.
    if (!release) return;  // the drag goes on
    EndSliderDrag(index);
  } else if (IsCancel(index)) {
    LeaveTouchUp(false);
  } else if (IsAccept(index)) {
    LeaveTouchUp(true);
  } else if (IsSaveAs(index)) {
    services_.SaveTouchUpAs();
  } else if (IsNextAlbum(index)) {
    services_.NextAlbum(s_.screen);
  } else {
    switch (index) {
      case kTipsButton: s_.tipsOn = !s_.tipsOn; break;
      case kHelpButton: services_.OpenHelp(kHelpIndex); break;
      case kMinimiseButton: view_.Minimise(); break;
      case kExitButton:
        if (services_.IsAlbumOpen()) services_.CloseAlbum();
        resultingCommand = CMD_EXIT;
        break;
      case kLayoutLogo:
      case kTouchUpLogo:
        s_.aboutOpen = true;
        if (s_.tipsOn) view_.PlayTick();
        // Without a window to close it again, the pulse must not stay stopped.
        if (!services_.OpenAbout()) s_.aboutOpen = false;
        break;
      case kClearPage:
        services_.ClearPage();
        ReloadSkin();
        view_.RepaintPage();
        break;
      case kGetPhotos: {
        // Read before the photos are added, since afterwards it can't be told whether the
        // empty-page skin was showing.
        const bool wasEmpty = services_.PageIsEmpty();
        services_.GetPhotos();
        if (wasEmpty) ReloadSkin();
        view_.RepaintPage();
        break;
      }
      case kCropButton: TouchUp(ScreenState::Crop); break;
      case kEditButton: TouchUp(ScreenState::Edit); break;
      case kFrameButton: TouchUp(ScreenState::Frame); break;
      case kLayoutToggle: ChangeLayoutKind(); break;
      case kPrinterSetup: resultingCommand = CMD_PRINTER_SETUP; break;
      case kPrintPage:
        services_.PrintPage();
        view_.SendPage(page_message::kRecomputeCells, 0, 0);
        break;
      default:
        // The release makes a step of its own. With copies at 1, holding the plus button through
        // three ticks gives 2 on the third tick and 3 on release; a quick click gives just one
        // step.
        if (Repeats(index)) StepAction(index);
        break;
    }
  }
  if (resultingCommand) view_.SendCommand(resultingCommand);
  if (OpensWindow(index)) DrawFace(index, FaceLook::Normal);
  view_.Invalidate(&HotSpotAt(index).rect);
  // The next move over the same button then counts as entering it, which lights the face again.
  s_.hover = kNoHotSpot;
}

void MainWindowModel::StepAction(int index) {
  if (index == kCopiesPlus || index == kCopiesMinus) {
    const int next = s_.copies + (index == kCopiesPlus ? 1 : -1);
    if (next < 1 || next > kMaxCopies) {
      view_.Beep();
      return;
    }
    s_.copies = next;
    view_.DrawCopiesCounter(s_.copies);
  } else if (index == kStripPageUp || index == kStripPageDown) {
    const int next = s_.stripPage + (index == kStripPageUp ? -1 : 1);
    // The count is an exclusive limit, so with no pages both directions only beep. The strip
    // position further down has an inclusive maximum instead.
    if (next < 0 || next >= s_.stripPageCount) {
      view_.Beep();
      return;
    }
    s_.stripPage = next;
    view_.SendPage(page_message::kStripPage, s_.stripPage, 0);
  } else if (IsStripUp(index) || IsStripDown(index)) {
    const int next = s_.stripPosition + (IsStripUp(index) ? -1 : 1);
    if (next < 0 || next > s_.stripMaximum) {
      view_.Beep();
      return;
    }
    s_.stripPosition = next;
    MoveStripThumbToPosition();
    services_.ScrollAlbumTo(s_.stripPosition);
  } else if (index == kIntensityUp || index == kIntensityDown) {
    // The thumb isn't moved here; it follows when ShowIntensity is called with the resulting
    // intensity.
    services_.StepIntensity(index == kIntensityUp ? 1 : -1);
  } else if (index >= kPanLeft && index < kPanLeft + 4) {
    // Maps 48 to 51 onto commands 21 to 24, so index 50 sends 21 + 2 = 23.
    services_.FrameCommand(kFrameMoveLeft + (index - kPanLeft), kButtonMoveStep);
  } else if (index >= kPanLeft + 4 && index <= kRotateRight) {
    // Maps 52 to 55 onto commands 17 to 20, so index 53 sends 17 + 1 = 18. These take no move
    // step.
    services_.FrameCommand(kFrameEnlarge + (index - kPanLeft - 4), 0);
  }
}

void MainWindowModel::DragSlider(int index, bool release) {
  int* thumb = ThumbOf(index);
  if (!thumb) return;
  const bool horizontal = HotSpotSlider(index) == SliderAxis::Horizontal;
  const int along = horizontal ? s_.lastMouse.x : s_.lastMouse.y;
  const int old = *thumb;
  const int moved = DragThumb(index, old, along - s_.dragOrigin);
  // Updated even when the thumb didn't move, so each step is measured from the previous mouse
  // position. A mouse going 110, 113, 111 asks for moves of 3 and then -2.
  s_.dragOrigin = along;
  if (moved != old) {
    const UncoveredTrack uncovered = TrackUncoveredByMove(old, moved);
    if (uncovered.wholeThumb) {
      // DrawFace takes its place from the stored thumb, which still holds the old position here.
      // Storing the new one earlier would paint the track in the wrong spot.
      DrawFace(index, FaceLook::Track);
    } else if (uncovered.length > 0) {
      const ClientRect& r = HotSpotAt(index).rect;
      view_.DrawTrackPiece(index, horizontal ? ClientRect::AtSize(uncovered.start, r.top,
                                                                    uncovered.length, r.Height())
                                             : ClientRect::AtSize(r.left, uncovered.start,
                                                                    r.Width(), uncovered.length));
    }
    *thumb = moved;
    DrawFace(index, s_.pressed ? FaceLook::Pressed : FaceLook::Normal);
  }
  if (index == kMarginSlider) {
    s_.margin = MarginValue(s_.marginThumb);
    // During the drag the page only hears of the ends; the release sends the value anyway.
    const ThumbTravel t = SliderThumbTravel(kMarginSlider);
    const bool atEnd = s_.marginThumb == t.first || s_.marginThumb == t.last;
    // marginSentThumb keeps the same end from being sent again with every move while the mouse is
    // held there.
    if (!release && atEnd && s_.marginThumb != s_.marginSentThumb) SendMargin();
  }
}

void MainWindowModel::EndSliderDrag(int index) {
  switch (index) {
    case kMarginSlider: SendMargin(); break;
    case kCropStripSlider:
    case kEditStripSlider:
    case kFrameStripSlider:
      // Strips scroll only when the drag ends. The position is worked out from where the thumb
      // stopped, and the thumb itself isn't moved to match it.
      s_.stripPosition = StripPositionOfThumb(index, *ThumbOf(index), s_.stripMaximum);
      services_.ScrollAlbumTo(s_.stripPosition);
      break;
    case kIntensitySlider: services_.SetIntensity(IntensityOfThumb(s_.intensityThumb)); break;
    default: return;
  }
  DrawFace(index, FaceLook::Normal);
}

void MainWindowModel::SendMargin() {
  s_.margin = MarginValue(s_.marginThumb);
  s_.marginSentThumb = s_.marginThumb;
  view_.SendPage(page_message::kMargin, s_.margin, 0);
}

void MainWindowModel::MoveStripThumbToPosition() {
  const int index = CurrentStripSlider();
  int* thumb = ThumbOf(index);
  // On the layout screen there is no strip slider, so the thumb is null and nothing happens.
  if (!thumb) return;
  const int target = StripThumbForPosition(index, s_.stripPosition, s_.stripMaximum);
  DrawFace(index, FaceLook::Track);
  *thumb = target;
  DrawFace(index, FaceLook::Normal);
}

void MainWindowModel::ChangeLayoutKind() {
  // The count is raised to at least 1, so NextLayoutChoice never receives zero families.
  s_.layout = NextLayoutChoice(s_.layout, std::max(1, services_.LabelFamilyCount()));
  view_.SendPage(page_message::kLayoutMode, LayoutModeOfKind(s_.layout.kind), 0);
  DrawTextBox(kLayoutNameRegion, LayoutKindName());
  view_.RepaintStrip();
}

// ---------------------------------------------------------------------------------------
// Screens

void MainWindowModel::TouchUp(ScreenState screen) {
  // The photo is taken while the layout screen is still up, because entering a touch-up screen
  // destroys the page view. Without a photo the screen doesn't change.
  BlockHandle photo = services_.TakeTouchUpPhoto();
  if (!photo) {
    view_.Beep();
    return;
  }
  EnterTouchUpScreen(screen);
  // Paints the queued repaint now, so the new screen is visible before OpenTouchUp starts its
  // work.
  view_.UpdateNow();
  services_.OpenTouchUp(screen, photo);
}

void MainWindowModel::EnterTouchUpScreen(ScreenState screen) {
  HideTip();
  // All three strip thumbs go to the first end of their travel, to go with the strip position of 0
  // set below.
  s_.cropStripThumb = SliderThumbTravel(kCropStripSlider).first;
  s_.editStripThumb = SliderThumbTravel(kEditStripSlider).first;
  s_.frameStripThumb = SliderThumbTravel(kFrameStripSlider).first;
  s_.screen = screen;
  view_.LoadSkin(screen, false);
  view_.Invalidate(nullptr);
  s_.hover = kNoHotSpot;
  view_.DestroyLayoutChildren();
  s_.stripPosition = 0;
}

void MainWindowModel::EnterLayoutScreen() {
  HideTip();
  // ReloadSkin loads the skin of s_.screen, so the screen has to change first.
  s_.screen = ScreenState::Layout;
  ReloadSkin();
  s_.hover = kNoHotSpot;
  // The page view must exist before the message below can reach it.
  view_.CreateLayoutChildren();
  // The page takes the printer's geometry the first time the layout screen shows; later
  // returns keep the layout it had.
  if (!s_.layoutEntered) view_.SendPage(page_message::kRecomputeFromPrinter, 0, 0);
  s_.layoutEntered = true;
}

void MainWindowModel::LeaveTouchUp(bool accept) {
  // Accept and cancel reach the services only from a touch-up screen, and before s_.screen changes
  // back to the layout.
  if (!IsTouchUp(s_.screen)) return;
  if (accept)
    services_.AcceptTouchUp();
  else
    services_.CancelTouchUp();
  EnterLayoutScreen();
}

void MainWindowModel::ReloadSkin() {
  // Remembers which page state the skin was loaded for, so that PageChanged can tell when it no
  // longer fits.
  s_.skinPageEmpty = services_.PageIsEmpty();
  view_.LoadSkin(s_.screen, s_.skinPageEmpty);
  view_.Invalidate(nullptr);
}

void MainWindowModel::PageChanged() {
  // Touch-up screens need nothing here, since returning to the layout screen loads its skin
  // afresh.
  if (s_.screen != ScreenState::Layout) return;
  if (services_.PageIsEmpty() != s_.skinPageEmpty) ReloadSkin();
}

// Lets the "Get Photos" pulse run again in Tick.
void MainWindowModel::AboutClosed() { s_.aboutOpen = false; }

void MainWindowModel::ShowIntensity(int intensity) {
  const int target = IntensityThumbFor(intensity);
  if (target == s_.intensityThumb) return;
  // On other screens only the stored thumb changes; the next paint of the edit screen shows it.
  // When shown, the track covers the old thumb before the value changes.
  const bool shown = SliderShownOnScreen(kIntensitySlider);
  if (shown) DrawFace(kIntensitySlider, FaceLook::Track);
  s_.intensityThumb = target;
  if (shown) DrawFace(kIntensitySlider, FaceLook::Normal);
}

// ---------------------------------------------------------------------------------------
// Commands and private messages

bool MainWindowModel::Command(int command) {
  // A known command that doesn't suit the current screen does nothing but still returns true, so
  // it counts as handled.
  const bool layout = s_.screen == ScreenState::Layout;
  const bool touchUp = IsTouchUp(s_.screen);
  switch (command) {
    case CMD_HOTSPOT_HELP:
      s_.skipRestore = true;
      services_.OpenHelp(s_.hover);
      return true;
    case CMD_ACCEL_OK:
      if (touchUp) LeaveTouchUp(true);
      return true;
    case CMD_ACCEL_CANCEL:
      if (touchUp) LeaveTouchUp(false);
      return true;
    case CMD_ACCEL_HELP:
      services_.OpenHelp(kHelpIndex);
      return true;
    case CMD_ACCEL_CUT:
      if (layout) view_.SendPageCommand(CMD_PAGE_CUT);
      return true;
    case CMD_ACCEL_PASTE:
      if (layout) view_.SendPageCommand(CMD_PAGE_PASTE);
      return true;
    case CMD_ACCEL_COPY:
      if (layout) view_.SendPageCommand(CMD_PAGE_COPY);
      return true;
    case CMD_ACCEL_ROTATE:
      if (layout) view_.SendPageCommand(CMD_PAGE_ROTATE);
      return true;
    case CMD_ACCEL_RECOMPUTE:
      if (layout) view_.SendPage(page_message::kRecomputeCells, 0, 0);
      return true;
    case CMD_ACCEL_SAVE_AS:
      if (touchUp) services_.SaveTouchUpAs();
      return true;
    case CMD_ACCEL_DELETE:
      if (layout) {
        services_.RemoveSelectedPhoto();
        // Removing the last photo empties the page, so the skin is checked before the page is
        // repainted.
        PageChanged();
        view_.RepaintPage();
      }
      return true;
    default:
      return false;
  }
}

void MainWindowModel::StripRange(int maximum, int position) {
  // A negative maximum becomes 0, which also keeps the bounds of the clamp in order as std::clamp
  // requires.
  s_.stripMaximum = std::max(0, maximum);
  s_.stripPosition = std::clamp(position, 0, s_.stripMaximum);
  if (IsTouchUp(s_.screen)) MoveStripThumbToPosition();
}

void MainWindowModel::LabelReadout(std::uint32_t packedTenths, const std::string& name) {
  // Stored before drawing, because Paint redraws the box from it after the skin has covered the
  // old text.
  s_.photoSizeText = LabelPhotoSizeText(packedTenths, name);
  DrawTextBox(kPhotoSizeRegion, s_.photoSizeText);
}

void MainWindowModel::PackedReadout(std::uint32_t packedInches, std::uint32_t packedPhoto) {
  DrawTextBox(kPhotoSizeRegion, PackedPhotoSizeText(packedInches, packedPhoto, s_.margin));
}

void MainWindowModel::StripPageCount(int count) {
  s_.stripPageCount = std::max(0, count);
  // Keeps the page inside the new count: on page 4, a count of 3 gives page 2, and a count of 0
  // gives page 0.
  if (s_.stripPage >= s_.stripPageCount) s_.stripPage = std::max(0, s_.stripPageCount - 1);
}

}  // namespace quill
