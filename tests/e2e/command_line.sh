#!/usr/bin/env bash
# The command line without a terminal: --help prints the usage and exits 0; an unknown option
# prints a one-line error and the usage on stderr and exits 2.
set -u
catprint=$1
case_name=$2
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail() {
  echo "FAIL: $*"
  echo "---- stdout ----"; cat "$out"
  echo "---- stderr ----"; cat "$err"
  exit 1
}
case $case_name in
  help)
    "$catprint" --help >"$out" 2>"$err" </dev/null
    status=$?
    ((status == 0)) || fail "--help exited with status $status"
    grep -q '^usage: catprint \[--memory BYTES\] \[--printer TARGET\] \[--paper SIZE\] \[CATALOG\]$' "$out" ||
      fail "no usage line on stdout"
    [[ ! -s $err ]] || fail "--help wrote to stderr"
    ;;
  bogus)
    "$catprint" --bogus >"$out" 2>"$err" </dev/null
    status=$?
    ((status == 2)) || fail "--bogus exited with status $status"
    [[ $(head -n 1 "$err") == "catprint: unknown option '--bogus'" ]] || fail "no error line"
    grep -q '^usage: catprint ' "$err" || fail "no usage on stderr"
    [[ ! -s $out ]] || fail "--bogus wrote to stdout"
    ;;
  *) fail "unknown case $case_name" ;;
esac
echo PASS
