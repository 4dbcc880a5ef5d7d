#!/usr/bin/env bash
# The mouse, end to end: SGR reports (Esc [ < b ; x ; y M) sent through tmux as the terminal
# would send them. A click on a menu word or a dialog's <Y>/<N>/<V> is its key, a click selects
# a row, a double click opens it, the wheel scrolls a list window and the pager. The program
# asks the terminal for SGR reports and gives them back on exit; with --no-mouse it never asks.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
# click COL ROW (from 1), double COL ROW, wheel up|down COL ROW.
click() { keys -l $'\e'"[<0;$1;$2M"$'\e'"[<0;$1;$2m"; }
double() { keys -l $'\e'"[<0;$1;$2M"$'\e'"[<0;$1;$2m"$'\e'"[<0;$1;$2M"$'\e'"[<0;$1;$2m"; }
wheel() { keys -l $'\e'"[<$([[ $1 == up ]] && echo 64 || echo 65);$2;$3M"; }
modes() { pane '#{mouse_standard_flag} #{mouse_sgr_flag}'; }

FORMS=$(cd "$E2E_DIR/../../share/catprint/forms" && pwd)
start_catprint 80 25 --memory 600000 --defaults "$FORMS/listing-letter.def" --printer out.prn SAMPLE.CAT
open_sample
[[ $(modes) == "1 1" ]] || fail "the terminal was not asked for SGR mouse reports: $(modes)"
click 4 23 # View
wait_for "Entries: 4"
expect_marked select "    1. GAMES:       "
click 10 4 # WORK:
expect_marked select "    2. WORK:        "
wheel down 10 4
expect_marked select "    4. EMPTY:       "
wheel up 10 4
expect_marked select "    1. GAMES:       "
double 10 4
wait_for "LETTER01.DOC"
keys Escape
wait_for "Entries: 4"
keys p
wait_for "Is printer ready?"
click 45 17 # <N>o
wait_gone "Print Catalog"
keys p
wait_for "Is printer ready?"
click 45 18 # <V>iew
wait_for "Page 1 of"
on_screen "Catalog Name:" || fail "the pager does not start at the top"
wheel down 10 10
wait_gone "Catalog Name:"
keys Escape
wait_for "Is printer ready?"
click 45 16 # <Y>es
wait_gone "Print Catalog"
[[ -s out.prn ]] || fail "<Y>es printed nothing"
keys Escape
wait_for "Set printer  Format output"
# The bars of the format, mask and printer codes screens: a click moves the bar, a double click
# is Enter; a click beside the bars or on a prompt word leaves the next key alone.
click 17 24 # Format output
wait_for "Format Settings"
click 50 12 # Date
expect_marked select "*Date          29       8    "
click 20 20
keys Down
expect_marked select "*Comments      38       40   "
double 50 15 # Columns
wait_for "Enter new size:"
keys Escape
wait_for "<ESC> to end"
keys Escape
wait_for "Set printer  Format output"
click 18 23 # Masks
wait_for "Mask Settings"
click 66 9 # the third include mask
expect_marked select "       *.TXT"
for marks in "    Exclude      »Include«   " "    Exclude       Include    "; do
  click 4 23 # Include-list
  poll "the include list switched" on_screen "$marks"
done
double 66 8
wait_for "input new mask spec ->"
keys Escape
wait_for "Include-list"
click 64 24 # <ESC> to end
wait_for "Set printer  Format output"
click 4 24 # Set printer
wait_for "arrows move bar cursor"
click 65 12 # Bold off
expect_marked select " 27  70   0   0   0"
keys Escape
wait_for "Set printer  Format output"
click 70 24 # <ESC> to quit
wait_for "Confirm: (Y/N)?"
keys y
expect_sane_exit 0
[[ $(modes) == "0 0" ]] || fail "the mouse reports were left on: $(modes)"

tm kill-server >/dev/null 2>&1
EXIT_EXPECTED=0
start_catprint 80 25 --memory 600000 --no-mouse --printer out.prn SAMPLE.CAT
open_sample
[[ $(modes) == "0 0" ]] || fail "--no-mouse asked for mouse reports: $(modes)"
# A report that comes all the same is no click, nor Esc and letters.
click 4 23 # View
keys r
wait_for "Read Catalog from disk"
keys Escape
wait_gone "Read Catalog from disk"
keys Escape
wait_for "Confirm: (Y/N)?"
keys y
expect_sane_exit 0
pass
