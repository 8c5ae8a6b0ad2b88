"""The skinned main window under Wine, driven with mouse and timer messages: skins and
faces in their looks at their rectangles, the copies counter, the text boxes, auto-repeat,
the margin slider, dragging the window by its skin, tooltips with tips off, the inactive
buttons of the empty page and the pulse of "Get Photos", the touch-up screens, and the
placement of tooltips near the window's edges. The harness records what the page view
and the other parts are asked, and answers questions about the main window's state through a window of its own."""
import shutil
import subprocess
import time

from guitest import check, wait_exit

MAIN = "Quillora 2.0"
STATE_QUERY = 0x8000 + 50
COPIES, SCREEN, HOVER, MARGIN, MARGIN_THUMB, TIPS_ON, KIND, LABEL, FAMILIES = 0, 1, 2, 3, 4, 5, 6, 7, 11

# Hot spots used here: index -> (left, top, right, bottom), face name.
SPOTS = {
    0: ((514, 9, 539, 34), "tip"),
    3: ((604, 9, 629, 34), "exit"),
    6: ((128, 271, 160, 303), "delete"),
    7: ((88, 48, 141, 101), "get"),
    8: ((24, 109, 77, 162), "crop"),
    9: ((92, 162, 145, 215), "edit"),
    10: ((35, 225, 88, 278), "frame"),
    12: ((544, 212, 576, 244), "plus"),
    13: ((580, 242, 612, 274), "minus"),
    15: ((487, 93, 593, 200), "print"),
    29: ((420, 410, 473, 463), "cancelf"),
    31: ((549, 386, 618, 455), "next"),
    36: ((420, 410, 473, 463), "cancelf"),
    38: ((549, 386, 618, 455), "next"),
    56: ((420, 410, 473, 463), "cancelf"),
    58: ((549, 386, 618, 455), "next"),
}
BACKGROUND = (300, 6)  # skin, no hot spot, no region, no child window
MARGIN_TOP = 318


def centre(index):
    l, t, r, b = SPOTS[index][0]
    return (l + r) // 2, (t + b) // 2


class Harness:
    """The recording program in a program directory of its own, with the real art."""

    def __init__(self, s, name, photo=False, manual_timer=True):
        self.s = s
        self.dir = s.artifacts / f"mw-{name}"
        shutil.rmtree(self.dir, ignore_errors=True)
        self.dir.mkdir(parents=True)
        for f in (s.build / "dist/Quillora").iterdir():
            if f.is_file() and f.suffix.lower() != ".exe":
                shutil.copy(f, self.dir / f.name)
        exe = s.win32 / "tests/win32/quillora-mainwindow-harness.exe"
        shutil.copy(exe, self.dir / exe.name)
        self.exe = self.dir / exe.name
        self.log = self.dir / "harness.log"
        self.env = {"QMW_LOG": windows_path(self.log), "QMW_MANUAL_TIMER": "1" if manual_timer else "0",
                    "QMW_PHOTO": "1" if photo else "0"}
        self.process = None

    def start(self):
        park_pointer(self.s)
        self.process = self.s.start(self.exe, env=self.env)
        check(self.s.wait_window(MAIN, 30), "the main window did not appear")
        time.sleep(1.0)
        return self

    def stop(self):
        if self.process and self.process.poll() is None:
            self.s.probe("close", MAIN)
            wait_exit(self.process, 30)

    def drive(self, script, settle=0.35):
        rc, out = self.s.probe("drive", MAIN, script, timeout=60)
        check(rc == 0, f"drive {script!r}: {rc} {out}")
        time.sleep(settle)

    def state(self, field):
        rc, out = self.s.probe("send", "QMWState", STATE_QUERY, field)
        check(rc == 0, "no state window to ask")
        return int(out)

    def lines(self, prefix=""):
        if not self.log.exists():
            return []
        return [l for l in self.log.read_text().splitlines() if l.startswith(prefix)]

    def window(self):
        return self.s.describe(cls=MAIN)

    def shot(self, name):
        from PIL import Image
        w = self.window()
        path = self.s.screenshot(name, crop=(int(w["x"]), int(w["y"]), 640, 480))
        return Image.open(path).convert("RGB")

    def tips(self):
        rc, out = self.s.probe("children", MAIN)
        rows = [dict(kv.split("=", 1) for kv in line.split("|")) for line in out.splitlines() if line]
        return [r for r in rows if r["class"] == "PDPopup"]


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def park_pointer(s):
    """The real pointer far from the program, so that only the test's messages move it."""
    subprocess.run(["xdotool", "mousemove", "1270", "1015"], capture_output=True)


def faces(s):
    """Every face picture of Buttons.ui, decoded by the program's own reader."""
    from PIL import Image
    out = s.artifacts / "mw-faces"
    if not (out / "print1.bmp").exists():
        h = Harness(s, "dump")
        out.mkdir(exist_ok=True)
        code = wait_exit(s.start(h.exe, ["--dump-faces", windows_path(out)], cwd=h.dir), 60)
        check(code == 0, f"dumping the faces failed: {code}")
    return {p.name: Image.open(p).convert("RGB") for p in out.glob("*.bmp")}


def skin(s, name):
    from PIL import Image
    return Image.open(s.build / "dist/Quillora" / name).convert("RGB")


def grab(s, name, x, y):
    """A quick screenshot of the window's area (one process)."""
    from PIL import Image
    path = s.artifacts / f"{name}.png"
    subprocess.run(["import", "-display", s_display(), "-window", "root", "-crop", f"640x480+{x}+{y}",
                    "+repage", str(path)], check=True, capture_output=True)
    return Image.open(path).convert("RGB")


def s_display():
    import os
    return os.environ["DISPLAY"]


def region(img, left, top, w, h):
    return img.crop((left, top, left + w, top + h))


def same(a, b):
    """Share of equal pixels of two pictures of one size."""
    if a.size != b.size:
        return 0.0
    pa, pb = list(a.getdata()), list(b.getdata())
    return sum(1 for x, y in zip(pa, pb) if x == y) / len(pa)


def face_at(img, face, left, top):
    return same(region(img, left, top, *face.size), face)


def test_layout_screen_paints_skin_thumb_counter_and_name(s):
    f = faces(s)
    h = Harness(s, "paint").start()
    try:
        img = h.shot("mw-layout-empty")
        sk = skin(s, "SLAYOUTD.LOG")
        # The empty-page skin outside the children, the boxes and the thumb.
        check(same(region(img, 0, 0, 160, 300), region(sk, 0, 0, 160, 300)) > 0.99, "not the empty-page skin")
        check(same(region(img, 480, 40, 160, 150), region(sk, 480, 40, 160, 150)) > 0.99, "print area differs")
        # The margin thumb at the track's start, normal.
        check(face_at(img, f["margin.bmp"], 489, MARGIN_TOP) > 0.99, "margin thumb not drawn at 489")
        # The copies counter shows 1.
        from PIL import Image
        counter = s.win32 / "generated/counter-01.bmp"
        if counter.exists():
            check(same(region(img, 587, 208, 27, 18), Image.open(counter).convert("RGB")) > 0.99,
                  "the counter does not show 1")
        # The layout-kind box: black with white text, the photo-size box left to the skin.
        box = region(img, 43, 322, 116, 20)
        colours = box.getcolors(10000)
        check(any(c == (0, 0, 0) and n > 1000 for n, c in colours), "the kind box is not black")
        check(any(c == (255, 255, 255) for n, c in colours), "no white text in the kind box")
        check(same(region(img, 169, 322, 302, 20), region(sk, 169, 322, 302, 20)) > 0.99,
              "the photo-size box is drawn for landscape photos")
        check(h.lines("page 5028"), "the page was not asked to take the printer's page")
    finally:
        h.stop()


def test_faces_light_up_and_press_in_their_looks(s):
    f = faces(s)
    h = Harness(s, "looks", photo=True).start()
    try:
        x, y = centre(15)
        h.drive(f"move {x} {y}")
        img = h.shot("mw-print-lit")
        check(face_at(img, f["print1.bmp"], 487, 93) > 0.98, "print is not lit under the mouse")
        h.drive(f"down {x} {y}")
        img = h.shot("mw-print-pressed")
        check(face_at(img, f["print2.bmp"], 487, 93) > 0.98, "print is not pressed")
        h.drive(f"up {x} {y}")
        check(h.lines("print page"), "releasing on print did not print")
        # Leaving a lit button fades it back to the skin.
        h.drive(f"move {centre(0)[0]} {centre(0)[1]}; move {BACKGROUND[0]} {BACKGROUND[1]}", settle=0.6)
        img = h.shot("mw-tip-faded")
        sk = skin(s, "SLAYOUT.LOG")
        check(face_at(img, f["tip.bmp"], 514, 9) > 0.98, "tip did not fade back to normal")
        check(same(region(img, 514, 9, 26, 26), region(sk, 514, 9, 26, 26)) > 0.98, "normal face differs from the skin")
    finally:
        h.stop()


def test_plus_click_adds_one_and_holding_repeats_from_the_third_tick(s):
    h = Harness(s, "plus", photo=True).start()
    try:
        x, y = centre(12)
        h.drive(f"move {x} {y}; down {x} {y}; tick 2; up {x} {y}")
        check(h.state(COPIES) == 2, f"a quick click gave {h.state(COPIES)} copies")
        h.drive(f"move {x} {y}; down {x} {y}; tick 1")
        check(h.state(COPIES) == 2, "repeated on the first tick")
        h.drive("tick 1")
        check(h.state(COPIES) == 2, "repeated on the second tick")
        h.drive("tick 1")
        check(h.state(COPIES) == 3, "no repeat on the third tick")
        h.drive("tick 3")
        check(h.state(COPIES) == 6, f"{h.state(COPIES)} after six ticks")
        h.drive(f"up {x} {y}")
        check(h.state(COPIES) == 7, "the release did not add one")
        img = h.shot("mw-copies-7")
        counter = s.win32 / "generated/counter-07.bmp"
        if counter.exists():
            from PIL import Image
            check(same(region(img, 587, 208, 27, 18), Image.open(counter).convert("RGB")) > 0.99,
                  "the counter does not show 7")
    finally:
        h.stop()


def test_margin_slider_sends_at_the_ends_on_release_and_sliding_off(s):
    h = Harness(s, "margin").start()
    try:
        y = 334
        h.drive(f"move 500 {y}; down 500 {y}; drag 530 {y}; drag 560 {y}")
        check(h.lines("page 5027") == [], f"sent during the drag: {h.lines('page 5027')}")
        h.drive(f"drag 630 {y}")  # the track's last pixel: the thumb stops at its end
        h.drive(f"drag 625 {y}")
        sent = h.lines("page 5027")
        check(sent == ["page 5027 80"], f"at the right end: {sent}")
        h.drive(f"drag 600 {y}; drag 600 {y + 60}")  # slides off below
        sent = h.lines("page 5027")
        check(len(sent) == 2 and sent[1] != "page 5027 80", f"sliding off: {sent}")
        h.drive(f"up 600 {y + 60}")
        check(len(h.lines("page 5027")) == 2, "a release after sliding off sent again")
        thumb = h.state(MARGIN_THUMB)
        h.drive(f"move {thumb + 5} {y}; down {thumb + 5} {y}; drag {thumb - 20} {y}; up {thumb - 20} {y}")
        sent = h.lines("page 5027")
        check(len(sent) == 3, f"release: {sent}")
        check(sent[2] == f"page 5027 {h.state(MARGIN)}", f"release value {sent[2]} vs {h.state(MARGIN)}")
        f = faces(s)
        img = h.shot("mw-margin-dragged")
        check(face_at(img, f["margin.bmp"], h.state(MARGIN_THUMB), MARGIN_TOP) > 0.95,
              "the thumb is not where the state says")
    finally:
        h.stop()


def test_background_drags_the_window_and_hot_spots_never(s):
    h = Harness(s, "drag", photo=True).start()
    try:
        w0 = h.window()
        bx, by = BACKGROUND
        h.drive(f"move {bx} {by}; down {bx} {by}; drag {bx + 40} {by + 25}; up {bx} {by}")
        w1 = h.window()
        check((int(w1["x"]) - int(w0["x"]), int(w1["y"]) - int(w0["y"])) == (40, 25), f"{w0} -> {w1}")
        for index in (15, 12, 7, 0):
            x, y = centre(index)
            h.drive(f"move {x} {y}; down {x} {y}; drag {x + 50} {y + 50}; drag {x + 60} {y + 10}; "
                    f"up {bx} {by}", settle=0.1)
        w2 = h.window()
        check((w2["x"], w2["y"]) == (w1["x"], w1["y"]), f"a hot spot moved the window: {w1} -> {w2}")
    finally:
        h.stop()


def test_tips_off_only_the_tips_button_shows_its_tip_after_half_a_second(s):
    h = Harness(s, "tips", photo=True).start()
    try:
        x, y = centre(0)
        h.drive(f"move {x} {y}; down {x} {y}; up {x} {y}")
        check(h.state(TIPS_ON) == 0, "tips are still on")
        h.drive(f"move {BACKGROUND[0]} {BACKGROUND[1]}; move {x} {y}; tick 5")
        check(h.tips() == [], f"a tip before half a second: {h.tips()}")
        h.drive("tick 1")
        tips = h.tips()
        check(len(tips) == 1 and tips[0]["title"] == " Click to Show Tips ", f"tips: {tips}")
        h.shot("mw-tips-off-tip")
        for index in (15, 3, 7):
            cx, cy = centre(index)
            h.drive(f"move {cx} {cy}; tick 10")
            check(h.tips() == [], f"hot spot {index} showed a tip with tips off: {h.tips()}")
        h.drive("move 600 220; tick 10")  # the copies region
        check(h.tips() == [], "the copies region showed a tip with tips off")
    finally:
        h.stop()


def test_tips_near_the_edges_stay_inside_the_window(s):
    h = Harness(s, "edges", photo=True).start()
    try:
        # Exit, near the right edge: the tip ends at 640.
        h.drive("move 625 20; tick 6")
        tips = h.tips()
        check(len(tips) == 1 and tips[0]["title"] == " Exit ", f"{tips}")
        t = tips[0]
        check(int(t["x"]) + int(t["w"]) == 640 and int(t["y"]) == 40, f"exit tip at {t}")
        h.shot("mw-tip-right-edge")
        # Cancel of the crop screen, near the bottom: 20 above the point.
        x, y = centre(8)
        h.drive(f"move {x} {y}; down {x} {y}; up {x} {y}")
        check(h.state(SCREEN) == 2, "not on the crop screen")
        h.drive("move 430 462; tick 6")
        tips = h.tips()
        check(len(tips) == 1 and tips[0]["title"] == " Cancel ", f"{tips}")
        t = tips[0]
        check(int(t["x"]) == 430 and int(t["y"]) == 442, f"cancel tip at {t}")
        h.shot("mw-tip-bottom-edge")
    finally:
        h.stop()


def test_empty_page_buttons_stay_dark_while_get_photos_glows(s):
    f = faces(s)
    sk = skin(s, "SLAYOUTD.LOG")
    h = Harness(s, "empty").start()
    try:
        for index in (6, 8, 9, 10):
            (l, t, r, b), name = SPOTS[index]
            x, y = centre(index)
            h.drive(f"move {x} {y}; down {x} {y}; tick 3; up {x} {y}; move {x} {y + 1}", settle=0.3)
            img = h.shot(f"mw-empty-{name}")
            check(same(region(img, l, t, r - l + 1, b - t + 1), region(sk, l, t, r - l + 1, b - t + 1)) > 0.99,
                  f"{name} lit up on the empty page")
            check(h.state(SCREEN) == 0 and h.state(HOVER) == 63, f"{name} reacted")
        check(h.lines("open touch-up") == [], "a touch-up screen opened")
        h.stop()
        # With the real timer: Get Photos glows now and then, and stays normal between.
        h2 = Harness(s, "pulse", manual_timer=False).start()
        h = h2
        x, y = centre(8)
        h.drive(f"move {x} {y}", settle=0.1)  # resting on an inactive button
        glowing = normal = 0
        start = time.time()
        w = h.window()
        while time.time() - start < 12 and not (glowing >= 2 and normal >= 2):
            img = grab(s, "mw-pulse", int(w["x"]), int(w["y"]))
            share = face_at(img, f["get.bmp"], 88, 48)
            if share > 0.99:
                normal += 1
            else:
                glowing += 1
                shutil.copy(s.artifacts / "mw-pulse.png", s.artifacts / "mw-pulse-glow.png")
            check(same(region(img, 24, 109, 54, 54), region(sk, 24, 109, 54, 54)) > 0.99, "crop lit up")
        check(glowing >= 1 and normal >= 1, f"glowing {glowing}, normal {normal}")
    finally:
        h.stop()


def test_touch_up_screens_with_lit_and_pressed_buttons(s):
    f = faces(s)
    h = Harness(s, "touchup", photo=True).start()
    try:
        cases = [(8, 2, "CROPIT.LOG", 31, "crop"), (9, 3, "EDITIT.LOG", 38, "edit"),
                 (10, 4, "FRAMEIT.LOG", 56, "frame")]
        for button, screen, skin_name, leave, name in cases:
            x, y = centre(button)
            h.drive(f"move {x} {y}; down {x} {y}; up {x} {y}")
            check(h.state(SCREEN) == screen, f"{name}: screen {h.state(SCREEN)}")
            rc, out = s.probe("children", MAIN)
            check("viewwnd" not in out and "sampwnd" not in out, f"layout children left on {name}")
            sk = skin(s, skin_name)
            lx, ly = centre(leave)
            h.drive(f"move {lx} {ly}")
            img = h.shot(f"mw-{name}-lit")
            l, t = SPOTS[leave][0][:2]
            check(face_at(img, f[SPOTS[leave][1] + "1.bmp"], l, t) > 0.98, f"{name}: not lit")
            check(same(region(img, 200, 0, 300, 40), region(sk, 200, 0, 300, 40)) > 0.98, f"{name}: skin")
            h.drive(f"down {lx} {ly}")
            img = h.shot(f"mw-{name}-pressed")
            check(face_at(img, f[SPOTS[leave][1] + "2.bmp"], l, t) > 0.98, f"{name}: not pressed")
            h.drive(f"up {lx} {ly}")
            check(h.state(SCREEN) == 0, f"{name}: did not return to the layout screen")
        check(h.lines("open touch-up") == ["open touch-up 2", "open touch-up 3", "open touch-up 4"],
              f"{h.lines('open touch-up')}")
        check(h.lines("accept") == ["accept touch-up", "accept touch-up"] and
              h.lines("cancel") == ["cancel touch-up"], f"{h.lines()}")
    finally:
        h.stop()


def test_logo_plays_the_tick_and_layout_kind_cycles(s):
    h = Harness(s, "logo", photo=True).start()
    try:
        h.drive("move 60 20; down 60 20; up 60 20")
        check(h.lines("sound") == ["sound tick.wav"], f"{h.lines('sound')}")
        check(h.lines("about") == ["about"], "the about window was not asked for")
        # Every label family of "Avery Labels" in turn (one, "None", without a label file).
        families = h.state(FAMILIES)
        check(families >= 1, f"{families} label families")
        expected = [(9702, 0), (9703, 0), (9704, 0)] + [(9700, i) for i in range(families)] + [(9701, 0)]
        seen = []
        for _ in expected:
            h.drive("move 21 330; down 21 330; up 21 330", settle=0.05)
            seen.append((h.state(KIND), h.state(LABEL)))
            if seen[-1] == (9700, 0):
                h.shot("mw-layout-avery")
        check(seen == expected, f"kinds {seen}")
        modes = [l.split()[2] for l in h.lines("page 5032")]
        check(modes == ["3", "1", "4"] + ["0"] * families + ["2"], f"modes {modes}")
        h.shot("mw-layout-kind")
    finally:
        h.stop()


TESTS = [test_layout_screen_paints_skin_thumb_counter_and_name, test_faces_light_up_and_press_in_their_looks,
         test_plus_click_adds_one_and_holding_repeats_from_the_third_tick,
         test_margin_slider_sends_at_the_ends_on_release_and_sliding_off,
         test_background_drags_the_window_and_hot_spots_never,
         test_tips_off_only_the_tips_button_shows_its_tip_after_half_a_second,
         test_tips_near_the_edges_stay_inside_the_window,
         test_empty_page_buttons_stay_dark_while_get_photos_glows,
         test_touch_up_screens_with_lit_and_pressed_buttons,
         test_logo_plays_the_tick_and_layout_kind_cycles]


def test_keys_and_the_help_menu(s):
    h = Harness(s, "keys", photo=True).start()
    try:
        w = h.window()
        ox, oy = int(w["x"]), int(w["y"])
        # A real click on the skin gives the window the keyboard.
        subprocess.run(["xdotool", "mousemove", str(ox + BACKGROUND[0]), str(oy + BACKGROUND[1]),
                        "click", "1"], capture_output=True)
        time.sleep(0.5)
        park_pointer(s)
        subprocess.run(["xdotool", "key", "F1"], capture_output=True)
        time.sleep(0.5)
        check(h.lines("help") == ["help -1"], f"F1: {h.lines('help')}")
        # The right-click menu over "Print" opens that button's help.
        x, y = centre(15)
        h.drive(f"move {x} {y}; rdown {x} {y}", settle=0.8)
        h.shot("mw-help-menu")
        subprocess.run(["xdotool", "key", "Down", "Return"], capture_output=True)
        time.sleep(0.5)
        check(h.lines("help") == ["help -1", "help 15"], f"menu help: {h.lines('help')}")
        # Esc leaves a touch-up screen, Enter accepts it.
        x, y = centre(9)
        h.drive(f"move {x} {y}; down {x} {y}; up {x} {y}")
        check(h.state(SCREEN) == 3, "not on the edit screen")
        subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
        time.sleep(0.5)
        check(h.state(SCREEN) == 0 and h.lines("cancel") == ["cancel touch-up"], "Esc did not cancel")
        h.drive(f"move {x} {y}; down {x} {y}; up {x} {y}")
        subprocess.run(["xdotool", "key", "Return"], capture_output=True)
        time.sleep(0.5)
        check(h.state(SCREEN) == 0 and h.lines("accept") == ["accept touch-up"], "Enter did not accept")
    finally:
        h.stop()


TESTS.append(test_keys_and_the_help_menu)
