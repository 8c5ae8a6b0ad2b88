#!/usr/bin/env bash
# Runs every test: set-up, build, the native tests and fuzz runs, then the Windows-side
# tests under Wine in a private X server, with a private CUPS for printing.
# Ends with the line "N passed, N failed"; exits non-zero on any failure.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
export QUILLORA_BUILD=${QUILLORA_BUILD:-$ROOT/build}
BUILD=$QUILLORA_BUILD
RESULTS="$BUILD/test-results"
ARTIFACTS="$BUILD/test-artifacts"

"$ROOT/scripts/setup.sh" || { echo "0 passed, 1 failed"; exit 1; }
"$ROOT/scripts/build.sh" || { echo "0 passed, 1 failed"; exit 1; }

rm -rf "$RESULTS" "$ARTIFACTS"
mkdir -p "$RESULTS" "$ARTIFACTS"
PY=/usr/bin/python3

# Native core tests.
echo "test: native core"
"$BUILD/native/tests/quillora_tests" --gtest_output="xml:$RESULTS/native.xml" >"$RESULTS/native.log" 2>&1
tail -3 "$RESULTS/native.log"

# The save tests again on a small file system that fills up, where mounting is allowed.
echo "test: saving on a full disk"
"$ROOT/scripts/full-fs-test.sh" "$BUILD/native/tests/quillora_tests" \
  --gtest_output="xml:$RESULTS/full-disk.xml" >"$RESULTS/full-disk.log" 2>&1
tail -1 "$RESULTS/full-disk.log"

# The generated pictures, sounds and label sheets, read back by independent readers.
echo "test: generated assets"
if "$ROOT/tools/assets/check-resources.sh" "$BUILD/native/tools/assets/quillora-assets" >"$RESULTS/assets.log" 2>&1; then
  echo '{"name": "assets.check-resources", "ok": true}' > "$RESULTS/assets.jsonl"
else
  echo '{"name": "assets.check-resources", "ok": false, "detail": "see assets.log"}' > "$RESULTS/assets.jsonl"
  tail -5 "$RESULTS/assets.log"
fi

# Fuzz targets, when the fuzz scaffolding is present.
if [ -x "$ROOT/scripts/fuzz.sh" ]; then
  echo "test: fuzzing"
  "$ROOT/scripts/fuzz.sh" "${QUILLORA_FUZZ_SECONDS:-20}" --results "$RESULTS" || true
fi

# The Windows side: private X server, private CUPS, the test Wine prefix.
XLOCK_DIR=/tmp
for n in $(seq 91 140); do
  [ -e "$XLOCK_DIR/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { DISPLAY_NUM=$n; break; }
done
Xvfb ":$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUM"

CUPS_BASE=$(mktemp -d /tmp/quillora-cups.XXXXXX)
# cups-pdf reads its output folder from /etc/cups/cups-pdf-QUEUE.conf: a queue name of this
# run's own keeps two runs on one machine from sending each other's pages astray.
export QUILLORA_PDF_QUEUE=${QUILLORA_PDF_QUEUE:-QuilloraPDF$$}
"$ROOT/scripts/cups-private.sh" start "$CUPS_BASE" "$QUILLORA_PDF_QUEUE" >/dev/null
export CUPS_SERVER="$CUPS_BASE/run/cups.sock"
export QUILLORA_PDF_DIR="$CUPS_BASE/pdf"

cleanup() {
  export QUILLORA_WINE_KIND=test
  . "$ROOT/scripts/wine-env.sh"
  wineserver -k 2>/dev/null || true
  "$ROOT/scripts/cups-private.sh" stop "$CUPS_BASE" "$QUILLORA_PDF_QUEUE" || true
  kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$CUPS_BASE"
}
trap cleanup EXIT

export QUILLORA_WINE_KIND=test
. "$ROOT/scripts/wine-env.sh"
quillora_wine_prefix


echo "test: core and shell under Wine"
wine "$BUILD/win32/tests/quillora_tests.exe" --gtest_output="xml:$(winepath -w "$RESULTS/wine-core.xml")" \
  >"$RESULTS/wine-core.log" 2>&1
tail -3 "$RESULTS/wine-core.log"
wine "$BUILD/win32/tests/win32/quillora_win32_tests.exe" --gtest_output="xml:$(winepath -w "$RESULTS/wine-shell.xml")" \
  >"$RESULTS/wine-shell.log" 2>&1
tail -3 "$RESULTS/wine-shell.log"

echo "test: the program under Wine"
$PY "$ROOT/tests/win32/gui/run_gui_tests.py" --build "$BUILD" --results "$RESULTS" --artifacts "$ARTIFACTS"

$PY "$ROOT/scripts/summarize-results.py" "$RESULTS"
