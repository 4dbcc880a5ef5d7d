#!/usr/bin/env bash
# A start on the sample catalogue: title screen, any key, the Read dialog with the default name,
# Enter loads it; Esc asks "EXIT TO DOS", N goes back, Esc and Y leave with status 0 and the
# terminal as it was.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
start_catprint 80 25 --memory 600000 --printer out.prn SAMPLE.CAT

wait_for "Press any key to continue"
wait_for "For use with Tarvo 5.2 and later data files only"
[[ $(pane '#{alternate_on} #{cursor_flag}') == "1 0" ]] || fail "title screen: cursor shown"
keys x
expect_screen read_dialog # the key of the title screen is not in the name field
[[ $(pane '#{cursor_flag} #{cursor_x},#{cursor_y}') == "1 22,10" ]] ||
  fail "the cursor is not in the name field: $(pane '#{cursor_flag} #{cursor_x},#{cursor_y}')"
keys Enter
expect_screen main_menu
[[ $(pane '#{cursor_flag}') == 0 ]] || fail "main menu: cursor shown"

keys Escape
expect_screen exit_confirm
expect_marked blink "EXIT TO DOS"
keys n
expect_screen main_menu
keys Escape
wait_for "Confirm: (Y/N)?"
keys q # ignored
keys y
expect_sane_exit 0
[[ ! -e PRNDEF.DEF ]] || fail "PRNDEF.DEF written on exit"
pass
