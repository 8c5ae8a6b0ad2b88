#!/usr/bin/env bash
# Runs the save tests on a real, small file system that fills up: mounts a 256 KB tmpfs
# (needs root; skipped otherwise), names it in QUILLORA_FULL_FS_DIR for the core tests and
# unmounts it again.
#   scripts/full-fs-test.sh [path/to/quillora_tests [gtest options...]]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TESTS=${1:-${QUILLORA_BUILD:-$ROOT/build}/native/tests/quillora_tests}
shift || true
if [ "$(id -u)" != 0 ]; then
  echo "full-fs-test: not root, no file system to mount; skipped"
  exit 0
fi
dir=$(mktemp -d /tmp/quillora-fullfs.XXXXXX)
if ! mount -t tmpfs -o size=256k tmpfs "$dir" 2>/dev/null; then
  echo "full-fs-test: mounting a tmpfs is not allowed here; skipped"
  rmdir "$dir"
  exit 0
fi
trap 'umount "$dir"; rmdir "$dir"' EXIT
QUILLORA_FULL_FS_DIR="$dir" "$TESTS" --gtest_filter='SaveOnAFullDisk.*' "$@"
