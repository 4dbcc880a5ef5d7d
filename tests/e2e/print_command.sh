#!/usr/bin/env bash
# catprint --print to a |COMMAND, the real program without a terminal: a command that ends
# before it has read the whole job fails the run (exit 1, naming the command); one that reads
# it all prints it; nothing of the command's process group is left after a success (a child
# left in the background included) nor after SIGTERM, SIGINT or SIGHUP, which end catprint
# with 128 + the signal.
# Run as: print_command.sh CATPRINT SAMPLE_CAT FORMS_DIR
set -u
catprint=$1
sample=$2
forms=$3
command -v pgrep >/dev/null || { echo "SKIP: pgrep (procps) is missing"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-command.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$sample" SAMPLE.CAT
fail() {
  echo "FAIL: $*"
  echo "---- stderr ----"
  cat stderr
  exit 1
}
# A sleep no other test starts; its shell's command line carries it too.
marker="sleep 4710$$.5"
left() { pgrep -f "$marker" >/dev/null; }
# gone: true once no process of the marker runs; a killed process takes a moment to end.
gone() {
  local tries
  for ((tries = 0; tries < 40; tries++)); do
    left || return 0
    sleep 0.05
  done
  return 1
}
# print STATUS COMMAND: the listing of SAMPLE.CAT piped to COMMAND; the exit status must be
# STATUS.
print() {
  local want=$1 status
  "$catprint" --print listing --defaults "$forms/listing-letter.def" --printer "|$2" \
    SAMPLE.CAT </dev/null >/dev/null 2>stderr
  status=$?
  ((status == want)) || fail "--printer '|$2' exited with $status, not $want"
}

# The listing fits the pipe, so the job's writes all succeed: only the end of the job can tell.
for command in "sleep 0.2" "head -c 10 >/dev/null"; do
  print 1 "$command"
  grep -qxF "catprint: the print command '$command' ended before it read the whole job" stderr ||
    fail "--printer '|$command' does not say that the command did not read the job"
done
print 0 "cat >/dev/null"
[[ ! -s stderr ]] || fail "messages from a command that printed"
print 0 "$marker & cat >/dev/null"
[[ ! -s stderr ]] || fail "messages from a command that printed"
gone || fail "the command's background child outlived catprint"

# Job control gives the background job SIGINT at its default, as a terminal's Ctrl-C finds it.
set -m
declare -A number=([TERM]=15 [INT]=2 [HUP]=1)
for signal in TERM INT HUP; do
  # The command never reads: catprint waits for it at the end of the job.
  "$catprint" --print listing --defaults "$forms/listing-letter.def" --printer "|$marker" \
    SAMPLE.CAT </dev/null >/dev/null 2>stderr &
  pid=$!
  for ((tries = 0; tries < 100; tries++)); do
    left && break
    sleep 0.05
  done
  left || fail "the command did not start"
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  ((status == 128 + number[$signal])) ||
    fail "SIG$signal ended catprint with $status, not $((128 + number[$signal]))"
  gone || fail "the command outlived catprint's SIG$signal"
done
echo PASS
