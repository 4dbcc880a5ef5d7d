# shellcheck shell=bash
# shellcheck disable=SC2154  # root, build and runs come from the script that sources this
# The helpers of the benchmark scripts, sourced with $root (the source tree), $build (the build
# folder) and $runs (how many timed runs) set.

# Configures $build as a Release build and builds the programs given by their paths in it,
# unless they are there already.
build_if_missing() {
  local path missing=()
  for path in "$@"; do
    [[ -x "$build/$path" ]] || missing+=("$(basename "$path")")
  done
  if ((${#missing[@]} > 0)); then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCATPRINT_TESTS=OFF >/dev/null
    cmake --build "$build" --target "${missing[@]}" -j "$(nproc)" >/dev/null
  fi
}

# Best wall time in milliseconds of a command over $runs runs, its output discarded; the
# function before_each_run, where the script defines one, runs untimed before each.
best_ms() {
  local best="" i start end us
  for ((i = 0; i < runs; i++)); do
    if declare -F before_each_run >/dev/null; then before_each_run; fi
    start=$(date +%s%N)
    "$@" >/dev/null </dev/null
    end=$(date +%s%N)
    us=$(((end - start) / 1000))
    if [[ -z "$best" || $us -lt $best ]]; then best=$us; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}

# The same after one untimed run, which warms the caches.
warm_best_ms() {
  "$@" >/dev/null </dev/null
  best_ms "$@"
}

# Makes the synthetic catalogue of $1 entries as BENCH.CAT in a temporary directory of its own
# ($work, removed at exit) and goes there; $build becomes an absolute path first.
enter_bench_catalog() {
  build=$(cd "$build" && pwd)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work" || exit 1
  "$build/tools/make_catalog" --entries "$1" BENCH.CAT 2>/dev/null
}
