#!/usr/bin/env bash
# Builds the installer from the program directory.
#   installer/make-installer.sh DIST OUT.exe ICON
# The album files and lists, and the uninstaller's file list, are generated from what the
# program directory holds, so the installer always matches the build.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
DIST=$(cd "$1" && pwd)
OUT=$2
ICON=$3
GEN=$(mktemp -d)
trap 'rm -rf "$GEN"' EXIT

# Shipped albums: for each album folder, its .abm files; their display names come from
# the folder's albums.lst ("file=Display name" lines, in list order). The sample photos
# the photo albums show go the same way into the photos folder.
: > "$GEN/albums-files.nsh"
: > "$GEN/albums-ini.nsh"
for section in ALBUMS CRPALBUM EDALBUM FRMALBUM photos; do
  dir="$DIST/$section"
  [ -d "$dir" ] || continue
  echo "SetOutPath \"\$INSTDIR\\$section\"" >> "$GEN/albums-files.nsh"
  find "$dir" -maxdepth 1 -type f ! -name albums.lst -printf '%f\n' | sort | while read -r f; do
    echo "File \"$dir/$f\"" >> "$GEN/albums-files.nsh"
  done
  if [ -f "$dir/albums.lst" ]; then
    while IFS='=' read -r file name; do
      [ -n "$file" ] || continue
      echo "WriteINIStr \"\${SETTINGS}\" \"$section\" \"$file\" \"$name\"" >> "$GEN/albums-ini.nsh"
    done < "$dir/albums.lst"
  fi
done

# The uninstaller removes exactly the program's own files and folders.
: > "$GEN/uninstall-files.nsh"
(cd "$DIST" && find . -type f ! -path './ALBUMS/*' ! -path './CRPALBUM/*' ! -path './EDALBUM/*' \
   ! -path './FRMALBUM/*' ! -path './photos/*' | sed 's|^\./||' | sort) |
  while read -r f; do
    echo "Delete \"\$INSTDIR\\${f//\//\\}\"" >> "$GEN/uninstall-files.nsh"
  done
(cd "$DIST" && find . -mindepth 1 -type d ! -path './ALBUMS*' ! -path './CRPALBUM*' ! -path './EDALBUM*' \
   ! -path './FRMALBUM*' ! -path './photos*' | sed 's|^\./||' | sort -r) |
  while read -r d; do
    echo "RMDir \"\$INSTDIR\\${d//\//\\}\"" >> "$GEN/uninstall-files.nsh"
  done

makensis -V2 -DDIST="$DIST" -DGEN="$GEN" -DOUTFILE="$OUT" -DICON="$ICON" "$HERE/quillora.nsi"
