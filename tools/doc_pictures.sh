#!/usr/bin/env bash
# Makes the pictures of docs/: the real catprint, run in tmux on the sample catalogue with a PNG
# printer target, prints a listing, a label and an insert, and the first page of each is kept.
#
#   tools/doc_pictures.sh [BUILD_DIR]      (default build; needs tmux)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
docs=$root/docs
# The end-to-end helpers: a tmux session of our own in a scratch directory, keys and screens.
# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh" "$build/catprint" "$root/samples/SAMPLE.CAT"

start_catprint 80 25 --memory 600000 --printer page.png SAMPLE.CAT
open_sample

# The format screen discards keys typed ahead, so each key waits for the one before to show.
in_bar() { MARK=select marked | grep -qF -- "$1"; }
keys f
wait_for "Format Settings"
poll "the bar on Filename" in_bar "*Filename"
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

# answer PROMPT TEXT: types TEXT after PROMPT one key at a time (the field discards keys typed
# ahead), then Enter.
answer() {
  local prompt=$1 text=$2 i
  wait_for "${prompt%"${prompt##*[! ]}"}" # the screen shows no trailing blanks
  for ((i = 0; i < ${#text}; i++)); do
    keys -l "${text:i:1}"
    wait_for "$prompt${text:0:i+1}"
  done
  keys Enter
}

# shoot NAME KEY: prints with the view screen's KEY on the volume under the bar, keeps page 1.
shoot() {
  rm -f page-*.png
  keys v
  wait_for "Entries: 4"
  keys Down
  keys "$2"
  wait_for "<Y>es - to printer"
  keys y
  wait_gone "<Y>es - to printer"
  keys Escape
  wait_for "Format output"
  [[ -s page-1.png ]] || fail "no page-1.png for $1"
  cp page-1.png "$docs/$1.png"
}

# A listing with page headers on a 5 × 3 inch form: 50 characters, 18 lines.
keys s
answer "Enter Form Length to nearest 0.25 inch ->  " 3
answer "Enter Form Width to nearest 0.25 inch ->  " 5
wait_for "*Characters/line        50"
keys Escape
wait_for "Format output"
keys v
wait_for "Entries: 4"
keys h
wait_for "Page Header :   ON"
keys Escape
wait_for "Format output"
shoot listing s

# A label on the 3 1/2 × 1 inch label form.
keys f
wait_for "Format Settings"
keys s
answer "Enter Form Length to nearest 0.25 inch ->  " 1
answer "Enter Form Width to nearest 0.25 inch ->  " 3.5
wait_for "*Characters/line        35"
keys Escape
wait_for "Format output"
shoot label l

shoot insert i
keys Escape
wait_for "Confirm: (Y/N)?"
keys y
expect_sane_exit 0
echo "docs/listing.png docs/label.png docs/insert.png written"
