#!/usr/bin/env bash
# Labels onto sheets: catprint --print labels with the 2 3/4-inch label form for a catalogue of
# 1,000 volumes, to a PDF of Avery 5196 sheets (nine labels a Letter sheet, the templates read
# from glabels-data) and, as the anchor in the same run, to a PDF of one form-sized page a
# label (--paper form). Whole processes, best of RUNS each.
#
#   bench/sheets_bench.sh [BUILD_DIR] [VOLUMES] [RUNS]
#
# BUILD_DIR (default build-bench) is configured as a Release build if it holds no catprint yet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-bench"}
volumes=${2:-1000}
runs=${3:-5}
# shellcheck source=bench/bench_lib.sh
source "$root/bench/bench_lib.sh"
build_if_missing catprint tools/make_catalog
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-sheets-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# Two entries a volume: each label holds its volume on one form.
"$build/tools/make_catalog" --entries $((volumes * 2)) --volumes "$volumes" BENCH.CAT
form=$root/share/catprint/forms/label-3.5.def
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

before_each_run() { rm -f form.pdf sheets.pdf; }
quietly() { "$@" 2>/dev/null; }
form_ms=$(best_ms quietly "$build/catprint" --print labels --defaults "$form" --printer form.pdf \
  --paper form BENCH.CAT)
sheet_ms=$(best_ms quietly "$build/catprint" --print labels --defaults "$form" --printer sheets.pdf \
  --sheet avery-5196 BENCH.CAT)
"$build/catprint" --print labels --defaults "$form" --printer form.pdf --paper form BENCH.CAT
"$build/catprint" --print labels --defaults "$form" --printer sheets.pdf --sheet avery-5196 BENCH.CAT
labels=$(pdfinfo form.pdf | awk '/^Pages:/ { print $2 }')
sheets=$(pdfinfo sheets.pdf | awk '/^Pages:/ { print $2 }')
awk -v f="$form_ms" -v s="$sheet_ms" -v l="$labels" -v n="$sheets" -v r="$runs" 'BEGIN {
  printf "labels      %d, best of %d, whole processes\n", l, r
  printf "--paper form           %8.1f ms (%d pages)\n", f, l
  printf "--sheet avery-5196     %8.1f ms (%d sheets) = %.2f x the form run\n", s, n, s / f
}'
