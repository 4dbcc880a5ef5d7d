#!/usr/bin/env bash
# Masks: M opens the mask settings box over the main menu, Esc closes it and the menu is back.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
start_catprint 80 25 --memory 600000 --printer out.prn SAMPLE.CAT
open_sample
keys m
expect_screen masks
keys Escape
expect_screen main_menu
pass
