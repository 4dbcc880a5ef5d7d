#!/usr/bin/env bash
# Deep trees and a huge folder, catalogued with the real catprint-scan and printed with the real
# catprint and the ready-made listing form: every file of a tree of folders twenty deep (paths of
# about 190 characters) is in the listing, every file of a chain of 1,000 folders as deep as a
# folder's path of 255 characters goes, and every one of a folder of 100,000 files.
set -u
catprint=$1
scan=$2
forms=$3
# shellcheck source=tests/e2e/cli_lib.sh
source "$(dirname "$0")/cli_lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-deep.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
out=$work/stdout
err=$work/stderr
# print CATALOGUE OUT: the listing of every volume.
print() {
  run 0 "$catprint" --print listing --defaults "$forms/listing-letter.def" --printer "$2" "$1"
}
# The names FNNNN.TXT in a file, sorted.
files() {
  tr -d '\r' <"$1" | grep -o 'F[0-9]\{4,6\}\.TXT' | sort
}

# chain TOP NAME LEVELS: folders NAME nested LEVELS deep under TOP, a file FNNNN.TXT in each.
chain() {
  local path=$1 files=() level
  for ((level = 1; level <= $3 + 1; level++)); do
    files+=("$path/$(printf 'F%04d.TXT' "$level")")
    path=$path/$2
  done
  mkdir -p "${path%/*}" && printf '%s\0' "${files[@]}" | xargs -0 touch
}

# Twenty levels of 8-character folders.
chain documents projects 20 || fail "the tree could not be made"
run 0 "$scan" --label DOCUMENTS TREE.CAT documents
grep -q 'DOCUMENTS:\(\\PROJECTS\)\{20\}'$'\r' TREE.CAT || fail "the deepest path is not catalogued"
print TREE.CAT tree.prn
[[ $(files tree.prn) == $(seq -f 'F%04g.TXT' 1 21) ]] ||
  fail "the listing lacks files of the tree: $(files tree.prn | tr '\n' ' ')"

# A chain of 1,000 folders of one letter: the folder of level L has a path of 6 + 2 (L - 1)
# characters (CHAIN:\D\D...), so those of levels 1 to 125 fit in 255 characters. Every file of
# theirs is printed (catprint-scan leaves the deeper folders out, with a message).
chain chain d 999 || fail "the chain could not be made"
run 0 "$scan" --label CHAIN CHAIN.CAT chain
print CHAIN.CAT chain.prn
[[ $(files chain.prn) == $(seq -f 'F%04g.TXT' 1 125) ]] ||
  fail "the listing has $(files chain.prn | wc -l) of the 125 files whose folders fit"
[[ $(files chain.prn) == $(files CHAIN.CAT) ]] ||
  fail "the listing has $(files chain.prn | wc -l) of the $(files CHAIN.CAT | wc -l) files catalogued"

# A folder of 100,000 files, in the catalogue's own format.
{
  printf '1 8 0 7334           FFTHUGE:\r\n1 16 -1 7334           TFTHUGE:\r\nHUGE:\r\n'
  seq 1 100000 | awk '{ printf "1 32 %d 7334 12:00:00  F%sFF%06d.TXT\r\n", $1, ($1 < 100000 ? "T" : "F"), $1 }'
} >HUGE.CAT
print HUGE.CAT huge.prn
[[ $(files huge.prn) == $(seq -f 'F%06g.TXT' 1 100000) ]] ||
  fail "the listing has $(files huge.prn | wc -l) of the 100,000 files"
echo PASS
