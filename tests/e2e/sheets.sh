#!/usr/bin/env bash
# Labels onto the sheets of glabels-data's templates, from the command line: where each label's
# text lands (pdftotext -bbox) against the template's own figures, the pages and their paper
# (pdfinfo), --first-label and --offset, the calibration page, the machine's paper (PAPERSIZE,
# PAPERCONF), the settings file and the refusals with their exit statuses.
set -u
catprint=$1
render=$2
sample=$3
forms=$4
templates=/usr/share/libglabels-3.0/templates
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-sheets.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$sample" SAMPLE.CAT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset PAPERSIZE PAPERCONF
skip() { echo "SKIP: $*"; exit 77; }
for tool in pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian package poppler-utils)"
done
[[ -f $templates/avery-us-templates.xml ]] || skip "glabels-data is not installed"
fail() {
  echo "FAIL: $*"
  for f in stdout stderr; do [[ -f $f ]] && { echo "---- $f ----"; head -c 3000 "$f"; }; done
  exit 1
}
# run STATUS COMMAND...: the exit status must be STATUS.
run() {
  local want=$1
  shift
  "$@" </dev/null >stdout 2>stderr
  local status=$?
  ((status == want)) || fail "$* exited with $status, not $want"
}
# word FILE TEXT [N]: "page x y" of the N-th word TEXT (default the first), in points.
word() {
  pdftotext -bbox "$1" - 2>/dev/null | awk -v text="$2" -v n="${3:-1}" '
    /<page / { page++ }
    /<word / {
      split($0, f, "\""); w = $0; sub(/.*">/, "", w); sub(/<.*/, "", w)
      if (w == text && ++seen == n) { print page, f[2], f[4]; exit }
    }'
}
# near A B: the figures are the same within 0.05 point.
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 0.05 && d > -0.05) }'; }
# expect_at FILE TEXT PAGE X Y: the word lies there.
expect_at() {
  local at
  at=$(word "$1" "$2")
  read -r page x y <<<"$at"
  { [[ $page == "$4" ]] && near "$x" "$5" && near "$y" "$6"; } ||
    fail "$2 of $1 at '$at', not page $4 at $5 $6 ($3)"
}
pt() { awk "BEGIN { print $1 }"; }
labels() { "$catprint" --print labels --defaults "$forms/$1" --printer "$2" "${@:3}" SAMPLE.CAT; }
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
# expect_label SHEET.pdf TEXT FIRST X0 Y0 DX DY NX PER_SHEET INSET_X INSET_Y: TEXT, found on
# page P of form.pdf (form P of the run), lies in label FIRST + P - 1 of the sheets (counted
# across, then down), where it lies on its form plus the label's place and the inset.
expect_label() {
  local fp fx fy n sheet across down
  read -r fp fx fy <<<"$(word form.pdf "$2")"
  n=$(($3 + fp - 2))
  sheet=$((n / $9 + 1))
  across=$((n % $9 % $8))
  down=$((n % $9 / $8))
  expect_at "$1" "$2" "form $fp" "$sheet" "$(pt "$4 + $across * $6 + ${10} + $fx")" \
    "$(pt "$5 + $down * $7 + ${11} + $fy")"
}

# Where the text lies on the form itself: each label a page of its own.
run 0 labels label-3.5.def form.pdf --paper form
# Avery 5196: 2 3/4 inch labels, 3 x 3, x0 = 1/8 in, y0 = 1/2 in, dx = 2 3/4 in, dy = 3 in; the
# form fills the label, so the markup margin leaves it where it is.
a5196=(9 36 198 216 3 9 0 0)
run 0 labels label-3.5.def sheet.pdf --sheet avery-5196
[[ $(pages sheet.pdf) == 1 ]] || fail "the labels take one sheet: $(pdfinfo sheet.pdf)"
pdfinfo sheet.pdf | grep -q "^Page size: *612 x 792 pts" || fail "5196 is a Letter sheet"
for volume in GAMES: WORK: SOURCE:; do expect_label sheet.pdf "$volume" 1 "${a5196[@]}"; done
# The same names in any case and with a blank; the first free label 7 of 9: 7, 8, 9, then a
# new sheet.
run 0 labels label-3.5.def first.pdf --sheet "AVERY 5196" --first-label 7
(($(pages first.pdf) == 2)) || fail "from label 7 the labels take two sheets"
for volume in GAMES: WORK: SOURCE:; do expect_label first.pdf "$volume" 7 "${a5196[@]}"; done
# --offset moves everything printed, in inches or millimetres.
run 0 labels label-3.5.def offset.pdf --sheet avery-5196 --offset 0.1in,-2mm
expect_label offset.pdf WORK: 1 "$(pt "9 + 7.2")" "$(pt "36 - 2 * 72 / 25.4")" 198 216 3 9 0 0
# Avery 5163: 4 x 2 inch labels, 2 x 5, x0 = 0.1625 in, y0 = 1/2 in, dx = 4.1875 in, dy = 2 in,
# markup margin 1/8 in. The 4 x 1 1/2 inch form fills the label across and leaves room down:
# inset down only.
run 0 labels label-5.25.def wide.pdf --sheet avery-5163
run 0 labels label-5.25.def form.pdf --paper form
for volume in GAMES: WORK: SOURCE:; do
  expect_label wide.pdf "$volume" 1 11.7 36 301.5 144 2 10 0 9
done
# A PNG target: an image a sheet.
run 0 labels label-3.5.def sheet.png --sheet avery-5196 --first-label 9
[[ -s sheet-1.png && -s sheet-2.png && ! -e sheet-3.png ]] || fail "two sheets, two images"

# Refusals: a form larger than the labels (1, naming both sizes; --fit scales it down), an
# unknown sheet (2, the nearest names), a first label past the sheet (2).
run 1 labels label-5.25.def big.pdf --sheet avery-5196
grep -q "the form (4 x 1.5 in) is larger than the labels of Avery 5196 (2.75 x 2.75 in)" stderr ||
  fail "the refusal names both sizes"
[[ ! -e big.pdf ]] || fail "a refused run wrote a PDF"
run 0 labels label-5.25.def big.pdf --sheet avery-5196 --fit
run 2 labels label-3.5.def x.pdf --sheet avery-5196x
grep -q "no label sheet named 'avery-5196x'; the nearest: Avery-5196" stderr ||
  fail "an unknown sheet offers the nearest names"
run 2 labels label-3.5.def x.pdf --sheet avery-5196 --first-label 10
grep -q "has labels 1 to 9" stderr || fail "a first label past the sheet says how many it has"
# An offset off the paper is a warning only.
run 0 labels label-3.5.def x.pdf --sheet avery-5196 --offset 1,0
grep -q "warning: the offset puts what is printed 0.88 in (22.2 mm) past the paper's edge" stderr ||
  fail "an offset off the paper is said"
# On plain paper too, once the form is known.
run 0 labels label-3.5.def x.pdf --paper letter --offset 6,0
grep -q "warning: the offset puts what is printed 0.50 in (12.7 mm) past the paper's edge" stderr ||
  fail "an offset off a plain sheet is said"
# A sheet is for the rendering targets: a file of printer bytes is told so and printed as ever.
run 0 labels label-3.5.def out.prn --sheet avery-5196
grep -q "warning: --sheet goes with FILE.pdf, FILE.png and cups: targets" stderr ||
  fail "a sheet for a byte target is said"
[[ -s out.prn ]] || fail "the bytes were not printed"
# Without glabels-data, --sheet names the package; nothing else changes.
CATPRINT_GLABELS_TEMPLATES=$work/none run 2 labels label-3.5.def x.pdf --sheet avery-5196
grep -q "install the Debian package glabels-data" stderr || fail "the missing package is named"
CATPRINT_GLABELS_TEMPLATES=$work/none run 0 labels label-3.5.def x.pdf

# One's own templates: a good one is used, a file that is no XML and a template without a layout
# are one line each and skipped.
mkdir -p data/catprint/templates
cat >data/catprint/templates/mine.xml <<'XML'
<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Home" part="Disk" size="A4" _description="My labels">
    <Label-rectangle id="0" width="3in" height="3in"><Markup-margin size="0.1in"/>
      <Layout nx="2" ny="2" x0="1in" y0="1in" dx="3.5in" dy="3.5in"/></Label-rectangle>
  </Template>
  <Template brand="Home" part="Broken" size="A4">
    <Label-rectangle id="0" width="3in" height="3in"/>
  </Template>
</Glabels-templates>
XML
echo "not < xml" >data/catprint/templates/junk.xml
run 0 labels label-3.5.def own.pdf --sheet home-disk
grep -q "junk.xml: not a template file" stderr || fail "a file that is no XML is said"
grep -q "template 'Home Broken' (line 7) has no layout: skipped" stderr ||
  fail "a template without a layout is said"
(($(wc -l <stderr) == 2)) || fail "one line each"
pdfinfo own.pdf | grep -q "^Page size: *595.27.* x 841.89 pts" || fail "Home Disk is an A4 sheet"
# 2.75 in on a 3 in label leaves room: inset by the markup margin both ways.
run 0 labels label-3.5.def form.pdf --paper form
expect_label own.pdf WORK: 1 72 72 252 252 2 4 7.2 7.2
rm data/catprint/templates/junk.xml

# Listing: by pattern and by label size.
run 0 "$catprint" --sheets --label-size 2.75x2.75
grep -q "^Avery-5196 .*US Letter .*2.75 x 2.75 in .* 9  Diskette Labels" stdout ||
  fail "--label-size 2.75x2.75 lists 5196"
! grep -q "Avery-5197" stdout || fail "--label-size lists other sizes"
run 0 "$catprint" --sheets=home
grep -q "^Home-Disk " stdout || fail "one's own sheets are listed"
run 1 "$catprint" --sheets no-such-sheet-anywhere

# The calibration page: one sheet, outlines, crosses and numbered rulers in both units.
run 0 "$render" --calibration --sheet avery-5196 cal.pdf
[[ $(pages cal.pdf) == 1 ]] || fail "the calibration page is one sheet"
for n in 1 10 200; do word cal.pdf "$n" | grep -q . || fail "the rulers lack $n"; done
run 2 "$render" --calibration cal.pdf
run 0 "$render" --calibration --sheet avery-5931-disc --offset 1,1mm cal.png

# The machine's paper: PAPERSIZE, then the file PAPERCONF names; the command line wins.
PAPERSIZE=a4 run 0 labels label-3.5.def p.pdf
pdfinfo p.pdf | grep -q "(A4)" || fail "PAPERSIZE=a4 gives A4: $(pdfinfo p.pdf)"
echo legal >papersize
PAPERCONF=$work/papersize run 0 labels label-3.5.def p.pdf
pdfinfo p.pdf | grep -q "^Page size: *612 x 1008" || fail "a papersize file of legal gives legal"
PAPERSIZE=a4 run 0 labels label-3.5.def p.pdf --paper letter
pdfinfo p.pdf | grep -q "(letter)" || fail "--paper wins over PAPERSIZE"
# Where none is set, letter; a setting that names no paper is said, and letter stands.
PAPERCONF=$work/none run 0 labels label-3.5.def p.pdf
pdfinfo p.pdf | grep -q "(letter)" || fail "without a paper set, letter"
PAPERSIZE=a13 run 0 labels label-3.5.def p.pdf
grep -q "warning: PAPERSIZE names no paper libpaper knows: 'a13'" stderr || fail "a13 is said"
pdfinfo p.pdf | grep -q "(letter)" || fail "a paper libpaper does not know gives letter"

# The settings file: its values stand where the command line gives none; a bad line names the
# file and line.
mkdir -p config/catprint
printf '# mine\nsheet = avery-5196\npaper = legal\nprinter = conf.pdf\n' >config/catprint/catprint.conf
run 0 "$catprint" --print labels --defaults "$forms/label-3.5.def" SAMPLE.CAT
{ [[ $(pages conf.pdf) == 1 ]] && pdfinfo conf.pdf | grep -q "(letter)"; } ||
  fail "the settings file's sheet and printer stand"
run 0 "$catprint" --print labels --defaults "$forms/label-3.5.def" --sheet avery-5197 --fit \
  --printer cl.pdf SAMPLE.CAT
pdftotext -bbox cl.pdf - | grep -q 'word xMin="2[0-9]\.' || fail "the command line's sheet wins"
# A paper on the command line sets the file's sheet aside.
run 0 "$catprint" --print labels --defaults "$forms/label-3.5.def" --paper a4 SAMPLE.CAT
{ (($(pages conf.pdf) > 1)) && pdfinfo conf.pdf | grep -q "(A4)"; } ||
  fail "--paper a4 puts the labels on A4 pages, not on the file's sheet"
# A sheet the file names that is none is refused with the file and line.
printf '\n\nsheet = avery-9999\n' >config/catprint/catprint.conf
run 2 "$catprint" --print labels --defaults "$forms/label-3.5.def" --printer x.pdf SAMPLE.CAT
grep -q "config/catprint/catprint.conf:3: no label sheet named 'avery-9999'; the nearest" stderr ||
  fail "an unknown sheet of the settings file is named with its file and line"
printf 'sheet = avery-5196\noffset = 1\n' >config/catprint/catprint.conf
run 2 "$catprint" --print labels --defaults "$forms/label-3.5.def" SAMPLE.CAT
grep -q "config/catprint/catprint.conf:2: offset takes DX,DY" stderr || fail "a bad line is named"
echo PASS
