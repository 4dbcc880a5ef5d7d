#!/usr/bin/env bash
# A folder of today's files catalogued with the real catprint-scan and printed with the real
# catprint and the ready-made listing form: files of 2000, 2026 and 2099 print as 00, 26 and 99,
# and with "Print contents of archives" on, a ZIP, a 7z and a TGZ print their members indented
# under them, with no heading of their own. Exits 77 (skipped) when an archiver is missing.
set -u
catprint=$1
scan=$2
forms=$3
for tool in zip 7z tar; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-scan-print.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() {
  echo "FAIL: $*"
  for f in stderr out.prn arc.prn; do [[ -f $f ]] && { echo "---- $f ----"; tr -d '\r' <"$f"; }; done
  exit 1
}

mkdir -p big members
echo a >big/Y2K.TXT
echo b >big/NOW.TXT
echo c >big/LATE.TXT
echo m >members/readme.txt
touch -d '2000-01-01 12:00' big/Y2K.TXT
touch -d '2026-12-25 12:00' big/NOW.TXT members/readme.txt
touch -d '2099-06-30 12:00' big/LATE.TXT
(cd members && zip -q ../big/DOCS.ZIP readme.txt && 7z a -bso0 -bsp0 ../big/SRC.7Z readme.txt &&
  tar czf ../big/WEB.TGZ readme.txt) || fail "the archivers failed"
"$scan" --label BIG BIG.CAT big 2>stderr || fail "catprint-scan failed"

"$catprint" --print listing --defaults "$forms/listing-letter.def" --printer out.prn BIG.CAT \
  </dev/null 2>stderr || fail "the listing failed"
for row in 'Y2K.TXT  *2  1- 1-00' 'NOW.TXT  *2 12-25-26' 'LATE.TXT  *2  6-30-99'; do
  tr -d '\r' <out.prn | grep -q "^  $row" || fail "no row $row"
done

# Line 129 of the defaults file is "Print contents of archives".
tr -d '\r' <"$forms/listing-letter.def" | sed '129s/.*/TRUE/' | sed 's/$/\r/' >arcs.def
"$catprint" --print listing --defaults arcs.def --printer arc.prn BIG.CAT </dev/null 2>stderr ||
  fail "the listing with archives failed"
listing=$(tr -d '\r' <arc.prn)
for archive in DOCS.ZIP SRC.7Z WEB.TGZ; do
  grep -A1 "^  $archive " <<<"$listing" | tail -n 1 | grep -q '^    README.TXT  *2 12-25-26' ||
    fail "$archive is not followed by its member, indented"
done
(($(grep -c 'Bytes Free' <<<"$listing") == 1)) || fail "an archive has a heading of its own"
echo PASS
