#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows a notice until it is made large enough; then the program
# draws its screen and goes on. Shrinking it again on the main menu shows the notice again, and
# growing it redraws the menu as it was.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
start_catprint 70 20 --memory 600000 --printer out.prn SAMPLE.CAT
expect_screen small_notice
tm resize-window -t "$SESSION" -x 80 -y 25
wait_for "Press any key to continue"
wait_gone "Please make the terminal"
open_sample
tm resize-window -t "$SESSION" -x 79 -y 25
wait_for "Please make the terminal at least 80 x 25 (it is 79 x 25)"
tm resize-window -t "$SESSION" -x 80 -y 25
expect_screen main_menu
keys v # and it still takes keys
expect_screen view_volumes
pass
