"""The Windows installer: a silent install lays out the program directory, its folders and
the album lists; a second install keeps what the user added; uninstalling removes the
program but not the user's photos and albums."""
import time

from guitest import check, wait_exit

FOLDERS = ["ALBUMS", "CRPALBUM", "EDALBUM", "FRMALBUM", "photos"]


def install_dir(s):
    return s.prefix / "drive_c/Program Files/Quillora 2.0"


def run_setup(s, *args):
    setup = s.build / "dist/QuilloraSetup.exe"
    check(setup.exists(), "no installer was built")
    code = wait_exit(s.start(setup, ["/S", *args]), 120)
    check(code == 0, f"installer exit code {code}")


def shipped_albums(s):
    """(section, file, display name) of every album the program directory ships."""
    out = []
    for section in FOLDERS[:4]:
        lst = s.build / "dist/Quillora" / section / "albums.lst"
        if lst.exists():
            for line in lst.read_text().splitlines():
                if "=" in line:
                    f, name = line.split("=", 1)
                    out.append((section, f, name))
    return out


def test_install_update_uninstall(s):
    run_setup(s)
    inst = install_dir(s)
    check((inst / "quillora.exe").exists(), "quillora.exe not installed")
    for folder in FOLDERS:
        check((inst / folder).is_dir(), f"folder {folder} missing")
    lnk = list(s.prefix.glob("drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillora 2.0/Quillora 2.0.lnk"))
    check(lnk, "no Start-menu entry")
    ini = s.windows_file("QUILLORA.INI")
    ini_text = ini.read_text(errors="replace") if ini.exists() else ""
    for section, f, name in shipped_albums(s):
        check(f"[{section}]" in ini_text and f"{f}={name}" in ini_text, f"album list {section} {f}")
        check((inst / section / f).exists(), f"album file {section}\\{f}")

    # The user's own things: a photo, a changed shipped album (or an album of their own),
    # and settings.
    (inst / "photos/mine.jpg").write_bytes(b"user photo")
    albums = shipped_albums(s)
    user_album = inst / (f"{albums[0][0]}/{albums[0][1]}" if albums else "ALBUMS/mine.abm")
    user_album.write_bytes(b"PALM user's album")
    with open(ini, "a") as f:
        f.write("[USER]\r\nFile1=c:\\keep.bmp\r\n")

    run_setup(s)
    check((inst / "photos/mine.jpg").read_bytes() == b"user photo", "photo lost by reinstall")
    check(user_album.read_bytes() == b"PALM user's album", "album replaced by reinstall")
    check("File1=c:\\keep.bmp" in ini.read_text(errors="replace"), "settings lost by reinstall")

    # The uninstaller copies itself away and goes on from there; wait for it to finish.
    code = wait_exit(s.start(inst / "Uninstall.exe", ["/S"]), 120)
    check(code == 0, f"uninstaller exit code {code}")
    deadline = time.time() + 60
    while time.time() < deadline and (inst / "Uninstall.exe").exists():
        time.sleep(0.2)
    check(not (inst / "quillora.exe").exists(), "program left after uninstall")
    check(not (inst / "Uninstall.exe").exists(), "uninstaller left after uninstall")
    check((inst / "photos/mine.jpg").exists(), "uninstall removed the user's photo")
    check(user_album.exists(), "uninstall removed the user's album")


TESTS = [test_install_update_uninstall]
