#!/usr/bin/env bash
# ncdu exports catalogued by the real catprint-scan: a tree that ncdu -o wrote gives the volume
# that scanning the tree itself gives (but for the free space, which the export does not hold);
# catprint's own export of a volume comes back as that volume, so export, scan and export again
# give the same bytes, the catalogue too; a file that is no export of version 1, a cut one and
# ncdu 2's binary one are refused with the catalogue as it was; a folder nested past what a path
# holds is left out with a line, and 100,000 files in one folder are read.
# Run as: ncdu_import.sh CATPRINT CATPRINT_SCAN
set -u
catprint=$1 scan=$2
command -v ncdu >/dev/null || { echo "SKIP: ncdu is not installed"; exit 77; }
command -v zip >/dev/null || { echo "SKIP: zip is not installed"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-ncdu.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() {
  echo "FAIL: $*"
  [[ -f stderr ]] && { echo "---- stderr ----"; cat stderr; }
  exit 1
}
# The catalogue as its text export draws it, without the volume's free space.
tree_of() {
  "$catprint" --export text "$1" | sed -E '1s/\([0-9]+ bytes free, /(/'
}

mkdir -p disk/sub "disk/Long Name Folder" members
echo hello >disk/a.txt
echo x >"disk/My Holiday Photos 2026.jpg"
echo y >"disk/sub/café.txt"
echo z >"disk/Long Name Folder/inner.doc"
printf 'a.txt A letter\r\n' >disk/DESCRIPT.ION
echo m >members/readme.txt
(cd members && zip -q ../disk/DOCS.ZIP readme.txt) || fail "zip failed"
find disk members -exec touch -d '2026-05-06 12:34:56' {} +

# ncdu's export of the tree, and the tree itself, but what ncdu does not read: the members of
# an archive and the descriptions of a DESCRIPT.ION.
mkdir plain
cp -a disk/. plain/
rm plain/DOCS.ZIP plain/DESCRIPT.ION
ncdu -o tree.json -e plain 2>/dev/null || fail "ncdu -o failed"
"$scan" --label DISK FROM_NCDU.CAT tree.json 2>stderr || fail "the export was not catalogued"
"$scan" --label DISK PLAIN.CAT plain 2>stderr || fail "the tree was not catalogued"
[[ $(tree_of FROM_NCDU.CAT) == "$(tree_of PLAIN.CAT)" ]] ||
  fail "the export and the tree differ:"$'\n'"$(diff <(tree_of FROM_NCDU.CAT) <(tree_of PLAIN.CAT))"
# Names that are numbered (CATPRI~1.1, CATPRI~2.1) are numbered in the order of the names, as
# the scan of the folder numbers them, whatever order the export lists them in.
mkdir -p numbered
echo r >numbered/catprint-render.1
echo ss >numbered/catprint-scan.1
touch -d '2026-05-06 12:34:56' numbered/* numbered
mtime=$(stat -c %Y numbered/catprint-scan.1)
printf '[1,2,{"progname":"ncdu","progver":"1.18","timestamp":%s},\n[{"name":"numbered","mtime":%s},
{"name":"catprint-scan.1","asize":3,"mtime":%s},\n{"name":"catprint-render.1","asize":2,"mtime":%s}]]' \
  "$mtime" "$mtime" "$mtime" "$mtime" >numbered.json
"$scan" --label N N_NCDU.CAT numbered.json 2>stderr || fail "numbered.json was not catalogued"
"$scan" --label N N_TREE.CAT numbered 2>stderr || fail "the numbered tree was not catalogued"
[[ $(tree_of N_NCDU.CAT) == "$(tree_of N_TREE.CAT)" ]] ||
  fail "the numbered names differ:"$'\n'"$(diff <(tree_of N_NCDU.CAT) <(tree_of N_TREE.CAT))"
# Named by the last part of its root without --label.
"$scan" NAMED.CAT tree.json 2>stderr || fail "the export was not catalogued without --label"
"$catprint" --export text NAMED.CAT | head -1 | grep -q '^PLAIN:' || fail "the volume is not PLAIN:"
"$scan" --label DISK FROM_TREE.CAT disk 2>stderr || fail "the tree was not catalogued"

# catprint's export of one volume, scanned, exported again: the same bytes, the catalogue too.
mkdir again
cp FROM_TREE.CAT again/ONE.CAT
"$catprint" --export ncdu --output ONE.json again/ONE.CAT || fail "the export failed"
"$scan" ONE.CAT ONE.json 2>stderr || fail "catprint's export was not catalogued"
cmp -s ONE.CAT again/ONE.CAT || fail "the catalogue did not come back byte for byte"
mv ONE.CAT again/ONE.CAT
"$catprint" --export ncdu --output TWO.json again/ONE.CAT || fail "the second export failed"
cmp -s ONE.json TWO.json || fail "export, scan and export again differ"
grep -q '"x-comment":"A letter"' TWO.json || fail "the comment did not come back"

# Refused, with the catalogue as it was.
cp FROM_TREE.CAT KEPT.CAT
printf '[2,0,{},[{"name":"x"}]]' >v2.json
printf '[1,2,{},[{"name":"x"},{"name":"cu' >cut.json
printf '\277ncduEX1\0\0\0\0' >binary.json
for bad in v2 cut binary; do
  "$scan" --append KEPT.CAT "$bad.json" 2>stderr && fail "$bad.json was taken"
  grep -q "^catprint-scan: $bad.json: not an ncdu export catprint-scan reads (" stderr ||
    fail "no word of what is wrong with $bad.json"
  cmp -s KEPT.CAT FROM_TREE.CAT || fail "$bad.json changed the catalogue"
done
grep -q "major version 2, not 1" <("$scan" X.CAT v2.json 2>&1) || fail "the version is not named"

# Deep and wide: 300 folders nested (paths past 255 characters), 100,000 files in one folder.
python3 - <<'PY' || fail "python3 made no exports"
deep = '[1,2,{},[{"name":"deep"}' + ''.join(',[{"name":"d%d"},{"name":"f","asize":1}' % i
                                           for i in range(300)) + ']' * 300 + ']]'
open('deep.json', 'w').write(deep)
wide = ['[1,2,{},[{"name":"wide"}']
wide += [',{"name":"file number %d.txt","asize":%d,"mtime":1700000000}' % (i, i)
         for i in range(100000)]
open('wide.json', 'w').write(''.join(wide) + ']]')
PY
"$scan" DEEP.CAT deep.json 2>stderr || fail "the deep export was not catalogued"
grep -q "folder left out: its path in the catalogue would pass 255 characters" stderr ||
  fail "no word of the folder left out"
"$scan" WIDE.CAT wide.json 2>stderr || fail "the wide export was not catalogued"
[[ $("$catprint" --export text WIDE.CAT | tail -1) == "1 volume, 100000 files" ]] ||
  fail "the wide folder lost files"
echo PASS
