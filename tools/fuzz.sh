#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang in build-fuzz and runs each of them.
#
#   tools/fuzz.sh [SECONDS] [JOBS] [TARGET...]
#
# SECONDS per target (default 60) on JOBS cores (default 4); TARGET names such as catalog or
# fuzz_catalog, all of them without. Each target fuzzes a copy of its seeds in
# build-fuzz/corpus/TARGET, which keeps what it finds for the next run, so the seeds in
# tests/fuzz/corpus stay small. Crashes, hangs and memory blow-ups are saved in tests/fuzz/crashes
# as TARGET-crash-..., TARGET-timeout-..., TARGET-oom-...; run the target on such a file to see it
# again (build-fuzz/tests/fuzz/fuzz_TARGET FILE). Exits 1 when any target found one.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${2:-4}
shift $(($# < 2 ? $# : 2))
build=$root/build-fuzz
crashes=$root/tests/fuzz/crashes
all_targets=(catalog export defaults code_notation masks escp command_line program fat_image arc
  descript_ion ncdu templates)
targets=()
for target in "${@:-${all_targets[@]}}"; do targets+=("${target#fuzz_}"); done

command -v clang++ >/dev/null || {
  echo "fuzz.sh: clang++ is not installed (Debian packages clang and libclang-rt-14-dev)" >&2
  exit 1
}
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCATPRINT_FUZZ=ON -DCATPRINT_TESTS=OFF -DCATPRINT_BENCH=OFF >/dev/null
cmake --build "$build" -j "$((jobs < 6 ? jobs : 6))" --target "${targets[@]/#/fuzz_}"

# The targets put their input files in a directory of this run, on a memory file system.
shm=/dev/shm
[ -d "$shm" ] || shm=${TMPDIR:-/tmp}
CATPRINT_FUZZ_DIR=$(mktemp -d "$shm/catprint-fuzz-run.XXXXXX")
export CATPRINT_FUZZ_DIR
trap 'rm -rf "$CATPRINT_FUZZ_DIR"' EXIT

mkdir -p "$crashes"
found=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  log=$build/fuzz-$target.log
  mkdir -p "$corpus"
  cp -n "$root/tests/fuzz/corpus/$target"/* "$corpus/" 2>/dev/null || true
  stamp=$build/fuzz-$target.start
  touch "$stamp"
  echo "== fuzz_$target: $seconds s on $jobs cores (log: $log)"
  # A scan's memory stays within a small multiple of the catalogue it writes: the FAT reader's
  # images, of at most a few megabytes, get far less room than the others.
  rss=2560
  [ "$target" = fat_image ] && rss=512
  # Every job runs to the end of the time, whatever the others found.
  (cd "$build" && "$build/tests/fuzz/fuzz_$target" -fork="$jobs" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb="$rss" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="$crashes/$target-" -print_final_stats=1 "$corpus" >"$log" 2>&1) || true
  grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || tail -n 3 "$log"
  new=$(find "$crashes" -maxdepth 1 -name "$target-*" -newer "$stamp" | sort)
  if [ -n "$new" ]; then
    echo "   found in tests/fuzz/crashes:"
    while IFS= read -r crash; do echo "     $crash"; done <<<"$new"
    found=1
  fi
done
exit "$found"
