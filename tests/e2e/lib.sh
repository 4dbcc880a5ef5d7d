# shellcheck shell=bash
# Shared by the end-to-end scenarios: runs the real catprint in a detached tmux session of its own
# and reads the screen back, as a person would see it.
#
# A scenario script is run as: SCENARIO.sh CATPRINT SAMPLE_CAT
# and sources this file. Everything happens in a fresh temporary directory (the program writes its
# printer file and may write PRNDEF.DEF there) on a tmux server of its own, both removed at the
# end, however the scenario ends.

set -u

# skip REASON: the scenario cannot run here; ctest shows it as skipped.
skip() {
  echo "SKIP: $*"
  exit 77
}
command -v tmux >/dev/null || skip "tmux is not installed (Debian package tmux)"
command -v perl >/dev/null || skip "perl is not installed (Debian package perl-base)"

CATPRINT=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
SAMPLE_CAT=$2
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
EXPECTED=$E2E_DIR/expected
# Generous: the suite also runs built with AddressSanitizer on small machines.
TIMEOUT=${CATPRINT_E2E_TIMEOUT:-20}

export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset TMUX # a test run from inside tmux still starts its own server
WORK=$(mktemp -d "${TMPDIR:-/tmp}/catprint-e2e.XXXXXX") || exit 1
SOCKET=$WORK/tmux # inside WORK, so it goes with it
# The user's own settings and label sheets stay out of the tests.
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data
SESSION=app
cp "$SAMPLE_CAT" "$WORK/SAMPLE.CAT" || exit 1
cd "$WORK" || exit 1

tm() { tmux -u -S "$SOCKET" "$@"; }

cleanup() {
  tm kill-server >/dev/null 2>&1
  cd / && rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

if [[ -n ${CATPRINT_E2E_TERM:-} ]]; then
  PANE_TERM=$CATPRINT_E2E_TERM
elif infocmp tmux-256color >/dev/null 2>&1; then
  PANE_TERM=tmux-256color
else
  PANE_TERM=screen-256color
fi

# The screen as plain text, one line per row (tmux drops trailing blanks).
screen() { tm capture-pane -p -t "$SESSION"; }

fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  screen
  echo "----------------"
  exit 1
}

# start_catprint WIDTH HEIGHT ARGS...: catprint ARGS in a pane of that size, with the
# environment of PANE_ENV (tmux -e options) besides.
PANE_ENV=()
start_catprint() {
  local width=$1 height=$2
  shift 2
  cat >tmux.conf <<EOF
set -g default-terminal $PANE_TERM
set -g default-size ${width}x${height}
set -g status off
EOF
  tm -f "$WORK/tmux.conf" new-session -d -s "$SESSION" -x "$width" -y "$height" -c "$WORK" \
    -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 "${PANE_ENV[@]}" "$E2E_DIR/pane.sh" "$CATPRINT" "$@" ||
    { echo "FAIL: tmux could not start"; exit 1; }
}

# True when catprint has ended although the scenario does not expect it to.
EXIT_EXPECTED=0
ended_early() { ((EXIT_EXPECTED == 0)) && screen | grep -q "^catprint exited with status"; }

# poll DESCRIPTION COMMAND...: until COMMAND succeeds; on timeout fails with DESCRIPTION.
poll() {
  local description=$1 deadline=$((SECONDS + TIMEOUT))
  shift
  while ! "$@"; do
    if ((SECONDS >= deadline)); then fail "timed out after ${TIMEOUT}s waiting for $description"; fi
    ended_early && fail "catprint ended while waiting for $description"
    sleep 0.05
  done
}

# wait_for TEXT: until TEXT is somewhere on the screen.
on_screen() { screen | grep -qF -- "$1"; }
wait_for() { poll "'$1'" on_screen "$1"; }

# wait_gone TEXT: until TEXT is nowhere on the screen.
off_screen() { ! on_screen "$1"; }
wait_gone() { poll "'$1' to go" off_screen "$1"; }

# expect_screen NAME: until the whole screen equals expected/NAME.txt; on timeout shows the
# difference (expected first).
expect_screen() {
  local file=$EXPECTED/$1.txt deadline=$((SECONDS + TIMEOUT))
  if [[ -n ${CATPRINT_E2E_RECORD:-} ]]; then
    # Writes the screen instead, for a new scenario; read the file before trusting it.
    sleep 1
    screen >"$file"
    return 0
  fi
  [[ -f $file ]] || fail "no expected screen $file"
  until screen | cmp -s - "$file"; do
    ended_early && fail "catprint ended while waiting for the screen expected/$1.txt"
    if ((SECONDS >= deadline)); then
      echo "FAIL: timed out after ${TIMEOUT}s waiting for the screen expected/$1.txt"
      echo "---- difference (- expected, + on screen) ----"
      screen | diff -u "$file" - | tail -n +3
      fail "screen differs from expected/$1.txt"
    fi
    sleep 0.05
  done
}

# The texts drawn with the attribute ATTR, one line per screen row that has any: "select" is
# the light grey background of the highlight bar (SGR 47), "blink" the blinking attribute.
marked() {
  tm capture-pane -p -e -t "$SESSION" | perl -ne '
    my ($bg, $blink, $out) = ("", 0, "");
    chomp;
    for my $part (split /(\e\[[0-9;]*m)/) {
      if ($part =~ /^\e\[([0-9;]*)m$/) {
        my @codes = length $1 ? split(/;/, $1) : (0);
        while (@codes) {
          my $c = shift @codes;
          if ($c == 0) { ($bg, $blink) = ("", 0) }
          elsif ($c == 5) { $blink = 1 }
          elsif ($c == 25) { $blink = 0 }
          elsif ($c == 49) { $bg = "" }
          elsif (($c >= 40 && $c <= 47) || ($c >= 100 && $c <= 107)) { $bg = $c }
          elsif ($c == 38 || $c == 48) {
            my $mode = shift @codes // 0;
            my @colour = splice(@codes, 0, $mode == 5 ? 1 : 3);
            $bg = join(";", 48, $mode, @colour) if $c == 48;
          }
        }
      } elsif ($ENV{MARK} eq "select" ? $bg eq "47" : $blink) {
        $out .= $part;
      }
    }
    print "$out\n" if length $out;
  '
}

# expect_marked ATTR TEXT: until the only text drawn with ATTR (see marked) is exactly TEXT.
expect_marked() {
  local attr=$1 text=$2 deadline=$((SECONDS + TIMEOUT)) got
  while :; do
    got=$(MARK=$attr marked)
    [[ $got == "$text" ]] && return 0
    ended_early && fail "catprint ended while waiting for '$text' drawn as $attr"
    if ((SECONDS >= deadline)); then
      fail "timed out waiting for '$text' drawn as $attr; drawn as $attr: '$got'"
    fi
    sleep 0.05
  done
}

# pane FORMAT: a tmux format of the pane, e.g. '#{cursor_flag}'.
pane() { tm display-message -p -t "$SESSION" "$1"; }

keys() { tm send-keys -t "$SESSION" "$@"; }

# The process id of catprint: the child of the pane's shell.
catprint_pid() {
  local shell_pid stat rest fields pid
  shell_pid=$(pane '#{pane_pid}')
  for stat in /proc/[0-9]*/stat; do
    read -r rest <"$stat" 2>/dev/null || continue
    # pid (comm) state ppid ...
    read -r -a fields <<<"${rest##*) }"
    if [[ ${fields[1]} == "$shell_pid" ]]; then
      pid=${stat#/proc/}
      echo "${pid%/stat}"
      return 0
    fi
  done
  return 1
}

# Title screen, any key, Read dialog, Enter: the main menu on the sample catalogue.
open_sample() {
  wait_for "Press any key to continue"
  keys x
  expect_screen read_dialog
  keys Enter
  expect_screen main_menu
}

# From the main menu: the mask screen, its field editor open on the first exclude mask.
edit_first_exclude_mask() {
  keys m
  wait_for "Mask Settings"
  keys Enter
  wait_for "input new mask spec ->"
}

# From the main menu: Columns set to 1 on the format screen, back at the main menu. The format
# screen discards keys typed ahead, so each key waits for the one before to show.
in_bar() { MARK=select marked | grep -qF -- "$1"; }
one_column_format() {
  keys f
  wait_for "Format Settings"
  poll "the bar on Filename" in_bar "*Filename"
  local option
  for option in "*Size" " Date" " Comments" "*Characters/line" "*Columns"; do
    keys Down
    poll "the bar on $option" in_bar "$option"
  done
  keys Enter
  wait_for "Enter new size:"
  keys 1
  wait_for "Enter new size: 1"
  keys Enter
  poll "Columns 1" on_screen "*Columns                1"
  keys Escape
  expect_screen main_menu
}

# From the main menu: the volume list, Single-volume-print of its first volume (GAMES: on the
# sample) answered Y, and back at the main menu once the print dialog has gone.
print_first_volume() {
  keys v
  wait_for "Entries: 4"
  keys s
  wait_for "Print Catalog"
  keys y
  wait_gone "Print Catalog"
  keys Escape
  expect_screen main_menu
}

# The sample opened, the one-column format, the first volume printed, and Esc and Y to leave:
# catprint ends with status 0 and the terminal is sane again.
print_first_volume_and_leave() {
  open_sample
  one_column_format
  print_first_volume
  keys Escape
  wait_for "Confirm: (Y/N)?"
  keys y
  expect_sane_exit 0
}

# After catprint ended with STATUS: the terminal is sane again and takes a typed line.
expect_sane_exit() {
  local status=$1
  EXIT_EXPECTED=1
  wait_for "catprint exited with status $status"
  wait_for "type a line:"
  screen | grep -qxF "terminal: icrnl opost onlcr isig icanon echo" ||
    fail "terminal modes not restored"
  [[ $(pane '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}') == "0 1 0" ]] ||
    fail "alternate screen, hidden cursor or keypad mode left on:" \
      "$(pane 'alternate_on=#{alternate_on} cursor_flag=#{cursor_flag} keypad=#{keypad_cursor_flag}')"
  keys -l "echo works"
  keys Enter
  wait_for "read: echo works"
  screen | grep -qxF "type a line: echo works" || fail "typed text was not echoed"
}

# From the view screen: Esc to the main menu, Esc and Y to quit; the terminal is sane again.
quit_from_view() {
  keys Escape
  wait_for "Set printer  Format output"
  keys Escape
  wait_for "Confirm: (Y/N)?"
  keys y
  expect_sane_exit 0
}

pass() {
  echo "PASS"
  exit 0
}
