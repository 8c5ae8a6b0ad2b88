#!/usr/bin/env bash
# Sets up what is missing, builds, lays out the program directory and starts the
# program under Wine on the current X display, with the given photos.
#   scripts/run.sh [photo ...]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
export QUILLORA_BUILD=${QUILLORA_BUILD:-$ROOT/build}
BUILD=$QUILLORA_BUILD

if [ -z "${DISPLAY:-}" ]; then
  echo "run: no X display (DISPLAY is not set); start it from a desktop session" >&2
  exit 2
fi

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"

export QUILLORA_WINE_KIND=user
. "$ROOT/scripts/wine-env.sh"
quillora_wine_prefix

# Install as a Windows user would have it: silently, over any earlier installation
# (which keeps the user's albums, photos and settings).
wine "$BUILD/dist/QuilloraSetup.exe" /S </dev/null >/dev/null 2>&1
program_dir="$WINEPREFIX/drive_c/Program Files/Quillora 2.0"

# The photos as Windows paths (Wine maps the Unix file system to drive Z:).
args=()
for photo in "$@"; do
  args+=("$(winepath -w "$(realpath "$photo")" 2>/dev/null)")
done

cd "$program_dir"
exec wine "C:\\Program Files\\Quillora 2.0\\quillora.exe" "${args[@]}"
