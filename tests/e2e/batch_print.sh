#!/usr/bin/env bash
# Printing from the command line with the real catprint, no terminal at all: a listing with the
# ready-made listing form, to a file and to a PDF, with nothing on standard output; and the exit
# statuses of an unknown volume, a printer that is not ready, a full device and a refusal.
set -u
catprint=$1
sample=$2
forms=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-batch.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$sample" SAMPLE.CAT
fail() {
  echo "FAIL: $*"
  for f in stdout stderr; do [[ -f $f ]] && { echo "---- $f ----"; cat "$f"; }; done
  exit 1
}
# batch STATUS ARGS...: runs catprint ARGS without a terminal; the exit status must be STATUS.
batch() {
  local want=$1
  shift
  setsid "$catprint" "$@" </dev/null >stdout 2>stderr
  local status=$?
  ((status == want)) || fail "catprint $* exited with $status, not $want"
  [[ ! -s stdout ]] || fail "catprint $* wrote to standard output"
}

batch 0 --defaults "$forms/listing-letter.def" --print listing --printer out.prn SAMPLE.CAT
[[ -s out.prn ]] || fail "nothing printed"
[[ ! -s stderr ]] || fail "messages from a run that printed"
grep -q "GAMES:          Bytes Free :" out.prn || fail "the listing lacks GAMES:"
# A catalogue whose path is longer than a screen line is found all the same.
deep=$work/$(printf 'folder%02d/' {1..12})
mkdir -p "$deep" && cp SAMPLE.CAT "$deep"
batch 0 --defaults "$forms/listing-letter.def" --print listing --printer deep.prn "${deep}sample.cat"
# The page header names the catalogue; the rest is the same.
cmp -s <(grep -av "^Catalog Name:" out.prn) <(grep -av "^Catalog Name:" deep.prn) ||
  fail "the catalogue at the end of a long path printed otherwise"

batch 0 --defaults "$forms/label-3.5.def" --print label --volume games --printer label.pdf --paper form \
  SAMPLE.CAT
unchecked=""
if command -v pdfinfo >/dev/null; then
  pdfinfo label.pdf | grep -q "^Page size: *198 x 198 pts" || fail "the label is not 2 3/4 inches square"
  # On A4 the label sits inside the margin --margin gives: nothing left of or above it.
  least_x_and_y() {
    pdftotext -bbox "$1" - | sed -n 's/.*<word xMin="\([-0-9.]*\)" yMin="\([-0-9.]*\)".*/\1 \2/p' |
      awk 'NR == 1 || $1 < x { x = $1 } NR == 1 || $2 < y { y = $2 } END { print x, y }'
  }
  for margin in 0 1; do
    batch 0 --defaults "$forms/label-3.5.def" --print label --volume games --paper a4 \
      --margin "$margin" --printer "label-$margin.pdf" SAMPLE.CAT
  done
  shift=$(awk -v a="$(least_x_and_y label-0.pdf)" -v b="$(least_x_and_y label-1.pdf)" 'BEGIN {
    split(a, zero, " "); split(b, one, " "); print one[1] - zero[1], one[2] - zero[2] }')
  awk -v s="$shift" 'BEGIN { split(s, d, " "); exit !(d[1] > 71.9 && d[1] < 72.1 && d[2] > 71.9 && d[2] < 72.1) }' ||
    fail "--margin 1 moved the label by $shift points, not 72 72"
else
  unchecked="the label's size: pdfinfo is not installed (Debian package poppler-utils)"
fi

batch 2 --defaults "$forms/label-3.5.def" --print label --volume nosuch SAMPLE.CAT
grep -qx "catprint: no volume named 'nosuch' in SAMPLE.CAT" stderr || fail "no word of the volume"
batch 3 --defaults "$forms/listing-letter.def" --print listing --wait 0 \
  --printer /dev/catprint-no-such-printer SAMPLE.CAT
grep -qx "catprint: PRINTER NOT READY" stderr || fail "no word of the printer"
batch 1 --defaults "$forms/listing-letter.def" --print listing --printer /dev/full SAMPLE.CAT
grep -qx "catprint: DEVICE WRITE FAULT" stderr || fail "no word of the device"
# The built-in settings: two columns of 24 characters on a 35-character line.
batch 1 --print listing --printer out2.prn SAMPLE.CAT
grep -q "^catprint: Too many Characters per line requested" stderr || fail "no word of the width"
batch 2 --print insert SAMPLE.CAT
grep -q "^catprint: --print insert needs --volume NAME" stderr || fail "no word of the volume"
[[ -z $unchecked ]] || { echo "SKIP: all else passed; unchecked: $unchecked"; exit 77; }
echo PASS
