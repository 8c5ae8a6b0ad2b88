"""Command 106 under Wine: the active photo's file goes to a photo album through the
"Add To Album" dialog, which lists the albums of the settings file."""
import subprocess
import time

from guitest import check, wait_exit

MAIN = "Quillora 2.0"


def test_add_to_album_lists_the_photo_albums(s):
    ini = s.windows_file("QUILLORA.INI")
    ini.write_text("[ALBUMS]\r\nalbum1.abm=Sample Photos\r\nalbum2.abm=Holidays\r\n")
    photo = s.artifacts / "album-photo.bmp"
    subprocess.run(["convert", "-size", "64x48", "gradient:#2040a0-#f0c040", "-type", "TrueColor",
                    f"BMP3:{photo}"], check=True)
    program = s.start(s.program_exe, ["Z:" + str(photo).replace("/", "\\")])
    check(s.wait_window(MAIN, 30), "no main window")
    time.sleep(1)
    s.probe("command", MAIN, 106)
    box = s.wait_title("Add To Album", 20)
    check(box is not None, "no Add To Album dialog")
    s.screenshot("add-to-album")
    rc, items = s.probe("items", "Add To Album", 100)
    check("Sample Photos" in items and "Holidays" in items, f"album list {items!r}")
    s.probe("closetitle", "Add To Album")
    time.sleep(0.5)
    s.probe("close", MAIN)
    check(wait_exit(program, 30) == 0, "exit code")


TESTS = [test_add_to_album_lists_the_photo_albums]
