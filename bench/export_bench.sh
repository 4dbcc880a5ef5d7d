#!/usr/bin/env bash
# Searching and exporting from the command line against the load alone, in one run, whole
# processes of the real catprint on a synthetic catalogue: each run times, one after another,
#   the load alone: catprint --print label --volume of a volume that is not there (it loads the
#                   catalogue as every command does, then stops with status 2),
#   --find of a name that is in no volume (the whole search, nothing printed),
#   --find '*.ARC' (about 3 % of the entries printed),
#   --export csv, json, text, html and ncdu to /dev/null, csv into a file through standard output
#   and csv with --output (which also syncs the file to the disk before it renames it),
#   --duplicates of the catalogue,
#   the loads of two more catalogues of as many entries: NEAR.CAT, the catalogue with the size
#   of every 100th file grown (a rescan's changes), and OTHER.CAT, made with another seed, and
#   --diff of the catalogue with each (the first a few thousand lines, the second nearly every
#   entry a line),
# and each figure is the median over the runs of its time divided by that run's load (for a
# --diff, by the loads of both its catalogues). Peak RSS of the load and of each export, from
# /usr/bin/time.
#
#   bench/export_bench.sh [BUILD_DIR] [ENTRIES] [RUNS]
#
# BUILD_DIR (default build-bench) is configured as a Release build if it holds no catprint yet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-bench"}
entries=${2:-1000000}
runs=${3:-11}
# shellcheck source=bench/bench_lib.sh
source "$root/bench/bench_lib.sh"
build_if_missing catprint tools/make_catalog
enter_bench_catalog "$entries"
# Every 100th file line's size one byte larger: the catalogue of a rescan.
awk '$2 == 32 && ++files % 100 == 0 {
  match($0, /^[^ ]+ [^ ]+ /); rest = substr($0, RLENGTH + 1); blank = index(rest, " ")
  $0 = substr($0, 1, RLENGTH) (substr(rest, 1, blank - 1) + 1) substr(rest, blank)
} { print }' BENCH.CAT >NEAR.CAT
"$build/tools/make_catalog" --entries "$entries" --seed 2 OTHER.CAT >/dev/null 2>&1
cat BENCH.CAT NEAR.CAT OTHER.CAT >/dev/null  # into the page cache
catprint=$build/catprint

names=(load find_none find_arc csv json text html ncdu csv_to_file csv_output duplicates
  load_near load_other diff_near diff_other)
command_of() {
  local load="--print label --volume NO-SUCH-VOLUME --printer /dev/null"
  case $1 in
    load) echo "$load BENCH.CAT" ;;
    load_near) echo "$load NEAR.CAT" ;;
    load_other) echo "$load OTHER.CAT" ;;
    find_none) echo "--find NO-SUCH.ZIP BENCH.CAT" ;;
    find_arc) echo "--find *.ARC BENCH.CAT" ;;
    csv_to_file) echo "--export csv BENCH.CAT" ;;
    csv_output) echo "--export csv --output out.csv BENCH.CAT" ;;
    duplicates) echo "--duplicates BENCH.CAT" ;;
    diff_near) echo "--diff BENCH.CAT NEAR.CAT" ;;
    diff_other) echo "--diff BENCH.CAT OTHER.CAT" ;;
    *) echo "--export $1 BENCH.CAT" ;;
  esac
}
# One timed run in microseconds; the output goes to /dev/null unless the command names a file.
time_us() {
  local start end args out=/dev/null
  read -ra args <<<"$(command_of "$1")"
  [[ $1 == csv_to_file ]] && out=out.csv
  start=$(date +%s%N)
  "$catprint" "${args[@]}" >"$out" 2>/dev/null </dev/null || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

for name in "${names[@]}"; do time_us "$name" >/dev/null; done  # warm up
# shellcheck disable=SC2154  # work is made by enter_bench_catalog
times=$work/times
for ((run = 0; run < runs; run++)); do
  line=""
  for name in "${names[@]}"; do
    rm -f out.csv
    line+="$(time_us "$name") "
  done
  echo "$line" >>"$times"
done

rss() {
  local args
  read -ra args <<<"$(command_of "$1")"
  { /usr/bin/time -f '%M' "$catprint" "${args[@]}" 2>&1 >/dev/null </dev/null || true; } |
    tail -1
}
rss_line=""
for name in load csv json text html ncdu duplicates diff_near; do rss_line+="$(rss "$name") "; done
"$catprint" --export csv BENCH.CAT | wc -c >"$work/csv_bytes"
"$catprint" --export json BENCH.CAT | wc -c >"$work/json_bytes"
"$catprint" --export text BENCH.CAT | wc -c >"$work/text_bytes"
"$catprint" --export html BENCH.CAT | wc -c >"$work/html_bytes"
"$catprint" --export ncdu BENCH.CAT | wc -c >"$work/ncdu_bytes"
"$catprint" --duplicates BENCH.CAT | grep -c '^$' >"$work/groups" || true
"$catprint" --diff BENCH.CAT NEAR.CAT | wc -l >"$work/near_lines" || true
"$catprint" --diff BENCH.CAT OTHER.CAT | wc -l >"$work/other_lines" || true
matches=$("$catprint" --find '*.ARC' BENCH.CAT | wc -l)

awk -v names="${names[*]}" -v rss="$rss_line" -v entries="$entries" -v runs="$runs" \
    -v file_bytes="$(stat -c %s BENCH.CAT)" -v matches="$matches" \
    -v csv_b="$(cat "$work/csv_bytes")" -v json_b="$(cat "$work/json_bytes")" \
    -v text_b="$(cat "$work/text_bytes")" -v html_b="$(cat "$work/html_bytes")" \
    -v ncdu_b="$(cat "$work/ncdu_bytes")" -v groups="$(cat "$work/groups")" \
    -v near_lines="$(cat "$work/near_lines")" -v other_lines="$(cat "$work/other_lines")" '
function median(values, n,    i, j, t) {
  for (i = 2; i <= n; i++) for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
    t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
  }
  return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
}
{ for (i = 1; i <= NF; i++) { t[NR, i] = $i } }
END {
  n = split(names, name, " ")
  split(rss, peak, " ")
  bytes["csv"] = csv_b; bytes["json"] = json_b; bytes["text"] = text_b; bytes["html"] = html_b
  bytes["csv_to_file"] = csv_b; bytes["csv_output"] = csv_b; bytes["ncdu"] = ncdu_b
  for (i = 1; i <= n; i++) column[name[i]] = i
  printf "catalogue %d entries, %.1f MB; %d runs, medians\n", entries, file_bytes / 1e6, runs
  for (i = 1; i <= n; i++) {
    # A --diff goes by the loads of both its catalogues.
    other = name[i] == "diff_near" ? column["load_near"] : name[i] == "diff_other" ? column["load_other"] : 0
    for (r = 1; r <= NR; r++) {
      ms[r] = t[r, i] / 1000
      ratio[r] = t[r, i] / (t[r, 1] + (other ? t[r, other] : 0))
    }
    line = sprintf("%-12s %8.1f ms", name[i], median(ms, NR))
    if (i > 1) line = line sprintf("  %5.2f x the load%s", median(ratio, NR), other ? "s of both" : "")
    if (name[i] in bytes) line = line sprintf("  (%.1f MB out)", bytes[name[i]] / 1e6)
    if (name[i] == "find_arc") line = line sprintf("  (%d lines out)", matches)
    if (name[i] == "duplicates") line = line sprintf("  (%d groups)", groups)
    if (name[i] == "diff_near") line = line sprintf("  (%d lines out)", near_lines)
    if (name[i] == "diff_other") line = line sprintf("  (%d lines out)", other_lines)
    print line
  }
  printf "peak RSS   load %.1f MB; csv %.1f, json %.1f, text %.1f, html %.1f, ncdu %.1f MB\n",
    peak[1] / 1024, peak[2] / 1024, peak[3] / 1024, peak[4] / 1024, peak[5] / 1024, peak[6] / 1024
  printf "peak RSS   --duplicates %.1f MB; --diff of two catalogues %.1f MB\n",
    peak[7] / 1024, peak[8] / 1024
}' "$times"
