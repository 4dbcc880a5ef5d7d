#!/usr/bin/env bash
# Pasting into text fields: every field throws away keys typed ahead, but a paste (the
# terminal's bracketed paste, tmux paste-buffer -p) arrives whole: a catalogue name in the Read
# dialog, a mask on the mask screen, a set-up string in the print dialog.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
cp "$(dirname "$SAMPLE_CAT")/../share/catprint/forms/listing-letter.def" PRNDEF.DEF
cp SAMPLE.CAT PASTED.CAT
start_catprint 80 25 --memory 600000 --printer out.prn
# paste TEXT: into the pane as one bracketed paste.
paste() {
  tm set-buffer -b clip -- "$1"
  tm paste-buffer -p -d -b clip -t "$SESSION"
}
wait_for "Press any key to continue"
keys x
wait_for "Enter catalog name"
paste "pasted.cat"
wait_for "--> pasted.cat"
keys Enter
wait_for "View   Read   Masks"
keys v
wait_for "Entries: 4"
keys Escape
wait_for "View   Read   Masks"

edit_first_exclude_mask
paste "*.bak"
wait_for "input new mask spec -> *.bak"
keys Enter
poll "the pasted mask in the exclude list" on_screen "*.BAK"
keys Escape
wait_for "View   Read   Masks"

keys v
wait_for "Entries: 4"
keys s
wait_for "Print Catalog"
keys '*'
wait_for "Enter set-up string to be sent to printer"
paste "#27 #69"
wait_for "#27 #69"
keys Enter
wait_gone "Print Catalog"
keys s
wait_for "Print Catalog"
poll "the pasted set-up string, as its bytes" on_screen "27 69"
keys n
wait_gone "Print Catalog"
keys Escape
keys Escape
wait_for "Confirm: (Y/N)?"
keys y
expect_sane_exit 0
pass
