#!/usr/bin/env bash
# Without colour: NO_COLOR (set and not empty) and --color never draw every screen in the
# terminal's own attributes only, the selection reversed and the highlighted letters bold, every
# text where it stands in colour; --color always draws in colour whatever NO_COLOR says, and an
# empty NO_COLOR changes nothing. Read with capture-pane -e, which shows the SGR codes of the
# cells (tmux itself ends an attribute with 0, 39 and 49, the terminal's default colours).
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

# The SGR codes that set a colour: 30-37, 38;..., 40-47, 48;..., 90-97, 100-107.
colour_codes() {
  tm capture-pane -e -p -t "$SESSION" | grep -oE $'\e\\[[0-9;]*m' | sed -E 's/^.\[//; s/m$//' | tr ';' '\n' |
    grep -xE '3[0-8]|4[0-8]|9[0-7]|10[0-7]' | sort -u | tr '\n' ' '
}
# The text of the cells drawn with SGR code CODE (7 reverse, 1 bold), each run on a line.
# shellcheck disable=SC2317 # called through drawn_in_attributes, which poll calls
runs_with() {
  tm capture-pane -e -p -t "$SESSION" | perl -ne '
    my ($on, $run) = (0, "");
    while (/\e\[([0-9;]*)m|([^\e]+)/g) {
      if (defined $1) { my %c = map { $_ => 1 } split /;/, $1; $on = 1 if $c{'"$1"'};
        if ($c{0} || $1 eq "") { print "$run\n" if $run ne ""; $run = ""; $on = 0 } }
      elsif ($on) { $run .= $2 } }
    print "$run\n" if $run ne ""'
}

# run_view ENV...: the view screen of the sample catalogue, started with these settings.
run_view() {
  tm kill-server >/dev/null 2>&1
  EXIT_EXPECTED=0
  start_catprint 80 25 --memory 600000 --printer out.prn "$@" SAMPLE.CAT
  open_sample
  keys v
  wait_for "Entries: 4"
  expect_screen view_volumes
}

# The bar reversed and the highlighted letters bold: the view screen drawn whole.
# shellcheck disable=SC2317 # called through poll
drawn_in_attributes() {
  runs_with 7 | grep -qxF "    1. GAMES:       " && runs_with 1 | grep -qxF "D"
}

check_monochrome() {
  poll "$1: the selection reversed and the highlights bold" drawn_in_attributes
  local found
  found=$(colour_codes)
  [[ -z $found ]] || fail "$1: colour codes on the screen: $found"
}

PANE_ENV=(-e NO_COLOR=1)
run_view
check_monochrome "NO_COLOR=1"

PANE_ENV=()
run_view --color never
check_monochrome "--color never"

PANE_ENV=(-e NO_COLOR=1)
run_view --color always
[[ -n $(colour_codes) ]] || fail "--color always drew no colour"

PANE_ENV=(-e NO_COLOR=)
run_view
[[ -n $(colour_codes) ]] || fail "an empty NO_COLOR drew no colour"
quit_from_view
pass
