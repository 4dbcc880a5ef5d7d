#!/usr/bin/env bash
# Today's long names from outside: a Joliet CD made by xorriso, catalogued by the real
# catprint-scan, found by catprint --find and printed with the ready-made listing form, the long
# names in the comment column; and names and arguments that hold terminal controls, shown as
# escapes in the messages of all three programs. Exits 77 (skipped) when xorriso is missing.
set -u
catprint=$1 render=$2 scan=$3 forms=$4
command -v xorriso >/dev/null || { echo "SKIP: xorriso is not installed"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-long-names.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() {
  echo "FAIL: $*"
  for f in stderr out.prn; do [[ -f $f ]] && { echo "---- $f ----"; tr -d '\r' <"$f"; }; done
  exit 1
}
tab=$'\t'

mkdir -p cd/Photos
echo a >"cd/Photos/My Holiday Photos 2026.jpg"
echo b >"cd/café menu.txt"
echo c >cd/README.TXT
touch -d '2026-08-01 12:00' "cd/Photos/My Holiday Photos 2026.jpg" "cd/café menu.txt" cd/README.TXT
xorriso -as mkisofs -quiet -J -V HOLIDAY -o holiday.iso cd 2>stderr || fail "xorriso failed"
"$scan" CD.CAT holiday.iso 2>stderr || fail "catprint-scan failed"
[[ ! -s stderr ]] || fail "catprint-scan wrote to stderr"

"$catprint" --find '*.jpg' CD.CAT >out 2>stderr || fail "--find found nothing"
[[ $(cat out) == "HOLIDAY:\\PHOTOS\\MYHOLI~1.JPG${tab}2${tab}2026-08-01${tab}My Holiday Photos 2026.jpg" ]] ||
  fail "--find: $(cat out)"
# The catalogue is in code page 437; --find writes UTF-8.
"$catprint" --find 'caf*' CD.CAT >out 2>stderr || fail "--find found no café"
[[ $(cat out) == "HOLIDAY:\\CAFÉME~1.TXT${tab}2${tab}2026-08-01${tab}café menu.txt" ]] ||
  fail "--find: $(cat out)"

"$catprint" --print listing --defaults "$forms/listing-letter.def" --printer out.prn CD.CAT \
  </dev/null 2>stderr || fail "the listing failed"
tr -d '\r' <out.prn | grep -q "MYHOLI~1.JPG  *2  8- 1-26 My Holiday Photos 2026.jpg" ||
  fail "the listing shows no long name"
# The printer takes code page 437: é is 0x82.
LC_ALL=C grep -q $'caf\x82 menu.txt' out.prn || fail "the listing shows no café"

# A control sequence that would retitle and clear the terminal, in a name on a disk and in the
# arguments of each program.
hostile=$'\e]0;owned\a\e[2J'
shown='\e]0;owned\x07\e[2J'
mkdir disk
echo junk >"disk/${hostile}.zip"
"$scan" DISK.CAT disk 2>stderr || fail "catprint-scan failed on the hostile name"
"$render" "${hostile}.prn" out.pdf 2>>stderr && fail "catprint-render read a file that is not there"
"$catprint" --find '*' "${hostile}.CAT" 2>>stderr && fail "catprint found in a missing catalogue"
"$scan" "--label=${hostile}" X.CAT disk 2>>stderr
LC_ALL=C grep -q $'[\e\a]' stderr && fail "a control character reached the terminal"
for program in catprint-scan catprint-render catprint catprint-scan; do
  grep -qF -- "$program: " stderr || fail "no message of $program"
done
(($(grep -cF -- "$shown" stderr) == 4)) || fail "not every message shows the name escaped"
echo PASS
