# shellcheck shell=bash
# shellcheck disable=SC2154  # out and err come from the script that sources this
# Shared by the command-line cases (command_line.sh, find_export.sh), sourced with $out and $err
# naming the files that keep a command's standard output and standard error.

# fail MESSAGE: says what failed and shows what the last command wrote; exits 1.
fail() {
  echo "FAIL: $*"
  echo "---- stdout ----"; head -c 3000 "$out"
  echo "---- stderr ----"; cat "$err"
  exit 1
}

# run STATUS COMMAND...: runs it without a terminal, with stdout and stderr kept, and fails
# unless it exits STATUS.
run() {
  local want=$1 status
  shift
  "$@" >"$out" 2>"$err" </dev/null
  status=$?
  ((status == want)) || fail "$* exited with status $status, not $want"
}
