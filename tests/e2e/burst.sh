#!/usr/bin/env bash
# Keys that arrive in one burst (a fast typist, a slow link, a script, a paste the terminal
# does not mark) reach a text field whole once it is open: a catalogue name and Enter in the
# Read dialog, a pattern and Enter at the Find prompt, a mask and Enter on the mask screen. Each
# burst is one tmux send-keys, written to the terminal at once.
command -v tmux >/dev/null || { echo "SKIP: tmux is missing"; exit 77; }
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
cp SAMPLE.CAT tree.cat
start_catprint 80 25 --memory 600000 --printer out.prn
wait_for "Press any key to continue"
keys x
wait_for "Enter catalog name"
keys tree.cat Enter
wait_for "View   Read   Masks"
on_screen "New File?" && fail "the name did not arrive whole"
keys v
wait_for "Entries: 4"

keys f
wait_for "search Filenames Comments or Size :"
keys f
wait_for "enter search string:"
keys 'nosuch*.x' Enter
wait_for "NOSUCH*.X not found."
keys Escape
wait_gone "NOSUCH*.X not found."
keys Escape
wait_for "View   Read   Masks"

edit_first_exclude_mask
keys '*.bak' Enter
poll "the mask in the exclude list" on_screen "*.BAK"
keys Escape
wait_for "View   Read   Masks"
keys Escape
wait_for "Confirm: (Y/N)?"
keys y
expect_sane_exit 0
pass
