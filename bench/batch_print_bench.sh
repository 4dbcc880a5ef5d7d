#!/usr/bin/env bash
# Printing every volume from the command line, as a script does, whole processes from start to
# exit: catprint --print listing with the ready-made listing form, to a file and to a PDF, on a
# synthetic catalogue; beside it, in the same run, a plain copy of the printed bytes (cp) and
# wc -l of the catalogue as anchors. Best of RUNS for each.
#
#   bench/batch_print_bench.sh [BUILD_DIR] [ENTRIES] [RUNS]
#
# BUILD_DIR (default build-bench) is configured as a Release build if it holds no catprint yet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-bench"}
entries=${2:-1000000}
runs=${3:-5}
# shellcheck source=bench/bench_lib.sh
source "$root/bench/bench_lib.sh"
build_if_missing catprint tools/make_catalog
enter_bench_catalog "$entries"
form=$root/share/catprint/forms/listing-letter.def

# Every run writes its output afresh; catprint's messages are not part of the figure.
before_each_run() { rm -f out.prn out.pdf copy.prn; }
quietly() { "$@" 2>/dev/null; }

file_ms=$(best_ms quietly "$build/catprint" --print listing --defaults "$form" --printer out.prn BENCH.CAT)
"$build/catprint" --print listing --defaults "$form" --printer out.prn BENCH.CAT </dev/null
bytes=$(stat -c %s out.prn)
cp out.prn printed.prn
copy_ms=$(best_ms cp printed.prn copy.prn)
wc_ms=$(best_ms wc -l BENCH.CAT)
pdf_ms=$(best_ms quietly "$build/catprint" --print listing --defaults "$form" --printer out.pdf BENCH.CAT)
"$build/catprint" --print listing --defaults "$form" --printer out.pdf BENCH.CAT </dev/null
pages=$(pdfinfo out.pdf | awk '/^Pages:/ { print $2 }')
awk -v f="$file_ms" -v c="$copy_ms" -v w="$wc_ms" -v p="$pdf_ms" -v b="$bytes" -v n="$pages" \
    -v e="$entries" -v r="$runs" 'BEGIN {
  printf "catalogue    %d entries; listing %.1f MB, %d pages (best of %d, whole processes)\n", e, b / 1e6, n, r
  printf "to a file    %8.1f ms = %.0f MB/s   (cp of the same bytes %.1f ms: %.1f x; wc -l of the catalogue %.1f ms)\n", f, b / 1e3 / f, c, f / c, w
  printf "to a PDF     %8.1f ms = %.0f pages/s (%.1f x the file run)\n", p, n / (p / 1000), p / f
}'
