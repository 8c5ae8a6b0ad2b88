"""quillora-convert.exe under Wine runs the same code paths as the native build: the same
facts and byte-identical output files."""
import pathlib
import subprocess

from guitest import check

CORPUS = pathlib.Path(__file__).resolve().parents[3] / ".." / "shared" / "corpus"


def windows_path(p):
    return "Z:" + str(p).replace("/", "\\")


def test_windows_converter_matches_native(s):
    native = s.build / "native/tools/convert/quillora-convert"
    windows = s.win32 / "tools/convert/quillora-convert.exe"
    check(native.exists() and windows.exists(), "converter not built")
    work = s.artifacts / "convert"
    work.mkdir(exist_ok=True)
    source = work / "gradient.bmp"
    subprocess.run(["convert", "-size", "97x61", "gradient:#3050c0-#f0d020", "-type", "TrueColor",
                    f"BMP3:{source}"], check=True)
    inputs = [source] + sorted((CORPUS / "bmp/g").glob("pal*.bmp"))[:3]
    for src in inputs:
        info_n = subprocess.run([native, "info", src], capture_output=True, text=True)
        info_w = subprocess.run(["wine", windows, "info", windows_path(src)], capture_output=True,
                                text=True, stdin=subprocess.DEVNULL)
        check(info_n.returncode == 0 and info_w.returncode == 0, f"info failed on {src.name}")
        check(info_n.stdout.strip() == info_w.stdout.replace("\r", "").strip(),
              f"info differs on {src.name}: {info_n.stdout!r} / {info_w.stdout!r}")
        for kind in ["gray", "256", "16", "bw"]:
            out_n, out_w = work / f"{src.stem}-{kind}-n.bmp", work / f"{src.stem}-{kind}-w.bmp"
            for p in (out_n, out_w):
                p.unlink(missing_ok=True)
            rn = subprocess.run([native, "convert", src, out_n, "--kind", kind], capture_output=True)
            rw = subprocess.run(["wine", windows, "convert", windows_path(src), windows_path(out_w),
                                 "--kind", kind], capture_output=True, stdin=subprocess.DEVNULL)
            check(rn.returncode == rw.returncode, f"{src.name} {kind}: exit {rn.returncode} / {rw.returncode}")
            if rn.returncode == 0:
                check(out_n.read_bytes() == out_w.read_bytes(), f"{src.name} {kind}: outputs differ")


TESTS = [test_windows_converter_matches_native]
