#!/usr/bin/env bash
# Lays out the program directory as a Windows user receives it: the executable, its
# helper programs and libraries, and the data files.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
DIST="$BUILD/dist/Quillora"
rm -rf "$DIST"
mkdir -p "$DIST"
cp "$BUILD/win32/src/quillora.exe" "$DIST/"
for exe in "$BUILD"/win32/tools/*/quillora-*.exe; do
  [ -e "$exe" ] && cp "$exe" "$DIST/"
done
# Data files made by the asset tool at build time.
if [ -d "$BUILD/win32/data" ]; then
  cp -r "$BUILD/win32/data/." "$DIST/"
fi
echo "build: program directory $DIST"
