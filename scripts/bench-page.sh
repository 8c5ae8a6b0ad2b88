#!/usr/bin/env bash
# Times the page under Wine: the Print click to the spooled job for a page of four
# 12-megapixel JPEGs beside one of them, and a repaint of the page view with 100 cells.
# Needs the built program (scripts/build.sh); runs its own X server and print server.
# Nothing is asserted: the figures are for reading.
#
#   scripts/bench-page.sh [RUNS]     RUNS runs of each (3)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
export QUILLORA_BUILD=${QUILLORA_BUILD:-$ROOT/build}
BUILD=$QUILLORA_BUILD
runs=${1:-3}
WORK="$BUILD/bench-page"
mkdir -p "$WORK"

for n in $(seq 141 190); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { DISPLAY_NUM=$n; break; }
done
Xvfb ":$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUM"
sleep 1

CUPS_BASE=$(mktemp -d /tmp/quillora-bench-cups.XXXXXX)
"$ROOT/scripts/cups-private.sh" start "$CUPS_BASE" QuilloraBench >/dev/null
export CUPS_SERVER="$CUPS_BASE/run/cups.sock"
export QUILLORA_PDF_DIR="$CUPS_BASE/pdf"

export QUILLORA_WINE_KIND=test
. "$ROOT/scripts/wine-env.sh"
cleanup() {
  wineserver -k 2>/dev/null || true
  "$ROOT/scripts/cups-private.sh" stop "$CUPS_BASE" QuilloraBench || true
  kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$CUPS_BASE"
}
trap cleanup EXIT
quillora_wine_prefix

/usr/bin/python3 "$ROOT/tests/win32/gui/bench_page.py" --build "$BUILD" --work "$WORK" --runs "$runs"
