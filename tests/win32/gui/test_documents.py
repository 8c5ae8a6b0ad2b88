"""Opening and saving under Wine: the Open and Save As dialogs with the program's type
lists and extra controls (explorer-style and classic), a document made from the chosen
file, the save through the dialog, and the full-screen view of the document."""
import subprocess
import time

from guitest import check, wait_exit

MAIN = "Quillora 2.0"
DOCUMENT = "TovanelMDI"
OPEN_TYPES = ["All Image Files", "*.BMP", "*.TIF", "*.PCX", "*.GIF", "*.TGA", "*.JPG", "*.PCD", "*.FPX"]
SAVE_TYPES = ["*.BMP", "*.TIF", "*.PCX", "*.GIF", "*.TGA", "*.JPG", "*.FPX"]
TYPE_LIST, NAME_EXPLORER, NAME_CLASSIC, OK = 1136, 1148, 1152, 1
COMPRESS, QUALITY_LABEL, QUALITY = 1403, 1404, 1405
PHOTO_COLOUR = (200, 40, 40)


def folder(s):
    d = s.artifacts / "documents"
    d.mkdir(parents=True, exist_ok=True)
    for f in d.iterdir():
        f.unlink()
    return d


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def make_photo(path, size=(300, 200)):
    from PIL import Image
    Image.new("RGB", size, PHOTO_COLOUR).save(path, "BMP")


def controls(s, title):
    rc, out = s.probe("controls", title)
    rows = [dict(kv.split("=", 1) for kv in line.split("|")) for line in out.splitlines() if line]
    return {int(r["id"]): r for r in reversed(rows)}  # the first control of an id wins


def visible(s, title, ident):
    return controls(s, title)[ident]["visible"] == "1"


def items(s, title):
    return s.probe("items", title, TYPE_LIST)[1].splitlines()


def documents(s):
    rc, out = s.probe("children", MAIN)
    rows = [dict(kv.split("=", 1) for kv in line.split("|")) for line in out.splitlines() if line]
    return [r for r in rows if r["class"] == DOCUMENT]


def wait_documents(s, count, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        docs = documents(s)
        if len(docs) >= count:
            return docs
        time.sleep(0.2)
    return documents(s)


def dialog_shot(s, name, title):
    w = s.wait_title(title, 20)
    check(w is not None, f"no {title} dialog")
    time.sleep(0.5)
    return s.screenshot(name, crop=(int(w["x"]), int(w["y"]), int(w["w"]), int(w["h"])))


def wait_title_gone(s, title, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if s.probe("findtitle", title)[0] != 0:
            return True
        time.sleep(0.2)
    return False


def close_program(s, program):
    s.probe("close", MAIN)
    check(wait_exit(program, 30) == 0, "exit code")


def test_open_dialog_creates_a_document(s):
    d = folder(s)
    photo = d / "Beach.bmp"
    make_photo(photo)
    program = s.start(s.program_exe)
    check(s.wait_window(MAIN, 30), "no main window")
    s.probe("command", MAIN, 101)
    check(s.wait_title("Open", 20) is not None, "command 101 shows no Open dialog")
    check(items(s, "Open") == OPEN_TYPES, f"open types {items(s, 'Open')}")
    for ident in (COMPRESS, QUALITY_LABEL, QUALITY):
        check(not visible(s, "Open", ident), f"control {ident} shows in the Open dialog")
    dialog_shot(s, "open-dialog", "Open")
    s.probe("settext", "Open", NAME_EXPLORER, windows_path(photo))
    s.probe("click", "Open", OK)
    docs = wait_documents(s, 1)
    check(len(docs) == 1, f"documents {docs}")
    check(docs[0]["title"] == windows_path(photo).lower(), f"title {docs[0]['title']}")
    check(docs[0]["visible"] == "0" and (docs[0]["w"], docs[0]["h"]) == ("300", "200"), f"{docs[0]}")
    check((int(docs[0]["x"]), int(docs[0]["y"])) == (10320 - 150, 10160 - 100), f"placed {docs[0]}")
    # An unmodified document asks nothing when the program closes.
    close_program(s, program)


def test_save_as_dialog_types_quality_and_compress(s):
    d = folder(s)
    photo = d / "photo.bmp"
    make_photo(photo)
    program = s.start(s.program_exe, [windows_path(photo)])
    check(s.wait_window(MAIN, 30), "no main window")
    check(len(wait_documents(s, 1)) == 1, "the command line opened nothing")
    s.probe("command", MAIN, 104)
    check(s.wait_title("Save As", 20) is not None, "command 104 shows no Save As dialog")
    time.sleep(0.5)
    check(items(s, "Save As") == SAVE_TYPES, f"save types {items(s, 'Save As')}")
    c = controls(s, "Save As")
    check(c[QUALITY_LABEL]["text"] == "&Quality: 90", f"label {c[QUALITY_LABEL]}")
    check(visible(s, "Save As", QUALITY) and not visible(s, "Save As", COMPRESS), "JPEG controls")
    dialog_shot(s, "save-as-jpeg", "Save As")
    expected = {0: (False, False), 1: (True, False), 2: (False, False), 3: (False, False),
                4: (True, False), 6: (False, True), 5: (False, True)}
    for index, (compress, quality) in expected.items():
        s.probe("select", "Save As", TYPE_LIST, index)
        time.sleep(0.3)
        shown = (visible(s, "Save As", COMPRESS), visible(s, "Save As", QUALITY))
        check(shown == (compress, quality), f"type {SAVE_TYPES[index]}: compress, quality {shown}")
        if index == 1:
            dialog_shot(s, "save-as-tiff", "Save As")
    s.probe("settext", "Save As", NAME_EXPLORER, "saved")
    s.probe("click", "Save As", OK)
    check(wait_title_gone(s, "Save As"), "the Save As dialog stays")
    deadline = time.time() + 10
    saved = []
    while time.time() < deadline and not saved:
        saved = [f for f in d.iterdir() if f.name.lower() == "saved.jpg"]
        time.sleep(0.2)
    check(saved, f"no saved.jpg in {[f.name for f in d.iterdir()]}")
    check(saved[0].read_bytes()[:2] == b"\xff\xd8", "not a JPEG file")
    check(not [f for f in d.iterdir() if f.name.endswith(".&#!")], "a backup was left")
    docs = documents(s)
    check(docs and docs[0]["title"] == windows_path(d / "saved.jpg").lower(), f"title {docs}")
    close_program(s, program)


def set_windows_version(s, version):
    """The Windows version Wine reports to the program (None: the prefix's own)."""
    reg = s.artifacts / "version.reg"
    key = r"[HKEY_CURRENT_USER\Software\Wine\AppDefaults\quillora.exe]"
    value = f'"Version"="{version}"' if version else '"Version"=-'
    reg.write_text(f"REGEDIT4\r\n\r\n{key}\r\n{value}\r\n")
    subprocess.run(["wine", "regedit", "/S", str(reg)], stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def test_classic_dialogs_on_an_old_windows(s):
    d = folder(s)
    photo = d / "photo.bmp"
    make_photo(photo)
    set_windows_version(s, "win31")
    try:
        program = s.start(s.program_exe, [windows_path(photo)])
        check(s.wait_window(MAIN, 30), "no main window")
        check(len(wait_documents(s, 1)) == 1, "the command line opened nothing")
        s.probe("command", MAIN, 104)
        check(s.wait_title("Save As", 20) is not None, "no Save As dialog")
        time.sleep(0.5)
        c = controls(s, "Save As")
        check(NAME_CLASSIC in c and c[1089]["text"] == "Save File as &Type:", "not the classic template")
        check(c[QUALITY_LABEL]["text"] == "&Quality: 90" and visible(s, "Save As", QUALITY), "quality")
        dialog_shot(s, "save-as-classic", "Save As")
        s.probe("select", "Save As", TYPE_LIST, 4)
        time.sleep(0.3)
        check(visible(s, "Save As", COMPRESS), "TGA shows the compress box")
        s.probe("click", "Save As", 2)
        time.sleep(1)

        # Open with the *.PCD type: a typed name without extension gets ".PCD".
        s.probe("command", MAIN, 101)
        check(s.wait_title("Open", 20) is not None, "no Open dialog")
        time.sleep(0.5)
        check(items(s, "Open") == OPEN_TYPES, "open types")
        s.probe("select", "Open", TYPE_LIST, 7)
        s.probe("settext", "Open", NAME_CLASSIC, windows_path(d / "nothing"))
        s.probe("click", "Open", OK)
        box = s.wait_title("Warning", 20)
        check(box is not None, "no warning for the missing file")
        rc, text = s.probe("dialogtext", "Warning")
        check("nothing.pcd" in text, f"warning {text!r}")
        s.screenshot("open-classic-pcd-warning")
        s.probe("closetitle", "Warning")
        time.sleep(1)
        check(len(documents(s)) == 1, "a document was made of nothing")
        close_program(s, program)
    finally:
        set_windows_version(s, None)


def test_full_screen_view(s):
    d = folder(s)
    photo = d / "photo.bmp"
    make_photo(photo, (120, 90))
    program = s.start(s.program_exe, [windows_path(photo)])
    check(s.wait_window(MAIN, 30), "no main window")
    check(len(wait_documents(s, 1)) == 1, "the command line opened nothing")
    s.probe("command", MAIN, 235)
    check(s.wait_window("TovanelScreen", 20), "no full-screen view")
    time.sleep(1)
    w = s.describe(cls="TovanelScreen")
    check(w["visible"] == "1" and w["title"] == "Quillora 2.0", f"{w}")
    check(s.describe(cls=MAIN)["visible"] == "0", "the main window still shows")
    shot = s.screenshot("full-screen", crop=(int(w["x"]), int(w["y"]), int(w["w"]), int(w["h"])))
    from PIL import Image
    img = Image.open(shot).convert("RGB")
    cx, cy = img.size[0] // 2, img.size[1] // 2
    check(img.getpixel((cx, cy)) == PHOTO_COLOUR, f"centre {img.getpixel((cx, cy))}")
    check(img.getpixel((cx - 70, cy)) == (0, 0, 0), "the margin is not black")
    s.probe("command", MAIN, 235)
    check(s.wait_gone("TovanelScreen", 20), "command 235 did not close the view")
    time.sleep(0.5)
    check(s.describe(cls=MAIN)["visible"] == "1", "the main window did not come back")
    close_program(s, program)


TESTS = [test_open_dialog_creates_a_document, test_save_as_dialog_types_quality_and_compress,
         test_classic_dialogs_on_an_old_windows, test_full_screen_view]
