#!/usr/bin/env bash
# Checks the generated icons and cursor with an independent reader (Pillow): the sizes
# each file holds, the cursor's hot spot, and that every icon size decodes to exactly the
# pixels of the tool's own PNG preview of it.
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

"$PY" - "$OUT" <<'PYEOF'
import struct, sys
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

for f in failures:
    print("FAIL:", f)
print("assets check:", "ok" if not failures else f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
PYEOF
