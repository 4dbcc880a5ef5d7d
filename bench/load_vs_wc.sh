#!/usr/bin/env bash
# Loading a catalogue against `wc -l` on the same file, in one run: generates the catalogue,
# times `wc -l` and a headless load (best of several runs each, whole processes, warm page cache),
# measures the load's peak memory and prints the ratios. The headless load leaves the terminal
# out; bench/end_to_end_bench measures the real program.
#
#   bench/load_vs_wc.sh [BUILD_DIR] [ENTRIES] [RUNS]
#
# BUILD_DIR (default build-bench) is configured as a Release build if it holds no benchmark yet.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-bench"}
entries=${2:-1000000}
runs=${3:-7}

# shellcheck source=bench/bench_lib.sh
source "$root/bench/bench_lib.sh"
build_if_missing bench/load_catalog_bench tools/make_catalog

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
catalog="$work/BENCH.CAT"
"$build/tools/make_catalog" --entries "$entries" "$catalog" 2>/dev/null
bytes=$(stat -c %s "$catalog")
cat "$catalog" >/dev/null  # into the page cache

wc_ms=$(best_ms wc -l "$catalog")
load_ms=$(best_ms "$build/bench/load_catalog_bench" --load-once "$catalog")
inner=$(for ((i = 0; i < runs; i++)); do "$build/bench/load_catalog_bench" --load-once "$catalog"; done)
loaded=$(awk '/^entries/ { print $2; exit }' <<<"$inner")
inner_ms=$(awk '/^load_ms/ && (best == "" || $2 < best) { best = $2 } END { print best }' <<<"$inner")
rss_kb=$(/usr/bin/time -f '%M' "$build/bench/load_catalog_bench" --load-once "$catalog" 2>&1 >/dev/null | tail -1)

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
awk -v wc="$wc_ms" -v load="$load_ms" -v inner="$inner_ms" -v rss="$rss_kb" -v bytes="$bytes" \
    -v entries="$loaded" -v runs="$runs" -v cpu="$cpu" -v cores="$(nproc)" 'BEGIN {
  mb = bytes / 1e6
  printf "catalogue   %d entries, %.1f MB\n", entries, mb
  printf "machine     %s, %d cores\n", cpu, cores
  printf "wc -l       %8.1f ms  (best of %d)\n", wc, runs
  printf "load        %8.1f ms  (best of %d, whole process; %.1f ms of it reading the tree)\n", load, runs, inner
  printf "ratio       %8.1f x wc -l   (target <= 8)\n", load / wc
  printf "peak RSS    %8.1f MB = %.2f x file size   (target <= 1.5)\n", rss / 1024, rss * 1024 / bytes
}'
