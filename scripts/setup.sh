#!/usr/bin/env bash
# Installs everything the project needs on a Debian 12 machine. Idempotent: a second run
# only checks what is there. Run as root, or as a user who may use sudo.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  # native build and tests
  build-essential cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev
  clang libclang-rt-14-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs
  # cross build
  mingw-w64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 nasm
  # running and driving the Windows program
  wine wine32 wine64 xvfb xauth xdotool xclip x11-utils fonts-liberation fonts-dejavu-core
  # reference tools for tests and asset checks
  imagemagick netpbm python3-pil libtiff-tools giflib-tools libvips-tools poppler-utils
  # printing to PDF
  cups cups-bsd printer-driver-cups-pdf libcups2:i386
  # installer
  nsis
  # fetching Debian source packages
  dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi

# deb-src entries, so that libjpeg-turbo's source package can be fetched.
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  cat <<'SRC' | $SUDO tee /etc/apt/sources.list.d/quillora-src.sources >/dev/null
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

if [ "${#missing[@]}" -gt 0 ]; then
  need_update=1
fi

if [ "$need_update" -eq 1 ]; then
  $SUDO apt-get update -qq
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The machine's CUPS is not needed by the tests (they run a private cupsd); leave it as it is.
echo "setup: packages ready"
