#!/usr/bin/env bash
# Checks the generated files with independent readers (Pillow, Python's wave module and
# plain parsing): the icons' sizes and pixels against the tool's own PNG previews, the
# cursors' hot spots, the skin and counter bitmaps' sizes and depths, the button-face
# archive's layout and names against the string table, the sounds' format, and the label
# sheets' format, limits and fit on their paper, and the sample photo album: photos Pillow
# reads, records that name them relative to the program directory, thumbnails sampled from
# them.
#   tools/assets/check-resources.sh path/to/quillora-assets
set -euo pipefail

TOOL=${1:?usage: check-resources.sh path/to/quillora-assets}
# Debian's interpreter has python3-pil; a python3 earlier on PATH may not.
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
mkdir -p "$OUT/res"
"$TOOL" selftest
"$TOOL" resources "$OUT/res"
"$TOOL" preview "$OUT"
mkdir -p "$OUT/data"
"$TOOL" data "$OUT/data"
DEF=$(cd "$(dirname "$0")/../.." && pwd)/src/shell/StringTable.def

"$PY" - "$OUT" "$DEF" <<'PYEOF'
import re, struct, sys, wave
from PIL import Image, IcoImagePlugin

out = sys.argv[1]
failures = []

def check(cond, what):
    if not cond:
        failures.append(what)

def ico_sizes(path):
    data = open(path, "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    entries = []
    for i in range(count):
        w, h, _, _, f1, f2, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append((w or 256, h or 256, f1, f2, size, offset))
    return kind, entries, len(data)

for name, want in (("quillora.ico", [48, 32, 16]), ("quillora-small.ico", [16, 32])):
    path = f"{out}/res/{name}"
    kind, entries, length = ico_sizes(path)
    check(kind == 1, f"{name}: type {kind}, expected 1")
    check([e[0] for e in entries] == want, f"{name}: sizes {[e[0] for e in entries]}, expected {want}")
    for w, h, planes, bits, size, offset in entries:
        check(offset + size <= length, f"{name}: {w}x{h} runs past the end")
        check((planes, bits) == (1, 32), f"{name}: {w}x{h} planes/bits {planes}/{bits}")
    ico = IcoImagePlugin.IcoFile(open(path, "rb"))
    for size in want:
        got = ico.getimage((size, size)).convert("RGBA")
        ref = Image.open(f"{out}/icon-{size}.png").convert("RGBA")
        check(got.size == (size, size), f"{name}: Pillow read {got.size} for {size}")
        check(list(got.getdata()) == list(ref.getdata()), f"{name}: {size}x{size} pixels differ from the preview")
        check(got.getpixel((0, 0))[3] == 0 or size == 16, f"{name}: {size}x{size} corner not transparent")

kind, entries, length = ico_sizes(f"{out}/res/placement.cur")
check(kind == 2, f"placement.cur: type {kind}, expected 2")
check(len(entries) == 1 and entries[0][:2] == (32, 32), "placement.cur: not one 32x32 image")
hot = entries[0][2:4]
check(hot == (15, 15), f"placement.cur: hot spot {hot}, expected (15, 15)")
cur = Image.open(f"{out}/cursor-placement.png").convert("RGBA")
check(cur.getpixel(hot) == (255, 255, 255, 255), "placement.cur: hot spot not on the white body")
decoded = Image.open(f"{out}/res/placement.cur").convert("RGBA")
check(list(decoded.getdata()) == list(cur.getdata()), "placement.cur: pixels differ from the preview")
alphas = set(p[3] for p in cur.getdata())
check(alphas <= {0, 255}, f"placement.cur: soft edges {sorted(alphas)}")

# Hand cursors: one 32 by 32 image each, hot spot on the body.
for name in ("hand.cur", "grab.cur", "grabbing.cur"):
    kind, entries, length = ico_sizes(f"{out}/res/{name}")
    check(kind == 2 and len(entries) == 1 and entries[0][:2] == (32, 32), f"{name}: not one 32x32 cursor")
    img = Image.open(f"{out}/res/{name}").convert("RGBA")
    check(img.getpixel(entries[0][2:4])[3] == 255, f"{name}: hot spot not on the hand")

def bmp_info(path):
    data = open(path, "rb").read()
    check(data[:2] == b"BM", f"{path}: no BM signature")
    size, = struct.unpack_from("<I", data, 2)
    w, h, planes, bits, comp = struct.unpack_from("<iiHHI", data, 18)
    check(size == len(data), f"{path}: size field {size}, file {len(data)}")
    return w, h, bits, comp

for name, want in [("track-margin.bmp", (32, 32)), ("track-strip.bmp", (32, 32))] + \
        [(f"counter-{n:02d}.bmp", (27, 18)) for n in range(100)]:
    w, h, bits, comp = bmp_info(f"{out}/res/{name}")
    check((w, h, bits, comp) == (want[0], want[1], 24, 0), f"{name}: {w}x{h} at {bits} bits")
rc = open(f"{out}/res/art.rc").read()
for n in range(100):
    check(f'{9300 + n} BITMAP "counter-{n:02d}.bmp"' in rc, f"art.rc: no counter {9300 + n}")

# Skins: 640 by 480, 24-bit, read by Pillow.
data = f"{out}/data"
for name in ("SLAYOUT.LOG", "SLAYOUTD.LOG", "CROPIT.LOG", "EDITIT.LOG", "FRAMEIT.LOG"):
    w, h, bits, comp = bmp_info(f"{data}/{name}")
    check((w, h, bits, comp) == (640, 480, 24, 0), f"{name}: {w}x{h} at {bits} bits")
    check(Image.open(f"{data}/{name}", formats=["BMP"]).size == (640, 480), f"{name}: Pillow reads another size")

# The about window: its background and the web-site button's three faces.
for name, want in (("quilloraabt.log", (460, 329)), ("logo.log", (83, 43)), ("logo1.log", (83, 43)),
                   ("logo2.log", (83, 43))):
    w, h, bits, comp = bmp_info(f"{data}/{name}")
    check((w, h, bits, comp) == (want[0], want[1], 24, 0), f"{name}: {w}x{h} at {bits} bits")

# Buttons.ui: the album container with one 24-bit picture per face and look.
ui = open(f"{data}/Buttons.ui", "rb").read()
magic, fsize, count, blob_area = struct.unpack_from("<4sIII", ui, 0)
check(magic == b"PALM" and fsize == len(ui) and blob_area == 144 + 288 * count, "Buttons.ui: header")
check(count <= 189, f"Buttons.ui: {count} entries, more than the reader's name table")
faces = {}
for i in range(count):
    rec = ui[144 + 288 * i:144 + 288 * (i + 1)]
    name = rec[8:136].split(b"\0")[0].decode()
    off, tw, th, tsize = struct.unpack_from("<IHHI", rec, 272)
    blob = ui[blob_area + off:blob_area + off + tsize]
    hw, hh, planes, bits = struct.unpack_from("<iiHH", blob, 4)
    stride = (tw * 3 + 3) & ~3
    check(len(blob) == tsize == 40 + stride * th and (hw, hh, bits) == (tw, th, 24), f"Buttons.ui: {name} blob")
    faces[name] = (tw, th)
names = {int(i): t for i, t in re.findall(r'QSTR\((9\d\d\d), "([^"]*)"\)', open(sys.argv[2]).read())
         if 9001 <= int(i) <= 9064}
check(len(names) > 30, "StringTable.def: face names not found")
for face in set(names.values()):
    for look in ("", "1", "2"):
        check(f"{face}{look}.bmp" in faces, f"Buttons.ui: no {face}{look}.bmp")
for face in ("margin", "scroll"):
    check(f"{face}3.bmp" in faces, f"Buttons.ui: no {face}3.bmp")
check(faces.get("margin.bmp") == (32, 33) and faces.get("scroll.bmp") == (33, 32), "Buttons.ui: thumb sizes")
check(faces.get("print.bmp") == (107, 108) and faces.get("next.bmp") == (70, 70), "Buttons.ui: faces over 100 pixels kept whole")

# Sounds: PCM 16-bit mono, short.
for name in ("tick.wav", "snap.wav"):
    with wave.open(f"{data}/{name}") as wf:
        check((wf.getnchannels(), wf.getsampwidth(), wf.getframerate()) == (1, 2, 22050), f"{name}: format")
        check(0.02 <= wf.getnframes() / 22050 <= 0.25, f"{name}: length")

# Label sheets: the profile format, the families and both papers, every sheet on its paper.
sections, order, cur = {}, [], None
for line in open(f"{data}/lblspec.ini", newline="").read().split("\r\n"):
    line = line.strip()
    if not line or line.startswith(";"):
        continue
    if line.startswith("["):
        cur = line[1:-1]
        sections[cur] = []
        order.append(cur)
    else:
        k, v = line.split("=", 1)
        sections[cur].append((k.strip(), v.strip()))
papers = {"5100_6600": (5100, 6600), "4960_7020": (4961, 7016)}
fams = sections.get("LABELPREFIX", [])
check(0 < len(fams) <= 20, "lblspec.ini: LABELPREFIX families")
for prefix, name in fams:
    check(len(prefix) <= 9 and len(name) <= 19, f"lblspec.ini: family {prefix}={name} too long")
    for key, (pw, ph) in papers.items():
        sheets = sections.get(prefix + key, [])
        check(0 < len(sheets) <= 200, f"lblspec.ini: [{prefix}{key}] empty")
        for label, value in sheets:
            x, y, w, h, px, py, cols, rows = (int(t) for t in value.split(","))
            check(re.match(r"^\d+,", label) is not None and len(label) <= 63, f"{prefix}{key} {label}: name")
            check(px >= w and py >= h and cols * rows <= 100, f"{prefix}{key} {label}: pitch or count")
            check(x >= 0 and y >= 0 and x + (cols - 1) * px + w <= pw and y + (rows - 1) * py + h <= ph,
                  f"{prefix}{key} {label}: off the paper")

# The sample album: ALBUMS/albums.lst names album1.abm; its records name the photos of the
# photos folder relative to the program directory (path base 1), with their size, caption
# and a thumbnail sampled nearest-neighbour from the picture.
import os
check(open(f"{data}/ALBUMS/albums.lst", newline="").read() == "album1.abm=Sample Photos\n", "albums.lst: content")
abm = open(f"{data}/ALBUMS/album1.abm", "rb").read()
magic, fsize, count, blob_area = struct.unpack_from("<4sIII", abm, 0)
photos = sorted(os.listdir(f"{data}/photos"))
check(magic == b"PALM" and fsize == len(abm) and blob_area == 144 + 288 * count, "album1.abm: header")
check(abm[16:144].split(b"\0")[0] == b"Sample Photos", "album1.abm: description")
check(6 <= count <= 8 and count == len(photos), f"album1.abm: {count} entries for {len(photos)} photos")
running = 0
for i in range(count):
    rec = abm[144 + 288 * i:144 + 288 * (i + 1)]
    size, when = struct.unpack_from("<ii", rec, 0)
    path = rec[8:136].split(b"\0")[0].decode()
    text = rec[136:264].split(b"\0")[0].decode()
    base, bits, pw, ph, off, tw, th, tsize, marked, effect = struct.unpack_from("<HHHHIHHIHH", rec, 264)
    name = path.split("\\")[-1]
    check(path == "photos\\" + name and name in photos and base == 1, f"album1.abm: entry {i} path {path} base {base}")
    if name not in photos:
        continue
    photo = Image.open(f"{data}/photos/{name}")
    check(photo.format == "JPEG" and photo.mode == "RGB", f"{name}: not an RGB JPEG")
    check(size == os.path.getsize(f"{data}/photos/{name}") and when > 0, f"{name}: size or time in the record")
    check((pw, ph, bits) == (photo.width, photo.height, 24) and min(pw, ph) >= 900, f"{name}: {pw}x{ph} in the record")
    check(len(text) > 3 and effect == 0, f"{name}: caption {text!r}")
    want = (100, (pw // 2 + 100 * ph) // pw) if pw >= ph else ((ph // 2 + 100 * pw) // ph, 100)
    stride = (tw * 3 + 3) & ~3
    check((tw, th) == want and tsize == 40 + stride * th and off == running, f"{name}: thumbnail {tw}x{th}")
    blob = abm[blob_area + off:blob_area + off + tsize]
    running += tsize
    rgb = photo.convert("RGB")
    worst = 0
    for ty in range(0, th, 7):
        for tx in range(0, tw, 7):
            b, g, r = blob[40 + ty * stride + 3 * tx:40 + ty * stride + 3 * tx + 3]
            # Rows are stored bottom-up; row y takes source row y * h / th from the bottom.
            sx, sy = tx * pw // tw, ph - 1 - (ty * ph // th)
            px = rgb.getpixel((sx, sy))
            worst = max(worst, abs(px[0] - r), abs(px[1] - g), abs(px[2] - b))
    check(worst <= 12, f"{name}: thumbnail differs from the photo by {worst}")
check(running + blob_area == len(abm), "album1.abm: blobs end where the file does")

for f in failures:
    print("FAIL:", f)
print("assets check:", "ok" if not failures else f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
PYEOF
