"""The road of a photo under Wine: the program started with two photos on its command line
puts them on the page, the user picks layout kinds and strip candidates, sets copies and
the margin with the real mouse, prints, and the PDF page of the private cups-pdf queue
shows every photo where the layout and the photo-size readout say, shifted by the INI's
TOPMARGIN and LEFTMARGIN; the job carries the copies of the device mode. Screenshots of
the layout screen in every layout kind are kept with the test's artifacts."""
import os
import pathlib
import re
import shutil
import subprocess
import time

from guitest import check, wait_exit

MAIN = "Quillora 2.0"
PAGE_VIEW = (169, 12, 300, 301)    # x, y, width, height in the main window
STRIP = (44, 354, 546, 117)
TOGGLE = (21, 330)                 # hot spot 11, the layout kind
PLUS = (560, 228)                  # hot spot 12, copies + 1
PRINT = (540, 146)                 # hot spot 15
MARGIN_THUMB_CENTRE = (505, 334)   # the margin thumb at its start (margin 100)
MARGIN_TRAVEL = 109                # thumb travel from margin 100 to 80

# The INI's extra shift of the printed photos, in 1/64 inch.
LEFT_MARGIN_64THS, TOP_MARGIN_64THS = -8, 16

# Photo A: 1200 x 800, red with a yellow top-left quarter; photo B: 800 x 1200, blue with a
# green bottom-right quarter. The quarters show which way up each photo was printed.
RED, YELLOW, BLUE, GREEN = (220, 30, 30), (250, 220, 0), (30, 60, 200), (40, 170, 60)
PHOTO_A = (1200, 800)
PHOTO_B = (800, 1200)

# --- The layout, worked out independently of the program ---------------------------------

SIZES = [(10, 8), (8, 10), (8, 8), (10, 6), (6, 10), (9, 6), (6, 9), (7, 7), (8, 6), (6, 8), (6, 6),
         (7, 5), (5, 7), (5, 5), (6, 4), (4, 6), (6, 3), (3, 6), (4, 4), (5, 3), (3, 5), (4, 3),
         (3, 4), (3, 3), (4, 2), (2, 4), (3, 2), (2, 3), (2, 2), (2, 1), (1, 2), (1, 1)]
LANDSCAPE, ONE_SIZE = 2, 4


def cdiv(a, b):
    """Integer division towards zero, as C does it."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def suits(i, mode):
    w, h = SIZES[i]
    return h <= w if mode == LANDSCAPE else w <= h if mode == 3 else True


def place(taken, cols, rows, start, mode):
    for s in range(start, len(SIZES)):
        if not suits(s, mode):
            continue
        w, h = SIZES[s]
        for y in range(rows - h + 1):
            for x in range(cols - w + 1):
                if all(not taken[r][c] for r in range(y, y + h) for c in range(x, x + w)):
                    for r in range(y, y + h):
                        for c in range(x, x + w):
                            taken[r][c] = True
                    return s, (x, y, x + w, y + h)
    return None, None


def packings(cols, rows, mode, wanted):
    """The first candidates of a packed mode: for each start size as many pieces of it as
    fit, then half as many, and so on, the rest filled greedily with the same or smaller
    sizes; a pass whose first piece is not its start size gives nothing."""
    out = []
    for i in range(len(SIZES)):
        if not suits(i, mode):
            continue
        limit = None
        while True:
            taken = [[False] * cols for _ in range(rows)]
            pieces, k, prev, area, first_ok = [], 0, None, 0, True
            while area < cols * rows:
                start = i if prev is None else prev
                if prev == i and limit is not None and k >= limit:
                    start = i + 1
                if start >= len(SIZES):
                    break
                got, rect = place(taken, cols, rows, start, mode)
                if got is None:
                    break
                if prev is None and got != i:
                    first_ok = False
                    break
                pieces.append(rect)
                area += SIZES[got][0] * SIZES[got][1]
                k += got == i
                prev = got
            if first_ok and 1 <= len(pieces) <= 100:
                out.append(pieces)
                if len(out) >= wanted:
                    return out
            limit = k // 2 if first_ok else 0
            if limit < 1 or i == len(SIZES) - 1:
                break
    return out


def inch_grid(g):
    cols = max(1, g["w"] // g["rx"])
    rows = max(1, g["h"] // g["ry"])
    return cols, rows, cdiv(g["w"] - g["rx"] * cols, 2), cdiv(g["h"] - g["ry"] * rows, 2)


def packed_cells(g, candidate):
    """Printer-pixel cells of a landscape candidate, on the inch grid of the printable area."""
    cols, rows, gx, gy = inch_grid(g)
    pieces = packings(cols, rows, LANDSCAPE, candidate + 1)[candidate]
    return [(gx + x0 * g["rx"], gy + y0 * g["ry"], gx + x1 * g["rx"], gy + y1 * g["ry"])
            for x0, y0, x1, y1 in pieces], pieces


def uniform_grids(g):
    cols, rows, _, _ = inch_grid(g)
    uw, uh = g["rx"] * cols, g["ry"] * rows
    grids = []
    for i in range(1, 7):
        for j in range(1, 7):
            w, h = uw // i, uh // j
            if 2 * h < w or 2 * w < h:
                continue
            grids.append((cdiv(g["pw"] - uw, 2), cdiv(g["ph"] - uh, 2), w, h, i, j))
    return grids


def grid_cells(g, candidate):
    """Printer-pixel cells of a one-size grid, measured from the paper less the offset."""
    x, y, w, h, cols, rows = uniform_grids(g)[candidate]
    return [(x + c * w - g["ox"], y + r * h - g["oy"], x + c * w - g["ox"] + w, y + r * h - g["oy"] + h)
            for r in range(rows) for c in range(cols)], (w, h)


def fit(pw, ph, aw, ah):
    if pw * ah < ph * aw:
        return pw * ah // ph, ah
    return aw, ph * aw // pw


def readout_tenths(g, photo, label_w, label_h, margin):
    fw, fh = fit(photo[0], photo[1], label_w, label_h)
    return fw * 600 // g["rx"] * margin // 6000, fh * 600 // g["ry"] * margin // 6000


def moved(r, shift):
    return (r[0] + shift[0], r[1] + shift[1], r[2] + shift[0], r[3] + shift[1])


def placements(cells, photos, margin, shift):
    """Where each cell's photo lands: fitted into margin % of the cell, centred in it."""
    out = []
    for (x0, y0, x1, y1), photo in zip(cells, photos):
        cw, ch = x1 - x0, y1 - y0
        w, h = fit(photo[0], photo[1], cw * margin // 100, ch * margin // 100)
        x, y = x0 + (cw - w) // 2 + shift[0], y0 + (ch - h) // 2 + shift[1]
        out.append((x, y, x + w, y + h))
    return out


# --- Driving the program -----------------------------------------------------------------

def make_photos(folder):
    from PIL import Image, ImageDraw
    a = Image.new("RGB", PHOTO_A, RED)
    ImageDraw.Draw(a).rectangle([0, 0, PHOTO_A[0] // 2 - 1, PHOTO_A[1] // 2 - 1], fill=YELLOW)
    b = Image.new("RGB", PHOTO_B, BLUE)
    ImageDraw.Draw(b).rectangle([PHOTO_B[0] // 2, PHOTO_B[1] // 2, PHOTO_B[0], PHOTO_B[1]], fill=GREEN)
    a.save(folder / "a.jpg", quality=95)
    b.save(folder / "b.jpg", quality=95)
    return folder / "a.jpg", folder / "b.jpg"


def windows_path(p):
    return "Z:" + str(p).replace("/", "\\")


class Screen:
    """The real mouse on the X server, in the main window's client coordinates."""

    def __init__(self, s):
        w = s.describe(cls=MAIN)
        self.x, self.y = int(w["x"]), int(w["y"])

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True)

    def move(self, x, y):
        self.xdo("mousemove", self.x + x, self.y + y)
        time.sleep(0.15)

    def click(self, x, y, pause=0.8):
        self.move(x - 2, y - 2)
        self.move(x, y)
        self.xdo("click", "1")
        time.sleep(pause)

    def drag(self, x0, y0, x1, y1):
        self.move(x0, y0)
        self.xdo("mousedown", "1")
        time.sleep(0.2)
        for k in range(1, 6):
            self.move(x0 + (x1 - x0) * k // 5, y0 + (y1 - y0) * k // 5)
        self.xdo("mouseup", "1")
        time.sleep(0.5)

    def strip_slot(self, slot):
        x, y, w, h = STRIP
        self.click(x + (2 * slot + 1) * w // 10, y + h // 2)


def printer_page(s):
    rc, out = s.probe("printer")
    check(rc == 0, "no default printer in the test prefix")
    w, h, rx, ry, ox, oy, pw, ph = map(int, out.split())
    return {"w": w, "h": h, "rx": rx, "ry": ry, "ox": ox, "oy": oy, "pw": max(pw, w), "ph": max(ph, h)}


def pdf_folder():
    folder = os.environ.get("QUILLORA_PDF_DIR")
    check(folder and pathlib.Path(folder).is_dir(), "QUILLORA_PDF_DIR names no PDF queue folder")
    return pathlib.Path(folder)


def wait_pdf(folder, before, seconds=90):
    deadline = time.time() + seconds
    while time.time() < deadline:
        new = [p for p in folder.glob("*.pdf") if p.name not in before]
        if new:
            pdf = max(new, key=lambda p: p.stat().st_mtime)
            size = -1
            while size != pdf.stat().st_size:
                size = pdf.stat().st_size
                time.sleep(0.5)
            return pdf
        time.sleep(0.3)
    raise AssertionError("no PDF came out of the queue")


def sheets_of_job(folder, pdf):
    """The sheets the print server counted for the PDF's job: pages times copies."""
    job = re.search(r"job_(\d+)", pdf.name)
    log = folder.parent / "log" / "page_log"
    check(job and log.exists(), f"no page log for {pdf.name}")
    for _ in range(20):
        for line in log.read_text().splitlines():
            fields = line.split()
            if len(fields) > 6 and fields[2] == job.group(1) and fields[5] == "total":
                return int(fields[6])
        time.sleep(0.5)
    raise AssertionError(f"job {job.group(1)} is not in the page log")


def render(s, pdf, dpi, name):
    out = s.artifacts / name
    subprocess.run(["pdftoppm", "-r", str(dpi), "-png", "-singlefile", str(pdf), str(out)], check=True)
    subprocess.run(["pdftoppm", "-r", "60", "-png", "-singlefile", str(pdf), str(out) + "-60"], check=True)
    from PIL import Image
    return Image.open(str(out) + ".png").convert("RGB")


def near(c, want, tolerance=60):
    return all(abs(a - b) < tolerance for a, b in zip(c, want))


def longest_run(values):
    """The longest stretch of values of at least half (start, end exclusive), or None."""
    best, start = None, None
    for i, v in enumerate(list(values) + [0]):
        if v >= 128 and start is None:
            start = i
        elif v < 128 and start is not None:
            if best is None or i - start > best[1] - best[0]:
                best = (start, i)
            start = None
    return best


def check_photo(page, paper_rect, cell_rect, photo, where):
    """The photo's printed picture lies at paper_rect (render pixels, right and bottom
    exclusive) within 2 pixels, the right way up."""
    x0, y0, x1, y1 = paper_rect
    # Search a little around the expected rectangle, never into a neighbour's cell.
    sx0, sy0 = max(x0 - 3, cell_rect[0]), max(y0 - 3, cell_rect[1])
    sx1, sy1 = min(x1 + 3, cell_rect[2]), min(y1 + 3, cell_rect[3])
    # Anything darker than the paper in any channel (yellow is dark only in blue); the
    # picture's rows and columns are the longest runs at least half printed, so the edge
    # pixels of a neighbour that touches the cell do not count.
    from PIL import Image
    box = page.crop((sx0, sy0, sx1, sy1)).point(lambda v: 255 if v < 200 else 0)
    mask = Image.merge("RGB", box.split()).convert("L").point(lambda v: 255 if v else 0)
    columns = list(mask.resize((mask.width, 1), Image.BOX).getdata())
    rows = list(mask.resize((1, mask.height), Image.BOX).getdata())
    run_x, run_y = longest_run(columns), longest_run(rows)
    check(run_x and run_y, f"{where}: nothing printed at {paper_rect}")
    got = (sx0 + run_x[0], sy0 + run_y[0], sx0 + run_x[1], sy0 + run_y[1])
    check(all(abs(a - b) <= 2 for a, b in zip(got, paper_rect)), f"{where}: printed at {got}, expected {paper_rect}")
    qx, qy = (x1 - x0) // 4, (y1 - y0) // 4
    top_left, bottom_right = page.getpixel((x0 + qx, y0 + qy)), page.getpixel((x1 - qx, y1 - qy))
    if photo == PHOTO_A:
        check(near(top_left, YELLOW) and near(bottom_right, RED), f"{where}: photo A shows {top_left} {bottom_right}")
    else:
        check(near(top_left, BLUE) and near(bottom_right, GREEN), f"{where}: photo B shows {top_left} {bottom_right}")
    return got


def print_and_read(s, screen, name, g):
    folder = pdf_folder()
    before = {p.name for p in folder.glob("*.pdf")}
    t0 = time.time()
    screen.click(*PRINT, pause=0.2)
    pdf = wait_pdf(folder, before)
    print(f"    {name}: {pdf.name} after {time.time() - t0:.1f} s")
    check(g["rx"] == g["ry"], "a printer of unequal resolutions is not rendered pixel for pixel")
    return pdf, render(s, pdf, g["rx"], name)


def ini_with_margins(s):
    path = s.windows_file("QUILLORA.INI")
    if path.is_dir():
        path.rmdir()
    path.write_text(f"[USER]\r\nTOPMARGIN={TOP_MARGIN_64THS}\r\nLEFTMARGIN={LEFT_MARGIN_64THS}\r\n")


def test_the_road_of_a_photo(s):
    work = s.artifacts / "page-road"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    a, b = make_photos(work)
    ini_with_margins(s)
    g = printer_page(s)
    shift = (cdiv(LEFT_MARGIN_64THS * g["rx"], 64), cdiv(TOP_MARGIN_64THS * g["ry"], 64))
    paper = lambda r: (r[0] + g["ox"], r[1] + g["oy"], r[2] + g["ox"], r[3] + g["oy"])  # noqa: E731

    program = s.start(s.program_exe, [windows_path(a), windows_path(b)])
    check(s.wait_window(MAIN, 30), "the main window did not appear")
    time.sleep(3)
    screen = Screen(s)
    main = (screen.x, screen.y, 640, 480)
    rc, children = s.probe("children", MAIN)
    check("class=viewwnd" in children and "class=sampwnd" in children, f"children {children}")
    check(children.count("class=TovanelMDI") == 2, "two documents for the two photos")
    s.screenshot("page-landscape", crop=main)

    # Landscape photos, the second candidate of the strip, one copy, margin 100.
    screen.strip_slot(1)
    s.screenshot("page-landscape-candidate-1", crop=main)
    cells, pieces = packed_cells(g, 1)
    photos = [PHOTO_A, PHOTO_B] + [PHOTO_A] * (len(cells) - 2)
    pdf, page = print_and_read(s, screen, "page-landscape-print", g)
    check(sheets_of_job(pdf_folder(), pdf) == 1, "one copy")
    for i, (rect, photo) in enumerate(zip(placements(cells, photos, 100, shift), photos)):
        check_photo(page, paper(rect), paper(moved(cells[i], shift)), photo, f"landscape cell {i} ({pieces[i]})")
    check(abs(page.size[0] - g["pw"]) <= 1 and abs(page.size[1] - g["ph"]) <= 1, f"paper {page.size}")

    # Portrait and mixed photos on the way to the one-size grids.
    for kind in ("portrait", "mixed", "one-size"):
        screen.click(*TOGGLE)
        s.screenshot(f"page-{kind}", crop=main)

    # One-size grids: the fourth candidate, three copies, margin 90 (thumb 55 pixels right).
    screen.strip_slot(3)
    screen.click(*PLUS, pause=0.4)
    screen.click(*PLUS, pause=0.4)
    tx, ty = MARGIN_THUMB_CENTRE
    screen.drag(tx, ty, tx + 55, ty)
    margin = 100 + cdiv((489 - (489 + 55)) * 20, MARGIN_TRAVEL)
    check(margin == 90, "the thumb position gives 90 %")
    screen.move(*PAGE_VIEW[:2])  # off the slider: the readout is of the selected cell
    s.screenshot("page-one-size-90", crop=main)
    cells, (label_w, label_h) = grid_cells(g, 3)
    photos = [PHOTO_A, PHOTO_B] + [PHOTO_A] * (len(cells) - 2)
    pdf, page = print_and_read(s, screen, "page-one-size-print", g)
    check(sheets_of_job(pdf_folder(), pdf) == 3, "three copies in the job")
    for i, (rect, photo) in enumerate(zip(placements(cells, photos, margin, shift), photos)):
        got = check_photo(page, paper(rect), paper(moved(cells[i], shift)), photo, f"grid cell {i}")
        # The readout gives a cell's photo in tenths of an inch scaled by the margin, cut
        # short: the printed photo is at least that and less than a tenth more. (The box
        # shows the selected cell's: cell 1 with photo B, 2.1" x 3.3" on A4 at 300 dpi,
        # since the two-cell grid passed on the way clamped the selection to cell 1.)
        tenths = readout_tenths(g, photo, label_w, label_h, margin)
        inches = ((got[2] - got[0]) / g["rx"], (got[3] - got[1]) / g["ry"])
        check(all(t / 10 - 0.01 <= v < t / 10 + 0.1 + 0.01 for t, v in zip(tenths, inches)),
              f"grid cell {i}: {inches} inches for a readout of {tenths} tenths")

    # The kind after one-size is the label sheets of the first family.
    screen.click(*TOGGLE)
    s.screenshot("page-avery-labels", crop=main)

    s.probe("close", MAIN)
    check(wait_exit(program, 30) == 0, "exit code")


TESTS = [test_the_road_of_a_photo]
