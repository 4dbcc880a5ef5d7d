#!/usr/bin/env bash
# Printing, end to end: Columns set to 1 on the format screen, then Single-volume-print of GAMES:
# answered Y; the bytes that reach the printer file equal expected/games_listing.prn (a listing
# of six-line forms with the nested directories and their form feeds).
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
start_catprint 80 25 --memory 600000 --printer out.prn SAMPLE.CAT
open_sample

one_column_format

print_first_volume
cmp -s out.prn "$EXPECTED/games_listing.prn" ||
  fail "printer output differs from expected/games_listing.prn: $(cmp out.prn "$EXPECTED/games_listing.prn" 2>&1)"
keys Escape
wait_for "Confirm: (Y/N)?"
keys y
expect_sane_exit 0
pass
