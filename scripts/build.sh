#!/usr/bin/env bash
# Builds everything: the native core, tools and tests, then the Windows program and its
# Windows-side tests, then lays out the program directory.
#   scripts/build.sh            (build type Release for the program, Debug checks in tests)
# Output: build/native, build/win32, build/dist/Quillora (the program directory).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${QUILLORA_BUILD:-$ROOT/build}
JOBS=${JOBS:-$(nproc)}
mkdir -p "$BUILD"

echo "build: native"
cmake -S "$ROOT" -B "$BUILD/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$BUILD/native" -j "$JOBS"

JPEG_PREFIX=""
if [ -x "$ROOT/scripts/deps/libjpeg-mingw.sh" ]; then
  "$ROOT/scripts/deps/libjpeg-mingw.sh" "$BUILD"
  JPEG_PREFIX="$BUILD/deps/mingw-jpeg"
fi

echo "build: windows"
cmake -S "$ROOT" -B "$BUILD/win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-i686.cmake" \
  -DQUILLORA_HOST_TOOLS="$BUILD/native/tools/assets" \
  -DQUILLORA_JPEG_PREFIX="$JPEG_PREFIX" >/dev/null
ninja -C "$BUILD/win32" -j "$JOBS"

"$ROOT/scripts/layout-dist.sh" "$BUILD"

echo "build: installer"
"$ROOT/installer/make-installer.sh" "$BUILD/dist/Quillora" "$BUILD/dist/QuilloraSetup.exe" \
  "$BUILD/win32/generated/quillora.ico"
