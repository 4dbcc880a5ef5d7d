#!/bin/sh
# Runs in the tmux pane: starts catprint with the arguments given, then shows how it ended and
# what the terminal is like afterwards, and reads a line, so a test can see that typed text is
# echoed and taken line by line again. The pane then stays open until the test kills it.
"$@"
status=$?
echo "catprint exited with status $status"
modes=$(stty -a | tr -c 'a-z-' '\n' | grep -xE -- '-?(icrnl|opost|onlcr|isig|icanon|echo)')
# shellcheck disable=SC2086 # the modes on one line, one blank apart
echo "terminal:" $modes
printf 'type a line: '
read -r line
echo "read: $line"
read -r line
