"""The program's spine under Wine: the main window, the single-instance hand-over, the
settings written at exit, and bad command lines."""
import re
import time

from guitest import check, wait_exit

MAIN = "Quillora 2.0"
WS_POPUP = 0x80000000
WS_CAPTION = 0x00C00000
WS_CLIPCHILDREN = 0x02000000


def ini_lines(s):
    path = s.windows_file("QUILLORA.INI")
    return path.read_text(errors="replace").replace("\r", "").splitlines() if path.exists() else []


def remove_ini(s):
    path = s.windows_file("QUILLORA.INI")
    if path.is_dir():
        path.rmdir()
    elif path.exists():
        path.unlink()


def test_main_window(s):
    remove_ini(s)
    program = s.start(s.program_exe)
    check(s.wait_window(MAIN, 30), "the main window did not appear")
    time.sleep(0.5)
    w = s.describe(cls=MAIN)
    check(w["class"] == MAIN and w["title"] == MAIN, f"class/title: {w}")
    check((int(w["w"]), int(w["h"])) == (640, 480), f"size {w['w']}x{w['h']}")
    rc, screen = s.probe("screen")
    sw, sh = map(int, screen.split())
    check((int(w["x"]), int(w["y"])) == ((sw - 640) // 2, (sh - 480) // 2), f"not centred: {w}")
    style = int(w["style"], 16)
    check(style & WS_POPUP and not style & WS_CAPTION, f"style {w['style']}")
    check(style & WS_CLIPCHILDREN, "children are not clipped")
    check(w["visible"] == "1" and w["menu"] == "0", f"visible/menu {w}")
    shot = s.screenshot("main-window", crop=(int(w["x"]), int(w["y"]), 640, 480))
    from PIL import Image
    img = Image.open(shot).convert("RGB")
    check(img.size == (640, 480), f"screenshot size {img.size}")

    check(s.probe("close", MAIN)[0] == 0, "could not post the close")
    code = wait_exit(program, 30)
    check(code == 0, f"exit code {code}")
    lines = [l for l in ini_lines(s) if "=" in l]
    keys = [l.split("=", 1)[0] for l in lines]
    check(keys[:5] == ["Version", "EffectMode", "ActR", "ActG", "ActB"], f"exit keys {keys}")
    check(keys[5:10] == ["LastDir", "File1", "File2", "File3", "File4"], f"recent keys {keys}")
    check("Version=201" in lines and "EffectMode=1" in lines and "ActR=255" in lines, f"{lines}")
    check(ini_lines(s)[0].strip() == "[USER]", "section USER")


def test_hand_over(s):
    log = s.artifacts / "hand-over.log"
    log.unlink(missing_ok=True)
    env = {"QUILLORA_HARNESS_LOG": str(log), "QUILLORA_HARNESS_OPEN_DELAY_MS": "1500"}
    first = s.start(s.harness_exe, env=env)
    check(s.wait_window(MAIN, 30), "first instance has no window")
    t0 = time.time()
    second = s.start(s.harness_exe, ["/x", r"C:\My Photos\Beach Day.BMP", r"d:\b.tif"], env=env)
    code = wait_exit(second, 30)
    check(code == 0, f"second instance exit code {code}")
    # The second instance must not wait for the opening: nothing is opened yet when it ends.
    opened_when_second_ended = log.read_text().splitlines() if log.exists() else []
    check(opened_when_second_ended == [], f"second instance waited: {opened_when_second_ended}")
    deadline = time.time() + 20
    lines = []
    while time.time() < deadline:
        lines = log.read_text().splitlines() if log.exists() else []
        if len(lines) >= 2:
            break
        time.sleep(0.2)
    check(lines == [r"open c:\my photos\beach day.bmp", r"open d:\b.tif"], f"opened {lines}")
    check(s.describe(cls=MAIN) is not None, "the first instance is gone")
    s.probe("close", MAIN)
    check(wait_exit(first, 30) == 0, "first instance exit code")


def test_long_path_refused(s):
    log = s.artifacts / "long-path.log"
    log.unlink(missing_ok=True)
    name = "c:\\" + "x" * 140 + ".bmp"
    first = s.start(s.harness_exe, [name], env={"QUILLORA_HARNESS_LOG": str(log)})
    box = s.wait_title("Warning", 30)
    check(box is not None, "no warning for a path that does not fit")
    rc, text = s.probe("dialogtext", "Warning")
    check("too long" in text, f"warning text {text!r}")
    s.screenshot("long-path-warning")
    s.probe("closetitle", "Warning")
    check(s.wait_window(MAIN, 30), "no main window after the warning")
    time.sleep(0.5)
    check(not log.exists(), "a cut path was opened")
    s.probe("close", MAIN)
    check(wait_exit(first, 30) == 0, "exit code")


def test_recent_file_command(s):
    remove_ini(s)
    s.windows_file("QUILLORA.INI").write_text(
        "[USER]\r\nLastDir=c:\\photos\r\nFile1=c:\\Photos\\A.jpg\r\nFile2=c:\\Photos\\B.jpg\r\n")
    log = s.artifacts / "recent.log"
    log.unlink(missing_ok=True)
    first = s.start(s.harness_exe, env={"QUILLORA_HARNESS_LOG": str(log)})
    check(s.wait_window(MAIN, 30), "no window")
    s.probe("command", MAIN, 115)
    deadline = time.time() + 10
    while time.time() < deadline and not log.exists():
        time.sleep(0.1)
    check(log.exists() and log.read_text().splitlines() == [r"recent c:\photos\b.jpg"],
          f"recent open {log.read_text() if log.exists() else None}")
    s.probe("close", MAIN)
    check(wait_exit(first, 30) == 0, "exit code")
    lines = ini_lines(s)
    check(r"File1=c:\photos\b.jpg" in lines and r"File2=c:\Photos\A.jpg" in lines, f"{lines}")


def test_unusable_settings_file(s):
    remove_ini(s)
    s.windows_file("QUILLORA.INI").mkdir()  # neither readable nor writable as a file
    try:
        program = s.start(s.program_exe)
        check(s.wait_window(MAIN, 30), "the program did not start")
        s.probe("close", MAIN)
        check(wait_exit(program, 30) == 0, "exit code")
    finally:
        remove_ini(s)


SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "comdlg32.dll", "msvcrt.dll",
               "winmm.dll", "advapi32.dll", "ole32.dll", "comctl32.dll", "winspool.drv", "mapi32.dll"}


def test_executable_is_a_large_address_aware_pe32_with_system_dlls(s):
    import subprocess
    out = subprocess.run(["i686-w64-mingw32-objdump", "-p", str(s.program_exe)], capture_output=True,
                         text=True, check=True).stdout
    check("(PE32)" in out and "(Windows GUI)" in out, "not a PE32 GUI executable")
    characteristics = int(re.search(r"^Characteristics\s+0x([0-9a-f]+)", out, re.M).group(1), 16)
    check(characteristics & 0x20, "not linked --large-address-aware")
    dlls = {m.lower() for m in re.findall(r"DLL Name: (\S+)", out)}
    check(dlls <= SYSTEM_DLLS, f"needs DLLs Windows does not have: {sorted(dlls - SYSTEM_DLLS)}")


TESTS = [test_executable_is_a_large_address_aware_pe32_with_system_dlls, test_main_window, test_hand_over, test_long_path_refused, test_recent_file_command,
         test_unusable_settings_file]
