#!/usr/bin/env bash
# The terminal's cursor on the selection of every screen, where screen readers and braille
# displays look (tmux's #{cursor_x},#{cursor_y}, from 0): the field being edited, the first
# letter of the selected row, the first menu word, the dialog's answer; hidden where the screen
# hides it, shown in a field being edited.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
start_catprint 80 25 --memory 600000 --printer out.prn SAMPLE.CAT

# shellcheck disable=SC2317 # called through poll
cursor_is() { [[ $(pane '#{cursor_x},#{cursor_y} #{cursor_flag}') == "$1" ]]; }
# expect_cursor X,Y FLAG WHERE: until the cursor stands there, shown (1) or hidden (0).
expect_cursor() { poll "the cursor at $1 (flag $2) on $3, not $(pane '#{cursor_x},#{cursor_y} #{cursor_flag}')" cursor_is "$1 $2"; }

wait_for "Press any key to continue"
keys x
wait_for "Read Catalog from disk"
expect_cursor 22,10 1 "the catalogue name being typed"
keys Enter
wait_for "Set printer  Format output"
expect_cursor 2,22 0 "View, the first menu word"
keys v
wait_for "Entries: 4"
expect_cursor 8,2 0 "GAMES:, the selected volume"
keys Down
expect_cursor 8,3 0 "WORK:"
keys d
wait_for "LETTER01.DOC"
expect_cursor 9,3 0 "the first entry of WORK:"
keys Escape
wait_for "Entries: 4"
expect_cursor 8,3 0 "WORK: again"
keys p
wait_for "Is printer ready?"
expect_cursor 42,15 0 "the Y of <Y>es"
keys v # the built-in format is too wide: the preview says so, then the dialog asks again
wait_for "Too many Characters per line requested."
keys x
wait_gone "Too many Characters"
expect_cursor 42,15 0 "the Y of <Y>es after the preview"
keys n
wait_gone "Print Catalog"
expect_cursor 8,3 0 "WORK: after the dialog"
keys Escape
wait_for "Set printer  Format output"
keys f
wait_for "Format Settings"
expect_cursor 47,9 0 "Filename, the selected option"
keys Down
expect_cursor 47,10 0 "Size"
keys Escape
wait_for "Set printer  Format output"
keys s
wait_for "arrows move bar cursor"
expect_cursor 18,4 0 "the code of Double Wide on"
keys Escape
wait_for "Set printer  Format output"
keys m
wait_for "Mask Settings"
expect_cursor 48,6 0 "the first exclude mask (empty: its first cell)"
keys Escape
wait_for "Set printer  Format output"
keys Escape
wait_for "Confirm: (Y/N)?"
expect_cursor 31,12 0 "Confirm"
keys y
expect_sane_exit 0
pass
