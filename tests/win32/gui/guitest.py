"""Driving the Windows program under Wine from the test scripts: starting programs,
finding and closing windows through winprobe, screenshots of the private X server, and
recording results as JSON lines for the run's summary."""
import json
import os
import pathlib
import subprocess
import time
import traceback


class Session:
    def __init__(self, build, results, artifacts, suite):
        self.build = pathlib.Path(build)
        self.results = pathlib.Path(results)
        self.artifacts = pathlib.Path(artifacts)
        self.artifacts.mkdir(parents=True, exist_ok=True)
        self.out = open(self.results / f"{suite}.jsonl", "a")
        self.prefix = pathlib.Path(os.environ["WINEPREFIX"])
        self.win32 = self.build / "win32"
        self.probe_exe = self.win32 / "tests/win32/winprobe.exe"
        self.harness_exe = self.win32 / "tests/win32/quillora-harness.exe"
        self.program_exe = self.build / "dist/Quillora/quillora.exe"
        self.passed = self.failed = 0

    # Programs -----------------------------------------------------------------
    def start(self, exe, args=(), env=None, cwd=None):
        e = dict(os.environ)
        if env:
            e.update(env)
        return subprocess.Popen(["wine", str(exe), *args], env=e, cwd=cwd,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def probe(self, *args, timeout=30):
        p = subprocess.run(["wine", str(self.probe_exe), *map(str, args)], capture_output=True,
                           text=True, timeout=timeout, stdin=subprocess.DEVNULL)
        return p.returncode, p.stdout.replace("\r", "").strip()

    def describe(self, cls=None, title=None):
        rc, out = self.probe("find", cls) if cls else self.probe("findtitle", title)
        if rc != 0:
            return None
        return dict(kv.split("=", 1) for kv in out.split("|"))

    def wait_window(self, cls, seconds=30):
        return self.probe("wait", cls, seconds, timeout=seconds + 30)[0] == 0

    def wait_title(self, title, seconds=30):
        rc, out = self.probe("waittitle", title, seconds, timeout=seconds + 30)
        return dict(kv.split("=", 1) for kv in out.split("|")) if rc == 0 else None

    def wait_gone(self, cls, seconds=30):
        return self.probe("gone", cls, seconds, timeout=seconds + 30)[0] == 0

    # Files of the prefix ------------------------------------------------------
    def windows_file(self, name):
        """A file of the Windows directory, found case-insensitively."""
        windir = self.prefix / "drive_c/windows"
        for p in windir.iterdir():
            if p.name.lower() == name.lower():
                return p
        return windir / name

    # Screenshots --------------------------------------------------------------
    def screenshot(self, name, crop=None):
        path = self.artifacts / f"{name}.png"
        subprocess.run(["import", "-display", os.environ["DISPLAY"], "-window", "root", str(path)],
                       check=True, capture_output=True)
        if crop:
            x, y, w, h = crop
            subprocess.run(["convert", str(path), "-crop", f"{w}x{h}+{x}+{y}", "+repage", str(path)],
                           check=True, capture_output=True)
        return path

    # Results ------------------------------------------------------------------
    def run(self, name, fn):
        """Runs a test; a test that fails is run once more from a fresh Wine server, since
        a real X server and Wine's timing can upset a single run. A pass on the second run
        still reports the first failure."""
        t0 = time.time()
        ok, detail = self._attempt(fn)
        if not ok:
            first = detail
            ok, detail = self._attempt(fn)
            if ok:
                detail = f"passed on a second run; the first failed: {first}"
        self.out.write(json.dumps({"name": name, "ok": ok, "detail": detail}) + "\n")
        self.out.flush()
        print(f"  {'ok  ' if ok else 'FAIL'} {name} ({time.time() - t0:.1f} s){'  ' + detail if detail else ''}")
        if ok:
            self.passed += 1
        else:
            self.failed += 1

    def _attempt(self, fn):
        try:
            fn(self)
            return True, ""
        except Exception as e:  # a failing check or a broken test both count as failed
            traceback.print_exc()
            return False, f"{type(e).__name__}: {e}"
        finally:
            restart_wineserver()


def restart_wineserver():
    """Ends every Wine process of the prefix and starts a fresh persistent server with
    Wine's services, all detached from our pipes (a server started by a captured call
    would keep the capture open)."""
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-k"], **quiet)
    subprocess.run(["wineserver", "-w"], **quiet)
    subprocess.run(["wineserver", "-p"], **quiet)
    subprocess.run(["wine", "cmd", "/c", "exit"], **quiet)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def wait_exit(process, seconds):
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        raise AssertionError(f"process did not end within {seconds} s")
