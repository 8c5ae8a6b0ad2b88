"""The Windows installer: a silent install lays out the program directory, its folders and
the album lists, the sample photos and the photo albums that show them; a second install
keeps what the user added or changed; uninstalling removes the program but not the photos
and albums."""
import shutil
import struct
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


def shipped_photos(s):
    folder = s.build / "dist/Quillora/photos"
    return sorted(p for p in folder.iterdir() if p.is_file()) if folder.is_dir() else []


def album_records(path):
    """(path, path base, file size, description) of every record of an album file."""
    data = path.read_bytes()
    magic, _, count, _ = struct.unpack_from("<4sIII", data, 0)
    check(magic == b"PALM", f"{path.name}: not an album")
    out = []
    for i in range(count):
        rec = data[144 + 288 * i:144 + 288 * (i + 1)]
        size, = struct.unpack_from("<i", rec, 0)
        base, = struct.unpack_from("<H", rec, 264)
        out.append((rec[8:136].split(b"\0")[0].decode(), base, size, rec[136:264].split(b"\0")[0].decode()))
    return out


def test_install_update_uninstall(s):
    inst = install_dir(s)
    # What an earlier run's uninstall kept on purpose (photos, albums) would stand in for what
    # this build installs.
    shutil.rmtree(inst, ignore_errors=True)
    run_setup(s)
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

    # The sample photos, and the photo albums' entries: each names an installed photo
    # relative to the program directory, with that file's size.
    samples = shipped_photos(s)
    for photo in samples:
        check((inst / "photos" / photo.name).read_bytes() == photo.read_bytes(), f"sample photo {photo.name}")
    photo_albums = [f for section, f, _ in shipped_albums(s) if section == "ALBUMS"]
    check(not samples or photo_albums, "sample photos but no photo album lists them")
    for f in photo_albums:
        records = album_records(inst / "ALBUMS" / f)
        check(records, f"photo album {f} is empty")
        for path, base, size, text in records:
            check(base == 1 and path.startswith("photos\\"), f"{f}: {path} not in the program's photos folder")
            target = inst / path.replace("\\", "/")
            check(target.exists() and target.stat().st_size == size, f"{f}: {path} missing or of another size")
            check(text, f"{f}: {path} has no caption")

    # The user's own things: a photo, a changed shipped album (or an album of their own),
    # and settings.
    (inst / "photos/mine.jpg").write_bytes(b"user photo")
    albums = shipped_albums(s)
    user_album = inst / (f"{albums[0][0]}/{albums[0][1]}" if albums else "ALBUMS/mine.abm")
    user_album.write_bytes(b"PALM user's album")
    with open(ini, "a") as f:
        f.write("[USER]\r\nFile1=c:\\keep.bmp\r\n")

    # A sample photo the user has retouched, and one the user has deleted.
    if len(samples) >= 2:
        (inst / "photos" / samples[0].name).write_bytes(b"retouched sample")
        (inst / "photos" / samples[1].name).unlink()

    run_setup(s)
    check((inst / "photos/mine.jpg").read_bytes() == b"user photo", "photo lost by reinstall")
    if len(samples) >= 2:
        check((inst / "photos" / samples[0].name).read_bytes() == b"retouched sample",
              "a changed sample photo was replaced by reinstall")
        check((inst / "photos" / samples[1].name).read_bytes() == samples[1].read_bytes(),
              "a missing sample photo was not put back by reinstall")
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
    for photo in samples:
        check((inst / "photos" / photo.name).exists(), f"uninstall removed the photo {photo.name}")
    check(user_album.exists(), "uninstall removed the user's album")


TESTS = [test_install_update_uninstall]
