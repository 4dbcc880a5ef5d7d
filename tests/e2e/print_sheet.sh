#!/usr/bin/env bash
# Printing onto a sheet of labels from the screen: the single-volume listing of GAMES: of
# print_pdf.sh, its 3 1/2 x 1 inch forms printed with --sheet avery-5197 (4 x 1 1/2 inch
# labels, 2 x 6 a Letter sheet) into out.pdf: Letter pages, twelve forms a page, the first
# form's text in the first label. Too large a form for the labels (avery-5196, 2 3/4 inches)
# says so on the screen and prints nothing.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
for tool in pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian package poppler-utils)"
done
[[ -f /usr/share/libglabels-3.0/templates/avery-us-templates.xml ]] ||
  skip "glabels-data is not installed"
start_catprint 80 25 --memory 600000 --printer out.pdf --sheet avery-5197 SAMPLE.CAT
print_first_volume_and_leave

[[ -s out.pdf ]] || fail "no out.pdf"
"$(dirname "$CATPRINT")/catprint-render" --form 3.5x1 "$EXPECTED/games_listing.prn" expected.txt ||
  fail "catprint-render cannot render the expected printer bytes"
forms=$(grep -c '^page ' expected.txt)
info=$(pdfinfo out.pdf)
grep -q "^Pages: *$(((forms + 11) / 12))\$" <<<"$info" || fail "$forms forms, 12 a sheet: $info"
grep -q "^Page size: *612 x 792 pts" <<<"$info" || fail "5197 is a Letter sheet: $info"
# The first label: x0 = 3/16 inch, y0 = 1 inch, 1/16 inch of markup margin both ways (the
# form leaves room): the first form's text lies where it lies on the form, moved by that much.
render=$(dirname "$CATPRINT")/catprint-render
"$render" --form 3.5x1 --paper form "$EXPECTED/games_listing.prn" form.pdf || fail "no form.pdf"
first_word() {
  pdftotext -f 1 -l 1 -bbox "$1" - 2>/dev/null |
    sed -n 's/.*<word xMin="\([-0-9.]*\)" yMin="\([-0-9.]*\)".*>GAMES:<.*/\1 \2/p' | head -1
}
read -r fx fy < <(first_word form.pdf)
read -r x y < <(first_word out.pdf)
awk -v x="$x" -v y="$y" -v fx="$fx" -v fy="$fy" 'BEGIN {
  dx = x - (13.5 + 4.5 + fx); dy = y - (72 + 4.5 + fy)
  exit !(dx * dx < 0.01 && dy * dy < 0.01) }' ||
  fail "GAMES: at '$x $y', not at the first label's x0, y0 and margin plus '$fx $fy'"
# Every word where catprint-render puts the same bytes on the same sheet.
"$render" --form 3.5x1 --sheet avery-5197 "$EXPECTED/games_listing.prn" expected.pdf ||
  fail "catprint-render cannot put the expected bytes on the sheet"
cmp -s <(pdftotext -bbox out.pdf - 2>/dev/null | grep '<word') \
  <(pdftotext -bbox expected.pdf - 2>/dev/null | grep '<word') ||
  fail "the screen's run and catprint-render's place the words differently"

# A form larger than the labels: the message on the screen, nothing printed.
rm -f out.pdf
tm kill-session -t "$SESSION"
EXIT_EXPECTED=0
start_catprint 80 25 --memory 600000 --printer out.pdf --sheet avery-5196 SAMPLE.CAT
open_sample
one_column_format
keys v
wait_for "Entries: 4"
keys s
wait_for "Print Catalog"
keys y
wait_for "is larger than the labels of Avery 5196"
[[ ! -e out.pdf ]] || fail "a refused run wrote out.pdf"
pass
