#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each one for SECONDS (default 20) over its generated seeds, its dictionary and
# the shared sample files (../shared/corpus/<format>) when they are there.
#
#   scripts/fuzz.sh                 every target, 20 s each
#   scripts/fuzz.sh 20 --results DIR  the same, one JSON line per target in DIR/fuzz.jsonl
#   scripts/fuzz.sh 3600 bmp        a long run of one target, by hand
#   FUZZ_JOBS=8 scripts/fuzz.sh 3600  the same with 8 fuzzing processes per target
#
# What a run finds new is kept in build/fuzz/corpus/<format> and used by the next run;
# crashing inputs land in build/fuzz/artifacts/<format>/. Exit 1 when a target failed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=20
results=""
formats=()
while [ $# -gt 0 ]; do
  case "$1" in
    --results) results=$2; shift 2 ;;
    [0-9]*) seconds=$1; shift ;;
    *) formats+=("$1"); shift ;;
  esac
done
build=${FUZZ_BUILD_DIR:-${QUILLORA_BUILD:-$root/build}/fuzz}
jobs=${FUZZ_JOBS:-1}
mkdir -p "$build"
build=$(cd "$build" && pwd)

# One JSON line per target for the test summary.
report() {
  [ -n "$results" ] || return 0
  mkdir -p "$results"
  printf '{"name": "fuzz_%s", "ok": %s, "detail": "%s"}\n' "$1" "$2" "$3" >>"$results/fuzz.jsonl"
}

if ! CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLORA_FUZZ=ON -DQUILLORA_TESTS=OFF >"$build.configure.log" 2>&1 ||
   ! ninja -C "$build" fuzz_targets >"$build.build.log" 2>&1; then
  echo "fuzz: building the targets failed; see $build.configure.log and $build.build.log" >&2
  report build false "building the fuzz targets failed"
  exit 1
fi

if [ ${#formats[@]} -eq 0 ]; then
  for exe in "$build"/tests/fuzz/fuzz_*; do
    [ -x "$exe" ] && formats+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
fi

failed=()
for format in "${formats[@]}"; do
  exe="$build/tests/fuzz/fuzz_$format"
  if [ ! -x "$exe" ]; then
    echo "fuzz: no target fuzz_$format" >&2
    report "$format" false "no such target"
    failed+=("$format")
    continue
  fi
  corpus="$build/corpus/$format"
  seeds="$build/seeds/$format"
  artifacts="$build/artifacts/$format"
  mkdir -p "$corpus" "$artifacts"
  rm -rf "$seeds"
  python3 "$root/tests/fuzz/make_seeds.py" "$format" "$seeds" ||
    echo "fuzz: no generated seeds for $format" >&2
  mkdir -p "$seeds"
  inputs=("$corpus" "$seeds")
  shared="$root/../shared/corpus/$format"
  [ -d "$shared" ] && inputs+=("$shared")
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$artifacts/")
  [ -f "$root/tests/fuzz/$format.dict" ] && options+=(-dict="$root/tests/fuzz/$format.dict")
  if [ "$jobs" -gt 1 ]; then
    options+=(-jobs="$jobs" -workers="$jobs")
  fi
  log="$build/fuzz-$format.log"
  echo "fuzz: $format for ${seconds}s (log $log)"
  if (cd "$build" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$exe" "${options[@]}" "${inputs[@]}") >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | awk '{ s += $1 } END { print s }')
    echo "fuzz: $format clean, ${runs:-?} runs"
    report "$format" true "${runs:-?} runs in ${seconds}s"
  else
    echo "fuzz: $format FAILED; see $log and $artifacts" >&2
    grep -E 'ERROR|SUMMARY|fuzz check failed|Test unit written' "$log" | head -5 >&2 || true
    what=$(grep -m1 -E 'ERROR|fuzz check failed' "$log" | tr -d '"\\' | cut -c1-200)
    report "$format" false "${what:-failed}; see $log"
    failed+=("$format")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all targets clean"
