#!/usr/bin/env bash
# Cross-builds libjpeg-turbo from Debian's source package for i686-w64-mingw32, with the
# jpeg62 (release 6b) interface, as a static library with SIMD, into BUILD_DIR/deps/mingw-jpeg
# (include/ and lib/libjpeg.a).
#
#   scripts/deps/libjpeg-mingw.sh BUILD_DIR
#
# Needs what scripts/setup.sh installs (deb-src entries, dpkg-dev, nasm, mingw-w64, cmake).
# Works as root or as an ordinary user: fetching a source package needs no root. The result
# is cached: a stamp in the prefix names the source version and the build options, and a
# second run with the same source returns at once.
set -euo pipefail

if [ "$#" -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi

SCRIPT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
REPO_DIR="$(cd "$SCRIPT_DIR/../.." && pwd)"
TOOLCHAIN="$REPO_DIR/cmake/toolchain-mingw-i686.cmake"

mkdir -p "$1"
BUILD_DIR="$(cd "$1" && pwd)"
DEPS_DIR="$BUILD_DIR/deps"
PREFIX="$DEPS_DIR/mingw-jpeg"
CACHE="$DEPS_DIR/cache/libjpeg-turbo"
STAMP="$PREFIX/.built"
SOURCE_PACKAGE=libjpeg-turbo

# What the stamp records besides the source version; changing any of these rebuilds.
OPTIONS="host=i686-w64-mingw32-posix jpeg62 static simd"

log() { echo "libjpeg-mingw: $*"; }
die() { echo "libjpeg-mingw: $*" >&2; exit 1; }

for tool in apt-get dpkg-source cmake nasm i686-w64-mingw32-gcc-posix flock; do
  command -v "$tool" >/dev/null 2>&1 || die "'$tool' is missing; run scripts/setup.sh first"
done

mkdir -p "$DEPS_DIR" "$CACHE"
# One build at a time per build tree: a second caller waits and then finds the stamp.
exec 9>"$DEPS_DIR/.libjpeg-mingw.lock"
flock 9

# Fast path: the stamp exists, the library is there, and no source index has changed since
# the stamp was written (so the source version cannot have changed either).
stamp_is_current() {
  [ -f "$STAMP" ] && [ -f "$PREFIX/lib/libjpeg.a" ] && [ -f "$PREFIX/include/jpeglib.h" ] || return 1
  [ "$(sed -n 2p "$STAMP")" = "$OPTIONS" ] || return 1
  local newer
  newer="$(find /var/lib/apt/lists -maxdepth 1 -name '*Sources*' -newer "$STAMP" -print -quit 2>/dev/null || true)"
  [ -z "$newer" ]
}
if stamp_is_current; then
  log "up to date ($(sed -n 1p "$STAMP"))"
  exit 0
fi

APT_OPTS=(-qq)
if [ "$(id -u)" -eq 0 ]; then
  # apt's download sandbox user cannot write into a root-owned cache folder.
  APT_OPTS+=(-o APT::Sandbox::User=root)
fi

# The version apt would fetch, from the local source index (no network needed). It is asked
# in an empty folder: apt leaves out of the list the files already present.
QUERY_DIR="$(mktemp -d)"
trap 'rm -rf "$QUERY_DIR"' EXIT
DSC_NAME="$(cd "$QUERY_DIR" && apt-get "${APT_OPTS[@]}" source --print-uris "$SOURCE_PACKAGE" 2>/dev/null |
            awk '{ gsub("\047", "", $2); if ($2 ~ /\.dsc$/) { print $2; exit } }')" || true
[ -n "$DSC_NAME" ] || die "no source package '$SOURCE_PACKAGE' known to apt; run scripts/setup.sh (deb-src entries, apt-get update)"
VERSION="${DSC_NAME#${SOURCE_PACKAGE}_}"
VERSION="${VERSION%.dsc}"

if [ -f "$STAMP" ] && [ -f "$PREFIX/lib/libjpeg.a" ] && [ "$(sed -n 1p "$STAMP")" = "$SOURCE_PACKAGE $VERSION" ] &&
   [ "$(sed -n 2p "$STAMP")" = "$OPTIONS" ]; then
  touch "$STAMP"
  log "up to date ($SOURCE_PACKAGE $VERSION)"
  exit 0
fi

# Fetch the source package once per version; the download is kept in the cache folder.
if [ ! -f "$CACHE/$DSC_NAME" ]; then
  log "fetching $SOURCE_PACKAGE $VERSION"
  (cd "$CACHE" && apt-get "${APT_OPTS[@]}" source --download-only "$SOURCE_PACKAGE") ||
    die "apt-get source $SOURCE_PACKAGE failed"
  [ -f "$CACHE/$DSC_NAME" ] || die "apt-get source did not leave $DSC_NAME"
fi

SRC="$CACHE/src-$VERSION"
if [ ! -f "$SRC/.extracted" ]; then
  rm -rf "$SRC"
  # apt has checked the files against the signed index; Debian's patches are applied here.
  dpkg-source --no-check -x "$CACHE/$DSC_NAME" "$SRC" >/dev/null || die "dpkg-source -x failed"
  touch "$SRC/.extracted"
fi

OBJ="$CACHE/build-$VERSION"
rm -rf "$OBJ"
GENERATOR=()
if command -v ninja >/dev/null 2>&1; then GENERATOR=(-G Ninja); fi

log "building $SOURCE_PACKAGE $VERSION for i686-w64-mingw32"
cmake -S "$SRC" -B "$OBJ" "${GENERATOR[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DCMAKE_ASM_NASM_COMPILER="$(command -v nasm)" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF \
  -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
  -DWITH_SIMD=ON -DREQUIRE_SIMD=OFF \
  >"$OBJ.configure.log" 2>&1 || { tail -30 "$OBJ.configure.log" >&2; die "configure failed (log: $OBJ.configure.log)"; }

# SIMD is used when nasm assembles the i386 code; otherwise the C code serves alone.
SIMD="off"
if grep -q 'SIMD extensions: i386 (WITH_SIMD = 1)' "$OBJ.configure.log"; then SIMD="on"; fi

cmake --build "$OBJ" --target jpeg-static -j "$(nproc 2>/dev/null || echo 2)" \
  >"$OBJ.build.log" 2>&1 || { tail -30 "$OBJ.build.log" >&2; die "build failed (log: $OBJ.build.log)"; }

# Lay out the prefix next to the final one and swap it in, so that an interrupted run never
# leaves a prefix that looks complete.
STAGE="$PREFIX.new"
rm -rf "$STAGE"
mkdir -p "$STAGE/include" "$STAGE/lib"
cp "$OBJ/libjpeg.a" "$STAGE/lib/libjpeg.a"
cp "$OBJ/jconfig.h" "$SRC/jpeglib.h" "$SRC/jmorecfg.h" "$SRC/jerror.h" "$STAGE/include/"
grep -q '#define JPEG_LIB_VERSION  *62' "$STAGE/include/jconfig.h" ||
  die "the built library does not have the jpeg62 interface"
printf '%s\n%s\nsimd=%s\n' "$SOURCE_PACKAGE $VERSION" "$OPTIONS" "$SIMD" >"$STAGE/.built"
rm -rf "$PREFIX"
mv "$STAGE" "$PREFIX"
rm -rf "$OBJ"

log "installed $SOURCE_PACKAGE $VERSION (SIMD $SIMD) into $PREFIX"
