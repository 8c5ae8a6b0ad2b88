/*
 * Mouse events, ticks and commands are fed to a MainWindowModel, and the tests check what it asks
 * of its surroundings and what its state holds afterwards. One recording object plays both the
 * window and the services, so drawing, page messages and service calls land in a single list of
 * text lines whose order can be compared. The fixture creates the model and empties that list
 * before each test body runs. Its helpers turn a hot spot index into a point, so most tests speak
 * in indices while the model still does its own hit testing. Time passes solely through explicit
 * ticks, which makes repeats, pulses and tooltips exact to the tick.
 */
#include "shell/MainWindowModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/CommandIds.h"
#include "shell/HotSpotMap.h"
#include "shell/SliderMath.h"

namespace quill {
namespace {

// A main window that records what the rules ask of it, one line per effect.
class RecordingWindow final : public MainWindowView, public MainWindowServices {
 public:
  // Both interfaces append here, so a test that compares the whole vector also fixes the order
  // between, say, a service call and the repaint after it, and fails on any extra call.
  std::vector<std::string> log;
  // Starts true, so a test that leaves it alone runs with the get-photos pulse active and the
  // photo buttons inactive. Changing it tells the model nothing by itself; tests that need the
  // model to notice call PageChanged or trigger an action.
  bool pageEmpty = true;
  // Null stands for a page with no photo to hand over, which makes the crop button beep; GoToCrop
  // sets it to a non-null address.
  BlockHandle touchUpPhoto = nullptr;
  int families = 1;
  bool aboutOpens = true;
  bool lowColour = false;
  bool hasSkin = true;
  int windowDx = 0, windowDy = 0;
  std::string tip;  // the tooltip showing, empty when none
  bool capture = false;

  void Add(const std::string& line) { log.push_back(line); }
  // Matches the start of a line, so a short prefix gathers several effects: "fade" counts hover
  // fades and pulses alike, and "skin 0" also counts "skin 0 empty". A bare index is open-ended
  // too: "face 1" would match "face 15".
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
      return l.compare(0, prefix.size(), prefix) == 0;
    }));
  }
  // Returns whole lines in log order, so comparing the result checks the arguments, the sequence
  // and the number of calls together.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : log)
      if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
  }

  static const char* LookName(FaceLook look) {
    switch (look) {
      case FaceLook::Normal: return "normal";
      case FaceLook::Lit: return "lit";
      case FaceLook::Pressed: return "pressed";
      case FaceLook::Track: return "track";
    }
    // The switch names each look without a default, so a compiler can warn when a look is added;
    // this return serves values outside those cases.
    return "?";
  }

  // MainWindowView
  void LoadSkin(ScreenState screen, bool empty) override {
    // The suffix appears only for the empty page, which lets exact comparisons tell the two layout
    // skins apart.
    Add("skin " + std::to_string(static_cast<int>(screen)) + (empty ? " empty" : ""));
  }
  bool DrawSkin() override {
    Add("paint skin");
    // A false result makes the model's Paint stop after the skin, as the paint test checks with
    // hasSkin cleared.
    return hasSkin;
  }
  void DrawFace(int index, FaceLook look, int x, int y) override {
    Add("face " + std::to_string(index) + " " + LookName(look) + " " + std::to_string(x) + "," +
        std::to_string(y));
  }
  void FadeFace(int index, int x, int y, bool pulse) override {
    // The position is left out of the line, so the tests check which face fades and whether it is
    // a pulse, but not where it is drawn.
    Add("fade " + std::to_string(index) + (pulse ? " pulse" : ""));
  }
  void DrawTrackPiece(int index, const ClientRect& r) override {
    // Width and height come from a rectangle whose right and bottom edges are included: columns
    // 489 to 498 are logged as 10 wide.
    Add("track " + std::to_string(index) + " " + std::to_string(r.left) + "," +
        std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
  }
  void DrawCopiesCounter(int copies) override { Add("counter " + std::to_string(copies)); }
  void DrawTextBox(int region, const std::string& text) override {
    Add("text " + std::to_string(region) + " " + text);
  }
  void Invalidate(const ClientRect* r) override {
    // A null rectangle means the whole window and is logged as "invalidate all"; otherwise just
    // the top-left corner is kept.
    Add(r ? "invalidate " + std::to_string(r->left) + "," + std::to_string(r->top) : "invalidate all");
  }
  void UpdateNow() override { Add("update"); }
  void SetMouseCapture(bool take) override {
    capture = take;
    Add(take ? "capture" : "release");
  }
  void MoveWindowBy(int dx, int dy) override {
    // The steps are summed, so a test can check the total distance however many moves the model
    // splits it into.
    windowDx += dx;
    windowDy += dy;
    Add("move " + std::to_string(dx) + "," + std::to_string(dy));
  }
  void Minimise() override { Add("minimise"); }
  void SendCommand(int command) override { Add("command " + std::to_string(command)); }
  void ShowHelpMenu(int x, int y) override { Add("menu"); }
  void ShowTip(int x, int y, const std::string& text) override {
    // An empty text hides the tip. It clears the field but adds no line, so counting "tip" lines
    // counts tips shown, while the field tells whether one is still up.
    tip = text;
    if (!text.empty()) Add("tip " + text);
  }
  void Beep() override { Add("beep"); }
  void PlayTick() override { Add("tick.wav"); }
  bool LowColourDisplay() override { return lowColour; }
  void ShowLowColourWarning() override { Add("low colour warning"); }
  void CreateLayoutChildren() override { Add("create children"); }
  void DestroyLayoutChildren() override { Add("destroy children"); }
  long SendPage(int message, long first, long second) override {
    // The third argument is not logged, so no test here can notice a change in it.
    Add("page " + std::to_string(message) + " " + std::to_string(first));
    return 0;
  }
  void SendPageCommand(int command) override { Add("page command " + std::to_string(command)); }
  void RepaintPage() override { Add("repaint page"); }
  void RepaintStrip() override { Add("repaint strip"); }

  // MainWindowServices
  bool PageIsEmpty() override { return pageEmpty; }
  void GetPhotos() override { Add("get photos"); }
  void ClearPage() override { Add("clear page"); }
  bool RemoveSelectedPhoto() override {
    // Leaves pageEmpty as it is; a test that wants the last photo to go has to set the flag itself
    // before sending the command.
    Add("remove photo");
    return true;
  }
  void PrintPage() override { Add("print page"); }
  BlockHandle TakeTouchUpPhoto() override { return touchUpPhoto; }
  int LabelFamilyCount() override { return families; }
  std::string LabelFamilyName(int index) override { return "Family " + std::to_string(index); }
  void OpenHelp(int index) override { Add("help " + std::to_string(index)); }
  bool OpenAbout() override {
    // Logged before the result is known, so an attempt that fails to open still counts as a
    // request.
    Add("about");
    return aboutOpens;
  }
  void OpenTouchUp(ScreenState screen, BlockHandle) override {
    // Logs the screen but not the handle, so the tests don't check which photo is passed on.
    Add("open touch-up " + std::to_string(static_cast<int>(screen)));
  }
  void AcceptTouchUp() override { Add("accept touch-up"); }
  void CancelTouchUp() override { Add("cancel touch-up"); }
  void SaveTouchUpAs() override { Add("save touch-up"); }
  void StepIntensity(int direction) override { Add("intensity step " + std::to_string(direction)); }
  void SetIntensity(int intensity) override { Add("intensity " + std::to_string(intensity)); }
  void FrameCommand(int command, int step) override {
    Add("frame " + std::to_string(command) + " " + std::to_string(step));
  }
  bool IsAlbumOpen() override { return false; }
  void CloseAlbum() override { Add("close album"); }
  void NextAlbum(ScreenState) override { Add("next album"); }
  void ScrollAlbumTo(int row) override { Add("scroll album " + std::to_string(row)); }
  void ShowAlbumName() override { Add("album name"); }
};

struct Centre {
  int x, y;
};
// The index must have a rectangle. The centre is a sound place to click even where two rectangles
// share a corner, because the hot spot map tests require each overlap to stay clear of both
// centres.
Centre CentreOf(int index) {
  const ClientRect& r = HotSpotAt(index).rect;
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A point of the layout skin that is neither a hot spot nor a region nor a child window.
constexpr Centre kLayoutBackground{300, 40 - 30};

class MainWindowModelTest : public ::testing::Test {
 protected:
  // Create logs the first skin and the child windows; clearing afterwards leaves each test with
  // just the effects it causes. The creation lines are checked in a test that builds its own
  // window.
  void SetUp() override {
    model.Create();
    w.log.clear();
  }
  void MoveTo(int index) {
    const Centre c = CentreOf(index);
    // The last argument says whether the left button is held, so this is a plain hover; drags call
    // MouseMove directly with true.
    model.MouseMove(c.x, c.y, false);
  }
  void Press(int index) {
    const Centre c = CentreOf(index);
    model.LeftButtonDown(c.x, c.y);
  }
  void Release(int index) {
    const Centre c = CentreOf(index);
    model.LeftButtonUp(c.x, c.y);
  }
  // Hovers, presses and releases at the same point with no tick between, so neither auto-repeat
  // nor a tooltip can come in. The mouse is left resting on the button.
  void Click(int index) {
    MoveTo(index);
    Press(index);
    Release(index);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) model.Tick();
  }
  void GoToCrop() {
    // The variable just supplies a non-null address that stays valid after the helper returns; the
    // recording window doesn't look behind the handle.
    static int photo;
    w.pageEmpty = false;
    w.touchUpPhoto = reinterpret_cast<BlockHandle>(&photo);
    model.PageChanged();
    Click(8);
    // A failed ASSERT leaves this helper but not the test that called it, so later failures in
    // that test may merely follow from this one.
    ASSERT_EQ(model.state().screen, ScreenState::Crop);
    w.log.clear();
  }

  // Must stay above the model: members are built in declaration order and destroyed in reverse,
  // and the model is constructed from this object, passed once as the view and once as the
  // services.
  RecordingWindow w;
  MainWindowModel model{w, w};
};

// Needs a window of its own because SetUp has already cleared the log of the shared one. Comparing
// the whole log shows that the page message comes after the children are created, and that Create
// itself paints nothing.
TEST_F(MainWindowModelTest, CreationShowsTheEmptyLayoutScreenAndAsksThePageForThePrinter) {
  RecordingWindow fresh;
  MainWindowModel m(fresh, fresh);
  m.Create();
  EXPECT_EQ(m.state().screen, ScreenState::Layout);
  EXPECT_EQ(m.state().copies, 1);
  EXPECT_EQ(m.state().layout.kind, kLandscapePhotos);
  EXPECT_EQ(m.state().marginThumb, 489);
  EXPECT_EQ(m.state().intensityThumb, 192);
  const std::vector<std::string> expected = {"skin 0 empty", "invalidate all", "create children",
                                             "page 5028 0"};
  EXPECT_EQ(fresh.log, expected);
}

TEST_F(MainWindowModelTest, QuickClickOnPlusAddsExactlyOne) {
  w.pageEmpty = false;  // no pulse in the way
  MoveTo(12);
  Press(12);
  Ticks(2);  // the first two ticks after the press never repeat
  Release(12);
  // The single step comes from the release, not from the press or the two ticks: 1 becomes 2, with
  // one counter redraw.
  EXPECT_EQ(model.state().copies, 2);
  EXPECT_EQ(w.Lines("counter"), std::vector<std::string>{"counter 2"});
}

TEST_F(MainWindowModelTest, HoldingPlusRepeatsFromTheThirdTickAndOnceMoreOnRelease) {
  w.pageEmpty = false;
  MoveTo(12);
  Press(12);
  struct Step {
    int ticks;       // further ticks while held
    int copiesAfter; // copies after them
  } const steps[] = {
      {1, 1},  // tick 1: nothing
      {1, 1},  // tick 2: nothing
      {1, 2},  // tick 3: first repeat
      {3, 5},  // every tick after it
  };
  for (const Step& s : steps) {
    Ticks(s.ticks);
    EXPECT_EQ(model.state().copies, s.copiesAfter);
  }
  // The release still counts as a click after a run of repeats, so the 5 reached while holding
  // becomes 6.
  Release(12);
  EXPECT_EQ(model.state().copies, 6);
  // Holding minus from 6 down to 1, then it beeps and stays there.
  MoveTo(13);
  Press(13);
  // The first two ticks do nothing and eight repeats follow. Five of them take 6 down to 1, and
  // the other three find the lower limit and beep; the release then tries once more, which makes
  // the fourth beep.
  Ticks(2 + 8);
  EXPECT_EQ(model.state().copies, 1);
  EXPECT_EQ(w.Count("beep"), 3);
  Release(13);
  EXPECT_EQ(model.state().copies, 1);
  EXPECT_EQ(w.Count("beep"), 4);
}

// A click needs its press and its release on the same hot spot. Here plus is pressed and the
// release comes over minus, so neither acts, and no repeat runs while the mouse is away from plus.
TEST_F(MainWindowModelTest, AHeldButtonRepeatsOnlyWhileTheMouseStaysOnIt) {
  w.pageEmpty = false;
  MoveTo(12);
  Press(12);
  model.MouseMove(kLayoutBackground.x, kLayoutBackground.y, true);  // off the button
  Ticks(5);
  EXPECT_EQ(model.state().copies, 1);
  MoveTo(13);  // onto minus, still holding the press of plus
  model.MouseMove(CentreOf(13).x, CentreOf(13).y, true);
  Ticks(5);
  EXPECT_EQ(model.state().copies, 1);
  Release(13);  // released elsewhere: no click
  EXPECT_EQ(model.state().copies, 1);
  EXPECT_EQ(w.Count("counter"), 0);
}

TEST_F(MainWindowModelTest, CopiesStopAtNinetyNineWithABeep) {
  w.pageEmpty = false;
  // Counting starts at 1, so 98 clicks reach 99 without a beep; the next one is refused and leaves
  // the number as it was.
  for (int i = 0; i < 98; ++i) Click(12);
  EXPECT_EQ(model.state().copies, 99);
  EXPECT_EQ(w.Count("beep"), 0);
  Click(12);
  EXPECT_EQ(model.state().copies, 99);
  EXPECT_EQ(w.Count("beep"), 1);
}

TEST_F(MainWindowModelTest, PressingTheBackgroundDragsTheWindowAndAHotSpotNever) {
  // Background: the window follows the mouse by the distance from the press point.
  model.MouseMove(kLayoutBackground.x, kLayoutBackground.y, false);
  model.LeftButtonDown(kLayoutBackground.x, kLayoutBackground.y);
  EXPECT_TRUE(model.state().windowDrag);
  model.MouseMove(kLayoutBackground.x + 30, kLayoutBackground.y + 12, true);
  EXPECT_EQ(w.windowDx, 30);
  EXPECT_EQ(w.windowDy, 12);
  // The release uses the press point again because positions are relative to the window: once it
  // has moved by 30 and 12, a mouse that travelled as far is back over the same spot.
  model.LeftButtonUp(kLayoutBackground.x, kLayoutBackground.y);
  EXPECT_FALSE(model.state().windowDrag);
  EXPECT_FALSE(w.capture);

  // Every hot spot of every screen: pressing and dragging never moves the window.
  w.pageEmpty = false;
  model.PageChanged();
  // These all belong to the layout screen and include the margin slider, 18, whose own drag must
  // not turn into a window drag.
  for (int index : {0, 1, 4, 6, 7, 11, 12, 15, 18}) {
    w.log.clear();
    const Centre c = CentreOf(index);
    model.MouseMove(c.x, c.y, false);
    model.LeftButtonDown(c.x, c.y);
    model.MouseMove(c.x + 40, c.y + 40, true);
    // Coming back onto the hot spot with the button still held must not start a window drag
    // either.
    model.MouseMove(c.x + 1, c.y, true);
    EXPECT_EQ(w.Count("move"), 0) << "hot spot " << index;
    // Released away from the button: no action runs.
    model.LeftButtonUp(kLayoutBackground.x, kLayoutBackground.y);
  }
  // The total is still that of the background drag, so none of the presses in the loop added to
  // it.
  EXPECT_EQ(w.windowDx, 30);
}

// The press on the background starts a window drag, so the release over plus merely ends that drag
// and the number of copies stays at 1.
TEST_F(MainWindowModelTest, BackgroundPressReleasedOverAButtonIsNoClick) {
  w.pageEmpty = false;
  model.LeftButtonDown(kLayoutBackground.x, kLayoutBackground.y);
  Release(12);
  EXPECT_EQ(model.state().copies, 1);
}

TEST_F(MainWindowModelTest, MarginSliderSendsOnlyAtTheEndsOnReleaseAndWhenSlidingOff) {
  const int y = CentreOf(18).y;
  struct Step {
    enum Kind { Move } kind;
    int x;
    std::vector<int> sent;  // margin values sent by this step
    int thumb;              // thumb after it
  };
  // Pressed on the thumb at 500 (thumb 489..520): drag origin 500.
  model.MouseMove(500, y, false);
  model.LeftButtonDown(500, y);
  // The thumb moves by the distance from the previous mouse position and is then limited to the
  // track. From 549, going 560 to 620 would give 609 and stops at 598. Overshoot is not
  // remembered: going back from 625 to 590 takes 35 off 598 and gives 563, although the mouse is
  // then 90 right of the press.
  const Step steps[] = {
      {Step::Move, 520, {}, 509},         // inside the track: nothing sent
      {Step::Move, 560, {}, 549},
      {Step::Move, 620, {80}, 598},       // reached the right end: 80
      {Step::Move, 625, {}, 598},         // still there, not moved since: nothing
      {Step::Move, 590, {}, 563},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    // Cleared at each step so the comparison covers that step alone; an empty list in the table
    // therefore demands silence while the thumb is inside the track.
    w.log.clear();
    model.MouseMove(steps[i].x, y, true);
    std::vector<std::string> expected;
    for (int v : steps[i].sent) expected.push_back("page 5027 " + std::to_string(v));
    EXPECT_EQ(w.Lines("page 5027"), expected) << "step " << i;
    EXPECT_EQ(model.state().marginThumb, steps[i].thumb) << "step " << i;
  }
  // Sliding off the slider sends the value at once and ends the drag.
  w.log.clear();
  model.MouseMove(560, y + 40, true);
  EXPECT_EQ(w.Lines("page 5027"), std::vector<std::string>{"page 5027 " + std::to_string(MarginValue(563))});
  // Sliding off ends the press itself, not just the movement, which is why the later move and
  // release find no drag to continue.
  EXPECT_FALSE(model.state().pressed);
  // Coming back and releasing sends nothing more: the drag has ended.
  w.log.clear();
  model.MouseMove(560, y, true);
  model.LeftButtonUp(560, y);
  EXPECT_EQ(w.Count("page 5027"), 0);
  EXPECT_EQ(model.state().marginThumb, 563);

  // A fresh drag to the left end sends 100 there and again on release.
  w.log.clear();
  model.LeftButtonDown(570, y);  // on the thumb (563..594)
  model.MouseMove(400 + 120, y, true);  // -50: thumb 513
  model.MouseMove(470 + 20, y, true);   // -30: thumb 489, the left end
  EXPECT_EQ(w.Lines("page 5027"), std::vector<std::string>{"page 5027 100"});
  model.LeftButtonUp(490, y);
  // The log was not cleared after the drag, so the two equal lines are one message on reaching the
  // end and a second on release.
  EXPECT_EQ(w.Lines("page 5027"), (std::vector<std::string>{"page 5027 100", "page 5027 100"}));
}

TEST_F(MainWindowModelTest, ClickingTheMarginTrackCentresTheThumbOnTheMouse) {
  const int y = CentreOf(18).y;
  model.MouseMove(580, y, false);
  model.LeftButtonDown(580, y);  // beside the thumb: origin is the thumb's centre, 505
  // No mouse move comes in between, so the press and release alone must carry the thumb over: 580
  // - 505 = 75, and 489 + 75 = 564. The value goes to the page once.
  model.LeftButtonUp(580, y);
  EXPECT_EQ(model.state().marginThumb, 489 + 75);
  EXPECT_EQ(w.Lines("page 5027"), std::vector<std::string>{"page 5027 " + std::to_string(MarginValue(564))});
  // Dragging far beyond either end stops at 489 and 598.
  model.LeftButtonDown(570, y);
  model.MouseMove(629, y, true);
  model.MouseMove(630, y, true);
  EXPECT_EQ(model.state().marginThumb, 598);
  // From 630 back to 489 is 141 to the left; 598 - 141 would be 457, so the thumb stops at 489.
  model.MouseMove(489, y, true);
  EXPECT_EQ(model.state().marginThumb, 489);
}

TEST_F(MainWindowModelTest, DraggedThumbRepaintsOnlyTheTrackItUncovers) {
  const int y = CentreOf(18).y;
  model.MouseMove(500, y, false);
  model.LeftButtonDown(500, y);
  w.log.clear();
  model.MouseMove(510, y, true);  // forward 10: the strip 489..498 was uncovered
  model.MouseMove(505, y, true);  // back 5: the strip past the thumb's new end
  model.MouseMove(560, y, true);  // 55 forward: the old thumb is covered by the track face
  // The thumb is 32 long. Going from 499 back to 494 it covers 494 to 525, which leaves 526 to 530
  // of its old place bare: a strip 5 wide. A jump of 55 leaves no overlap, so the whole old place
  // is covered instead. Each time the track is drawn before the thumb.
  const std::vector<std::string> expected = {
      "track 18 489,318 10x33", "face 18 pressed 499,318",
      "track 18 526,318 5x33",  "face 18 pressed 494,318",
      "face 18 track 494,318",  "face 18 pressed 549,318",
  };
  EXPECT_EQ(w.log, expected);
}

TEST_F(MainWindowModelTest, WithTipsOffOnlyTheTipsButtonShowsItsTipAfterHalfASecond) {
  w.pageEmpty = false;
  Click(0);  // tips off
  ASSERT_FALSE(model.state().tipsOn);
  w.log.clear();
  MoveTo(0);
  // Six ticks make the half second: five must show nothing and the sixth brings the tip.
  Ticks(5);
  EXPECT_EQ(w.Count("tip"), 0) << "shown before half a second";
  Ticks(1);
  EXPECT_EQ(w.Lines("tip"), std::vector<std::string>{"tip  Click to Show Tips "});
  // Other hot spots and the regions stay silent with tips off.
  for (int index : {1, 2, 3, 7, 14, 15}) {
    w.log.clear();
    MoveTo(index);
    // Well past the six ticks a tip needs, so silence here is not just a wait that was too short.
    Ticks(10);
    EXPECT_EQ(w.Count("tip"), 0) << "hot spot " << index;
    EXPECT_TRUE(w.tip.empty()) << "hot spot " << index;
  }
  model.MouseMove(600, 220, false);  // the copies counter region
  Ticks(10);
  EXPECT_EQ(w.Count("tip"), 0);
}

TEST_F(MainWindowModelTest, TooltipsShowForHotSpotsAndRegionsButNotForSteppers) {
  w.pageEmpty = false;
  struct Case {
    int x, y;
    std::string tip;  // empty: none
  } const cases[] = {
      {CentreOf(15).x, CentreOf(15).y, " Print "},
      {CentreOf(0).x, CentreOf(0).y, " Click to Hide Tips "},
      {CentreOf(12).x, CentreOf(12).y, ""},   // plus: never a tip
      {CentreOf(18).x, CentreOf(18).y, ""},   // margin slider
      {600, 220, " Copies "},                 // region 0
      {100, 330, " Page Layout "},            // region 4
      {300, 330, " Photo Size "},             // region 5
  };
  for (const Case& c : cases) {
    // Going back to the background first makes each case enter its spot afresh, so the six ticks
    // count from that entry and a tip from the case before cannot linger.
    model.MouseMove(kLayoutBackground.x, kLayoutBackground.y, false);
    w.log.clear();
    model.MouseMove(c.x, c.y, false);
    Ticks(6);
    const std::vector<std::string> expected =
        c.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>(1, "tip " + c.tip);
    EXPECT_EQ(w.Lines("tip"), expected) << c.x << "," << c.y;
  }
  // Pressing hides the tip.
  MoveTo(15);
  Ticks(6);
  EXPECT_FALSE(w.tip.empty());
  Press(15);
  // Checked through the field rather than the log, since hiding a tip adds no line.
  EXPECT_TRUE(w.tip.empty());
}

TEST_F(MainWindowModelTest, EmptyPageButtonsNeitherLightUpNorReactWhileGetPhotosPulses) {
  ASSERT_TRUE(w.pageEmpty);
  // These four need a photo on the page. They must stay silent altogether, without even a beep,
  // which differs from pressing crop on a filled page that yields no photo.
  for (int index : {6, 8, 9, 10}) {
    w.log.clear();
    MoveTo(index);
    Press(index);
    Ticks(3);
    Release(index);
    for (const std::string& line : w.log) {
      // Searches the whole line, so a face in any look would fail. Fade lines of the get-photos
      // pulse may appear, since the pulse goes on meanwhile.
      EXPECT_EQ(line.find("face"), std::string::npos) << index << ": " << line;
      EXPECT_EQ(line.find("tip"), std::string::npos) << index << ": " << line;
    }
    EXPECT_EQ(w.Count("clear page"), 0);
    EXPECT_EQ(w.Count("open touch-up"), 0);
    EXPECT_EQ(w.Count("beep"), 0);
    EXPECT_EQ(model.state().screen, ScreenState::Layout);
  }
  // Resting on an inactive button, the pulse goes on: the first glow after ten ticks,
  // then one every nine.
  w.log.clear();
  MoveTo(8);
  const int before = model.state().pulseTicks;
  // The loop above has already run ticks, so the remaining wait is worked out from the model's own
  // counter instead of assuming a full ten.
  Ticks(10 - before);
  EXPECT_EQ(w.Lines("fade"), std::vector<std::string>{"fade 7 pulse"});
  Ticks(8);
  EXPECT_EQ(w.Count("fade"), 1);
  Ticks(1);
  EXPECT_EQ(w.Count("fade"), 2);
  Ticks(18);
  EXPECT_EQ(w.Count("fade"), 4);

  // A right click on an inactive button asks help for the screen, not for the button.
  w.log.clear();
  model.RightButtonDown(CentreOf(8).x, CentreOf(8).y);
  // Command returns true because it handled the request. The index passed on is 63, the value for
  // no hot spot, although the mouse is over button 8.
  EXPECT_TRUE(model.Command(CMD_HOTSPOT_HELP));
  EXPECT_EQ(w.Lines("help"), std::vector<std::string>{"help 63"});
}

TEST_F(MainWindowModelTest, PulseStopsWhileAButtonIsHoveredAndOnceThePageHasAPhoto) {
  MoveTo(7);
  w.log.clear();
  // Thirty ticks would otherwise hold three pulses, at ticks 10, 19 and 28, so the zero shows that
  // hovering get-photos holds them back.
  Ticks(30);
  EXPECT_EQ(w.Count("fade 7 pulse"), 0);
  model.MouseMove(kLayoutBackground.x, kLayoutBackground.y, false);
  w.pageEmpty = false;
  model.PageChanged();
  // Leaving a lit button logs a fade of its own; clearing after the move keeps that one out of the
  // count of all fades below.
  w.log.clear();
  Ticks(30);
  EXPECT_EQ(w.Count("fade"), 0);
}

TEST_F(MainWindowModelTest, TheAboutLogoPlaysTheTickAndHoldsThePulseWhileItsWindowIsOpen) {
  Click(4);
  EXPECT_EQ(w.Count("tick.wav"), 1);
  EXPECT_EQ(w.Count("about"), 1);
  EXPECT_TRUE(model.state().aboutOpen);
  model.MouseMove(kLayoutBackground.x, kLayoutBackground.y, false);
  w.log.clear();
  Ticks(20);
  EXPECT_EQ(w.Count("fade"), 0);
  model.AboutClosed();
  // Exactly one pulse in ten ticks shows that the wait starts over when the about window closes,
  // rather than going on from where it stood.
  Ticks(10);
  EXPECT_EQ(w.Count("fade 7 pulse"), 1);

  // Tips off: no sound. A window that does not open does not stop the pulse.
  Click(0);
  w.aboutOpens = false;
  w.log.clear();
  Click(4);
  EXPECT_EQ(w.Count("tick.wav"), 0);
  EXPECT_FALSE(model.state().aboutOpen);
}

TEST_F(MainWindowModelTest, LayoutKindCyclesThroughEveryLabelFamily) {
  // Three families make a cycle of seven: four photo kinds and one step for each family. The last
  // row is back at the landscape kind the model starts with.
  w.families = 3;
  struct Step {
    int kind, label, mode;
    std::string name;
  } const cycle[] = {
      {kPortraitPhotos, 0, 3, "Portrait Photos"},
      {kMixedPhotos, 0, 1, "Mixed Photos"},
      {kOneSizePhotos, 0, 4, "One-Size Photos"},
      {kAveryLabels, 0, 0, "Family 0"},
      {kAveryLabels, 1, 0, "Family 1"},
      {kAveryLabels, 2, 0, "Family 2"},
      {kLandscapePhotos, 0, 2, "Landscape Photos"},
  };
  for (const Step& step : cycle) {
    w.log.clear();
    Click(11);
    EXPECT_EQ(model.state().layout.kind, step.kind);
    EXPECT_EQ(model.state().layout.labelIndex, step.label);
    // The page receives the mode, which has its own numbering, and receives it on every click,
    // even between two label families where it stays 0.
    EXPECT_EQ(w.Lines("page 5032"), std::vector<std::string>{"page 5032 " + std::to_string(step.mode)});
    EXPECT_EQ(w.Lines("text 4"), std::vector<std::string>{"text 4 " + step.name});
    EXPECT_EQ(w.Count("repaint strip"), 1);
  }
}

TEST_F(MainWindowModelTest, PaintDrawsSkinHoverThumbCounterAndTextBoxes) {
  w.pageEmpty = false;
  model.PageChanged();
  // The two sizes are packed in tenths of an inch, the width in the high byte: 40 and 60 read as
  // 4.0 by 6.0.
  model.LabelReadout((40 << 8) | 60, "");
  for (int i = 0; i < 3; ++i) Click(11);  // One-Size Photos shows the photo-size box
  MoveTo(15);
  w.log.clear();
  model.Paint();
  // The order matters because each item is painted over the skin. The second space after "text 5"
  // belongs to the readout, which starts with one itself.
  const std::vector<std::string> expected = {
      "paint skin",       "face 15 lit 487,93",      "face 18 normal 489,318", "counter 1",
      "text 4 One-Size Photos", "text 5  Photo Size: 4.0\"x6.0\"",
  };
  EXPECT_EQ(w.log, expected);
  // No skin: nothing drawn over it.
  w.hasSkin = false;
  w.log.clear();
  model.Paint();
  EXPECT_EQ(w.log, std::vector<std::string>{"paint skin"});
}

TEST_F(MainWindowModelTest, LowColourWarningComesOnceAfterTheFirstLayoutPaint) {
  // Each case gets its own window and model because the warning is given once per model. Painting
  // three times would reveal a repeat.
  for (bool low : {false, true}) {
    RecordingWindow fresh;
    fresh.lowColour = low;
    MainWindowModel m(fresh, fresh);
    m.Create();
    for (int i = 0; i < 3; ++i) {
      m.Paint();
      m.AfterPaint();
    }
    EXPECT_EQ(fresh.Count("low colour warning"), low ? 1 : 0);
  }
}

TEST_F(MainWindowModelTest, CropWithoutAPhotoBeepsAndStays) {
  // The page has to count as filled, or the button would be inactive and stay silent; the missing
  // photo alone causes the beep.
  w.pageEmpty = false;
  model.PageChanged();
  Click(8);
  EXPECT_EQ(w.Count("beep"), 1);
  EXPECT_EQ(model.state().screen, ScreenState::Layout);
  EXPECT_EQ(w.Count("open touch-up"), 0);
}

TEST_F(MainWindowModelTest, TouchUpScreensComeAndGoThroughTheirButtonsAndKeys) {
  GoToCrop();
  GoToCrop();  // hot spot 8 is no crop button on the crop screen: nothing changes
  model.Command(CMD_ACCEL_CANCEL);
  EXPECT_EQ(model.state().screen, ScreenState::Layout);
  // The skin line has no "empty" because the page still holds a photo. The children come back
  // last, and no layout message goes to the page.
  const std::vector<std::string> back = {"cancel touch-up", "skin 0", "invalidate all",
                                         "create children"};
  EXPECT_EQ(w.log, back);

  struct Case {
    int button;           // on the layout screen
    ScreenState screen;
    int leave;            // hot spot that leaves
    const char* service;  // what leaving asks
  } const cases[] = {
      {9, ScreenState::Edit, 38, "accept touch-up"},
      {10, ScreenState::Frame, 56, "cancel touch-up"},
      {8, ScreenState::Crop, 31, "accept touch-up"},
  };
  // Each round has to end on the layout screen, as the next one clicks a layout button.
  for (const Case& c : cases) {
    w.log.clear();
    Click(c.button);
    EXPECT_EQ(model.state().screen, c.screen);
    EXPECT_EQ(w.Count("destroy children"), 1);
    EXPECT_EQ(w.Count("skin " + std::to_string(static_cast<int>(c.screen))), 1);
    EXPECT_EQ(w.Lines("open touch-up"),
              std::vector<std::string>{"open touch-up " + std::to_string(static_cast<int>(c.screen))});
    // The layout page's commands do nothing here; Enter and Esc only on these screens.
    model.Command(CMD_ACCEL_CUT);
    EXPECT_EQ(w.Count("page command"), 0);
    w.log.clear();
    Click(c.leave);
    EXPECT_EQ(model.state().screen, ScreenState::Layout);
    EXPECT_EQ(w.Count(c.service), 1);
    EXPECT_EQ(w.Count("create children"), 1);
    EXPECT_EQ(w.Count("page 5028"), 0);  // the page keeps its layout
  }
  // Back on the layout screen the roles are reversed: accept and save-as do nothing at all, while
  // cut and rotate now reach the page.
  w.log.clear();
  model.Command(CMD_ACCEL_OK);
  model.Command(CMD_ACCEL_SAVE_AS);
  EXPECT_TRUE(w.log.empty());
  model.Command(CMD_ACCEL_CUT);
  model.Command(CMD_ACCEL_ROTATE);
  EXPECT_EQ(w.Lines("page command"),
            (std::vector<std::string>{"page command 40001", "page command 40007"}));
}

TEST_F(MainWindowModelTest, StripButtonsStepClampAndBeep) {
  GoToCrop();
  model.StripRange(2, 0);
  struct Step {
    int button;
    int position;  // after the click
    bool beep;
  } const steps[] = {
      {33, 0, true},   // up at the top
      {34, 1, false},
      {34, 2, false},
      {34, 2, true},   // down at the maximum
      {33, 1, false},
  };
  for (const Step& s : steps) {
    w.log.clear();
    Click(s.button);
    EXPECT_EQ(model.state().stripPosition, s.position);
    EXPECT_EQ(w.Count("beep"), s.beep ? 1 : 0);
    // A step is either refused with a beep or passed to the album, not both, so the album is not
    // asked to scroll to the row it already shows.
    EXPECT_EQ(w.Count("scroll album"), s.beep ? 0 : 1);
  }
  EXPECT_EQ(model.state().cropStripThumb, StripThumbForPosition(35, 1, 2));
}

TEST_F(MainWindowModelTest, StripRangeMovesTheThumbToTheTopForMaximumZeroAndToTheEndAtMaximum) {
  GoToCrop();
  const ThumbTravel t = SliderThumbTravel(35);
  // The last case with its numbers: the travel runs from 97 to 368, so position 2 of 4 gives 97 +
  // 271 * 2 / 4 = 97 + 135 = 232, the division rounding down. A maximum of zero cannot be divided
  // by, so the thumb goes to the top.
  struct Case {
    int maximum, position;
    int thumb, keptMaximum, keptPosition;
  } const cases[] = {
      {0, 0, t.first, 0, 0},
      {-3, 2, t.first, 0, 0},    // a negative maximum is 0
      {7, 7, t.last, 7, 7},      // exactly the bottom
      {7, 9, t.last, 7, 7},      // a position above the maximum is the maximum
      {4, 2, t.first + (t.last - t.first) * 2 / 4, 4, 2},
  };
  for (const Case& c : cases) {
    w.log.clear();
    model.StripRange(c.maximum, c.position);
    EXPECT_EQ(model.state().cropStripThumb, c.thumb) << c.maximum << "/" << c.position;
    EXPECT_EQ(model.state().stripMaximum, c.keptMaximum);
    EXPECT_EQ(model.state().stripPosition, c.keptPosition);
  }
}

TEST_F(MainWindowModelTest, StripSliderAppliesItsPositionOnReleaseAndOnSlidingOff) {
  GoToCrop();
  model.StripRange(9, 0);
  const int x = CentreOf(35).x;
  model.MouseMove(x, 110, false);
  model.LeftButtonDown(x, 110);  // on the thumb (97..128)
  model.MouseMove(x, 200, true);
  model.MouseMove(x, 250, true);
  // Unlike stepping with the buttons, dragging inside the track leaves the album alone until the
  // drag ends.
  EXPECT_EQ(w.Count("scroll album"), 0);
  model.LeftButtonUp(x, 250);
  const int thumb = model.state().cropStripThumb;
  // The thumb follows both moves, 90 and then 50 down from 97, and the album row is worked out
  // from where it ends.
  EXPECT_EQ(thumb, 97 + 140);
  EXPECT_EQ(w.Lines("scroll album"),
            std::vector<std::string>{"scroll album " + std::to_string(StripPositionOfThumb(35, thumb, 9))});
  // Off the slider sideways.
  w.log.clear();
  model.LeftButtonDown(x, 250);
  model.MouseMove(x, 150, true);
  // The sideways move leaves the track with the button still held, so the one scroll line comes
  // without a release.
  model.MouseMove(x + 100, 150, true);
  EXPECT_EQ(w.Count("scroll album"), 1);
}

TEST_F(MainWindowModelTest, FrameAndEditButtonsSendTheirCommands) {
  w.pageEmpty = false;
  static int photo;
  w.touchUpPhoto = reinterpret_cast<BlockHandle>(&photo);
  model.PageChanged();
  Click(10);
  ASSERT_EQ(model.state().screen, ScreenState::Frame);
  w.log.clear();
  // The first four send a step of 10 and the other four a step of 0, so the order of the commands
  // here fixes which index sends which.
  for (int index = 48; index <= 55; ++index) Click(index);
  const std::vector<std::string> expected = {"frame 21 10", "frame 22 10", "frame 23 10",
                                             "frame 24 10", "frame 17 0",  "frame 18 0",
                                             "frame 19 0",  "frame 20 0"};
  EXPECT_EQ(w.Lines("frame"), expected);
  // Button 56 goes back to the layout screen first, because the edit screen is opened from there.
  Click(56);
  Click(9);
  ASSERT_EQ(model.state().screen, ScreenState::Edit);
  w.log.clear();
  Click(42);
  Click(43);
  // Dragging the intensity thumb from 192 to the top applies 100 on release.
  const int x = CentreOf(47).x;
  model.MouseMove(x, 200, false);
  model.LeftButtonDown(x, 200);
  model.MouseMove(x, 150, true);
  model.MouseMove(x, 110, true);  // 90 up from the press: past the top, the thumb stops there
  // The thumb would reach 192 - 90 = 102 and stops at 104, the top of its travel. The value 100
  // appears once, so the drag itself sent none.
  model.LeftButtonUp(x, 110);
  EXPECT_EQ(w.Lines("intensity"),
            (std::vector<std::string>{"intensity step 1", "intensity step -1", "intensity 100"}));
  EXPECT_EQ(model.state().intensityThumb, 104);
  model.ShowIntensity(0);
  // The value 0 belongs at the far end: the thumb stops 32 above the track's end at 313, that is
  // at 281.
  EXPECT_EQ(model.state().intensityThumb, 313 - 32);
}

TEST_F(MainWindowModelTest, WindowButtonsAndLayoutActions) {
  w.pageEmpty = false;
  model.PageChanged();
  struct Case {
    int index;
    std::vector<std::string> effects;  // in order, among the lines these prefixes pick
  } const cases[] = {
      {1, {"help -1"}},
      {2, {"minimise"}},
      {3, {"command 113"}},
      {14, {"command 112"}},
      {15, {"print page", "page 5031 0"}},
      {6, {"clear page", "skin 0", "repaint page"}},
      {7, {"get photos", "repaint page"}},
  };
  for (const Case& c : cases) {
    w.log.clear();
    Click(c.index);
    std::vector<std::string> picked;
    // Walking the log in the outer loop keeps the picked lines in the order they happened,
    // whatever the order of the prefixes. Face, fade and counter lines are passed over, so drawing
    // details don't disturb this test.
    for (const std::string& l : w.log)
      for (const char* p : {"help", "minimise", "command", "print", "page 5031", "clear", "skin",
                            "repaint page", "get photos"})
        if (l.rfind(p, 0) == 0) picked.push_back(l);
    EXPECT_EQ(picked, c.effects) << "hot spot " << c.index;
    // The mouse still rests on the button, yet the model counts nothing as hovered once the action
    // has run.
    EXPECT_EQ(model.state().hover, kNoHotSpot);
  }
}

TEST_F(MainWindowModelTest, DeleteKeyRemovesThePhotoAndTheSkinFollowsThePage) {
  w.pageEmpty = false;
  // Gives the model a filled page first, so that the delete command has a change to the empty skin
  // to show.
  model.PageChanged();
  w.log.clear();
  w.pageEmpty = true;  // the last photo goes
  model.Command(CMD_ACCEL_DELETE);
  const std::vector<std::string> expected = {"remove photo", "skin 0 empty", "invalidate all",
                                             "repaint page"};
  EXPECT_EQ(w.log, expected);
}

TEST_F(MainWindowModelTest, StripPagesStepWithinTheReportedCount) {
  w.pageEmpty = false;
  Click(17);
  EXPECT_EQ(w.Count("beep"), 1);  // no pages reported yet
  model.StripPageCount(3);
  w.log.clear();
  Click(17);
  Click(17);
  Click(17);
  // Pages count from 0, so three pages allow two steps forward; the third click is refused with a
  // beep and sends nothing.
  EXPECT_EQ(w.Lines("page 6027"), (std::vector<std::string>{"page 6027 1", "page 6027 2"}));
  EXPECT_EQ(w.Count("beep"), 1);
  model.StripPageCount(2);
  // Page 2 no longer exists among two pages, so the model falls back to the last one, 1.
  EXPECT_EQ(model.state().stripPage, 1);
  Click(16);
  EXPECT_EQ(model.state().stripPage, 0);
}

TEST_F(MainWindowModelTest, LeavingALitButtonFadesItAndHidesItsTip) {
  w.pageEmpty = false;
  MoveTo(15);
  Ticks(6);
  EXPECT_EQ(w.tip, " Print ");
  w.log.clear();
  model.MouseMove(kLayoutBackground.x, kLayoutBackground.y, false);
  EXPECT_EQ(w.Lines("fade"), std::vector<std::string>{"fade 15"});
  EXPECT_TRUE(w.tip.empty());
  // After the help menu the face is already normal: the next leave draws it, no fade.
  MoveTo(15);
  model.RightButtonDown(CentreOf(15).x, CentreOf(15).y);
  model.Command(CMD_HOTSPOT_HELP);
  // The right click settled which hot spot the command is about, so help opens for 15.
  EXPECT_EQ(w.Lines("help"), std::vector<std::string>{"help 15"});
  w.log.clear();
  model.MouseMove(kLayoutBackground.x, kLayoutBackground.y, false);
  // Fading starts from a lit face; as the menu has already put it back to normal, a plain draw is
  // enough.
  EXPECT_EQ(w.Count("fade"), 0);
  EXPECT_EQ(w.Lines("face"), std::vector<std::string>{"face 15 normal 487,93"});
}

}  // namespace
}  // namespace quill
