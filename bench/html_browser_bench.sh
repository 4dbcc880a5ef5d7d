#!/usr/bin/env bash
# The HTML export as a browser opens it: headless Chromium loads the page and draws its first
# screen (a screenshot of 1280 x 1024), for the export of /usr/share (a real tree, catalogued by
# catprint-scan) and of the 1,000,000-entry synthetic catalogue, each against the anchor of the
# same run: Chromium drawing a page of one line, so its start-up is the unit. Each figure is the
# best of RUNS.
#
#   bench/html_browser_bench.sh [BUILD_DIR] [RUNS] [TREE]
#
# BUILD_DIR (default build-bench) is configured as a Release build if it holds no catprint yet;
# TREE (default /usr/share) is the folder catalogued. Needs chromium (Debian's package).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-bench"}
runs=${2:-5}
tree=${3:-/usr/share}
command -v chromium >/dev/null || { echo "chromium is missing (Debian package chromium)"; exit 1; }
# shellcheck source=bench/bench_lib.sh
source "$root/bench/bench_lib.sh"
build_if_missing catprint catprint-scan tools/make_catalog
enter_bench_catalog 1000000
"$build/catprint-scan" --label TREE TREE.CAT "$tree" 2>/dev/null || true

echo '<!DOCTYPE html><html lang="en"><title>anchor</title><p>One line.</p></html>' >anchor.html
"$build/catprint" --export html --output tree.html TREE.CAT
"$build/catprint" --export html --output million.html BENCH.CAT

# shellcheck disable=SC2154  # work is made by enter_bench_catalog
open_page() {
  HOME=$work chromium --headless=new --no-sandbox --disable-gpu --window-size=1280,1024 \
    --screenshot="$work/shot.png" "file://$work/$1" 2>/dev/null
}
anchor=$(warm_best_ms open_page anchor.html)
entries() { "$build/catprint" --export csv "$1" | wc -l; }
for page in tree million; do
  catalog=$([[ $page == tree ]] && echo TREE.CAT || echo BENCH.CAT)
  ms=$(best_ms open_page "$page.html")
  awk -v page="$page" -v ms="$ms" -v anchor="$anchor" -v entries="$(($(entries "$catalog") - 1))" \
      -v bytes="$(stat -c %s "$page.html")" 'BEGIN {
    printf "%-8s %9d entries %7.1f MB  %8.1f ms  %5.2f x the anchor\n", page, entries,
      bytes / 1e6, ms, ms / anchor
  }'
done
echo "anchor   a page of one line: $anchor ms (best of $runs)"
