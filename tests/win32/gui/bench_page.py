#!/usr/bin/env python3
"""Timings of the page under Wine, for reading (nothing is asserted):
- the Print click to the spooled job (and to the finished PDF) for a page of four
  12-megapixel JPEGs, beside the same for one of them alone;
- a repaint of the page view with 100 cells.
Run by scripts/bench-page.sh, which provides the X server, the print server and Wine."""
import argparse
import pathlib
import shutil
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from guitest import Session, restart_wineserver  # noqa: E402
from test_page import MAIN, PRINT, TOGGLE, Screen, pdf_folder, wait_pdf, windows_path  # noqa: E402

PHOTO = (4000, 3000)  # 12 megapixels
BENCH_LABELS = ("[LABELPREFIX]\r\nBENCH=Hundred Cells\r\n"
                "[BENCH{key}]\r\n10 x 10=0,0,480,600,480,600,10,10\r\n")


def make_photos(folder, count):
    from PIL import Image
    paths = []
    for i in range(count):
        # A smooth picture with some detail, so that the JPEG is of a usual size.
        gradient = Image.linear_gradient("L").resize(PHOTO)
        noise = Image.effect_noise(PHOTO, 40 + 10 * i)
        picture = Image.merge("RGB", (gradient, noise, gradient.rotate(90, expand=False)))
        path = folder / f"photo{i}.jpg"
        picture.save(path, quality=90)
        paths.append(path)
    return paths


def program_copy(s, folder, paper_key):
    """The program directory with a label file whose first family has 100 cells."""
    target = folder / "Quillora"
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(s.build / "dist/Quillora", target)
    (target / "lblspec.ini").write_text(BENCH_LABELS.format(key=paper_key))
    return target / "quillora.exe"


def spooled_jobs(folder):
    spool = folder.parent / "spool"
    return {p.name for p in spool.glob("d*")} if spool.exists() else set()


def time_print(s, screen):
    folder = pdf_folder()
    before_pdfs = {p.name for p in folder.glob("*.pdf")}
    before_jobs = spooled_jobs(folder)
    t0 = time.time()
    screen.click(*PRINT, pause=0)
    spooled = None
    while time.time() - t0 < 300:
        if spooled is None and spooled_jobs(folder) - before_jobs:
            spooled = time.time() - t0
        if any(p.name not in before_pdfs for p in folder.glob("*.pdf")):
            break
        time.sleep(0.05)
    wait_pdf(folder, before_pdfs)
    return spooled, time.time() - t0


def run(s, exe, photos, toggles, slot, repaint=False):
    program = s.start(exe, [windows_path(p) for p in photos])
    if not s.wait_window(MAIN, 60):
        raise SystemExit("the main window did not appear")
    time.sleep(2 + 2 * len(photos))  # the JPEGs are read after the window shows
    screen = Screen(s)
    for _ in range(toggles):
        screen.click(*TOGGLE)
    screen.strip_slot(slot)
    result = {}
    if repaint:
        rc, out = s.probe("repaint", MAIN, "viewwnd", 20, timeout=300)
        result["repaint"] = float(out) if rc == 0 else None
    else:
        result["print"] = time_print(s, screen)
    s.probe("close", MAIN)
    program.wait(timeout=60)
    restart_wineserver()
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    work = pathlib.Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    s = Session(args.build, work, work, "bench")
    photos = make_photos(work, 4)
    rc, out = s.probe("printer")
    w, h, rx, ry, ox, oy, pw, ph = map(int, out.split())
    paper_key = f"{(pw * 600 // rx + 10) // 20 * 20}_{(ph * 600 // ry + 10) // 20 * 20}"
    exe = program_copy(s, work, paper_key)

    four, one, paints = [], [], []
    for _ in range(args.runs):
        # One-size grids: candidate 2 is 2 by 2 (four photos), candidate 0 the whole page.
        four.append(run(s, exe, photos, 3, 2)["print"])
        one.append(run(s, exe, photos[:1], 3, 0)["print"])
        # Label sheets: the bench family's 10 by 10 sheet, four photos over 100 cells.
        paints.append(run(s, exe, photos, 4, 0, repaint=True)["repaint"])

    def median(values):
        values = [v for v in values if v is not None]
        return f"{statistics.median(values):8.2f}" if values else "  failed"

    print(f"bench: the page under Wine, {PHOTO[0]}x{PHOTO[1]} JPEGs, median of {args.runs} runs")
    print(f"  {'print click to spooled job, four photos (s)':52} {median([f[0] for f in four])}")
    print(f"  {'print click to spooled job, one photo (s)':52} {median([o[0] for o in one])}")
    print(f"  {'print click to finished PDF, four photos (s)':52} {median([f[1] for f in four])}")
    print(f"  {'print click to finished PDF, one photo (s)':52} {median([o[1] for o in one])}")
    print(f"  {'repaint of the page view, 100 cells (ms)':52} {median(paints)}")


if __name__ == "__main__":
    main()
