#!/usr/bin/env bash
# View into the directories: D on WORK: lists its top directory (two pages), D on its directory
# UTIL a third window, D on the archive ZIP.ARC a fourth, and Esc closes them in turn, each
# parent coming back with its bar where it was.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
start_catprint 80 25 --memory 600000 --printer out.prn SAMPLE.CAT
wait_for "Press any key to continue"
keys x
wait_for "default=SAMPLE.CAT"
keys Enter
wait_for "Mem Free:"
wait_for "<ESC> to quit"

keys v
expect_marked select "    1. GAMES:       "
keys Down
expect_marked select "    2. WORK:        "
keys d
expect_marked select "    1. LETTER01.DOC "
expect_screen work_page1
keys PgDn
expect_marked select "   13. REPORT.DOC   "
keys Down
keys Down
expect_marked select "   15. UTIL         "
expect_screen work_page2
keys d
expect_marked select "    1. LIST.COM     "
expect_screen util
keys Down
expect_marked select "    2. ZIP.ARC      "
keys d # an archive: its members
expect_marked select "    1. PKZIP.EXE    "
expect_screen zip_arc
keys Escape
expect_marked select "    2. ZIP.ARC      "
expect_screen util
keys Escape
expect_marked select "   15. UTIL         "
expect_screen work_page2
keys Escape
expect_marked select "    2. WORK:        "
keys Escape
wait_for "<ESC> to quit"
pass
