#!/usr/bin/env bash
# Printing to a PDF target, end to end: the same single-volume listing of GAMES: as
# print_listing.sh, printed with --printer out.pdf. The PDF has the pages that catprint-render
# makes of the expected printer bytes, each 3 1/2 × 1 inch (the form size of the built-in
# settings), and pdftotext gives the printed lines back.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
for tool in pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian package poppler-utils)"
done
start_catprint 80 25 --memory 600000 --printer out.pdf --paper form SAMPLE.CAT
print_first_volume_and_leave

[[ -s out.pdf ]] || fail "no out.pdf"
info=$(pdfinfo out.pdf) || fail "pdfinfo cannot read out.pdf"
"$(dirname "$CATPRINT")/catprint-render" --form 3.5x1 "$EXPECTED/games_listing.prn" expected.txt ||
  fail "catprint-render cannot render the expected printer bytes"
pages=$(grep -c '^page ' expected.txt)
grep -q "^Pages: *$pages\$" <<<"$info" || fail "expected $pages pages: $info"
grep -q "^Page size: *252 x 72 pts" <<<"$info" || fail "expected 3.5 x 1 inch pages: $info"
# pdftotext lays out the text by its own judgement of the gaps: compare words, blanks squeezed.
text=$(pdftotext -layout out.pdf - | tr -s ' ')
for line in "GAMES: Bytes Free :" "README.TXT 2211" "DOOMISH.EXE 318022" "OPENINGS.DAT 90112"; do
  grep -qF -- "$line" <<<"$text" || fail "pdftotext lacks '$line': $text"
done
pass
