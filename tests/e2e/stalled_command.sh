#!/usr/bin/env bash
# A print command that ends without reading: the run says so at once. One that never reads:
# the run fills the pipe, waits the printer's 10 s time-out and says so; after the key the
# program is usable at once and the command is gone, with all it started. Another such job is
# cut short by SIGTERM: the command goes with the program.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
"$(dirname "$CATPRINT")/tools/make_catalog" --entries 20000 BIG.CAT 2>/dev/null ||
  fail "make_catalog failed"
cp "$(dirname "$SAMPLE_CAT")/../share/catprint/forms/listing-letter.def" PRNDEF.DEF
marker="sleep 987.$$"
# The first job's command ends at once; every later one never reads.
start_catprint 80 25 --printer "|test -e once || { touch once; exit 0; }; exec $marker" BIG.CAT
running() { pgrep -f "^$marker" >/dev/null; }
wait_for "Press any key to continue"
keys x
wait_for "Enter catalog name"
keys Enter
wait_for "View   Read   Masks"
keys v
wait_for "Entries:"
keys p
wait_for "Print Catalog"
keys y
TIMEOUT=5 wait_for "DEVICE WRITE FAULT"
keys x
wait_gone "DEVICE WRITE FAULT"
wait_for "Entries:"

keys p
wait_for "Print Catalog"
keys y
poll "the command to start" running
TIMEOUT=30 wait_for "UNRECOGNIZED ERROR"
running && fail "the command still runs after the time-out"
keys x
# Usable at once: the view screen is back within a second of the key.
TIMEOUT=1 wait_gone "UNRECOGNIZED ERROR"
TIMEOUT=1 wait_for "Entries:"

keys p
wait_for "Print Catalog"
keys y
poll "the second command to start" running
pid=$(catprint_pid) || fail "catprint's process not found"
kill -TERM "$pid"
expect_sane_exit 143
sleep 0.5
running && fail "the command outlived the program"
pass
