#!/usr/bin/env bash
# catprint-scan against `find DIR -printf '%s %T@ %p\n'` on the same tree, in one run: builds a
# tree of 100,000 files (short and long names, in 111 folders) in a temporary folder, times both
# (best of several runs each, whole processes, warm cache) and prints the ratio.
#
#   bench/scan_bench.sh [BUILD_DIR] [RUNS] [TMPDIR]
#
# BUILD_DIR (default build-bench) is configured as a Release build if it holds no catprint-scan
# yet. The tree goes under TMPDIR (default: the system's), so it can be put on the disk to measure.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-bench"}
runs=${2:-7}
tmp=${3:-${TMPDIR:-/tmp}}

# shellcheck source=bench/bench_lib.sh
source "$root/bench/bench_lib.sh"
build_if_missing catprint-scan

work=$(mktemp -d "$tmp/catprint-scan-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/DISK"
# 10 folders of 10 folders of 1000 files: half 8.3 names, half long names that get ~N.
for top in $(seq -w 1 10); do
  for sub in $(seq -w 1 10); do
    dir="$tree/Top folder $top/SUB$sub"
    mkdir -p "$dir"
    (cd "$dir" && seq -f 'F%05g.TXT' 1 500 | xargs touch &&
      seq -f 'Document number %05g.html' 1 500 | xargs -d '\n' touch)
  done
done
files=$(find "$tree" -type f | wc -l)
folders=$(find "$tree" -type d | wc -l)

find_ms=$(warm_best_ms find "$tree" -printf '%s %T@ %p\n')
scan_ms=$(warm_best_ms "$build/catprint-scan" "$work/OUT.CAT" "$tree")
bytes=$(stat -c %s "$work/OUT.CAT")
fs=$(stat -f -c %T "$work")

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
awk -v find="$find_ms" -v scan="$scan_ms" -v files="$files" -v folders="$folders" \
    -v bytes="$bytes" -v fs="$fs" -v runs="$runs" -v cpu="$cpu" -v cores="$(nproc)" 'BEGIN {
  printf "tree          %d files in %d folders (%s)\n", files, folders, fs
  printf "machine       %s, %d cores\n", cpu, cores
  printf "find -printf  %8.1f ms  (best of %d)\n", find, runs
  printf "catprint-scan %8.1f ms  (best of %d, whole process; catalogue %.1f MB, synced)\n", scan, runs, bytes / 1e6
  printf "ratio         %8.2f x find   (target <= 1)\n", scan / find
}'
