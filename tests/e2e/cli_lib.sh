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

# await_file GLOB MESSAGE: waits up to 20 s for a file the glob matches; fails with MESSAGE when
# none shows.
await_file() {
  local i
  for ((i = 0; i < 2000; i++)); do
    compgen -G "$1" >/dev/null && return
    sleep 0.01
  done
  fail "$2"
}
