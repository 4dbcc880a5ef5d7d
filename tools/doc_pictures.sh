#!/usr/bin/env bash
# Makes the pictures of docs/: the real catprint prints a listing, a label and an insert of the
# sample catalogue with the ready-made forms, each to a PNG target; the first page of each is
# kept. The sample's HTML export, as headless Chromium draws it, becomes docs/export.png (the
# chromium package; without it that picture is left as it is).
#
#   tools/doc_pictures.sh [BUILD_DIR]      (default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
forms=$root/share/catprint/forms
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$root/samples/SAMPLE.CAT" .

# picture NAME FORM WHAT VOLUME
picture() {
  "$build/catprint" --print "$3" --volume "$4" --defaults "$forms/$2" --printer page.png --paper form \
    SAMPLE.CAT </dev/null
  cp page-1.png "$root/docs/$1.png"
  rm -f page-*.png
}
picture listing listing-letter.def volume WORK
picture label label-5.25.def label GAMES
picture insert insert-5x5.def insert GAMES
echo "docs/listing.png docs/label.png docs/insert.png written"

chromium=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $chromium ]]; then
  echo "chromium is missing: docs/export.png not made" >&2
  exit 0
fi
"$build/catprint" --export html --output SAMPLE.html SAMPLE.CAT </dev/null
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --user-data-dir="$work/chromium"
  --hide-scrollbars "--window-size=1000,1400" --screenshot="$root/docs/export.png")
# Chromium's sandbox does not run as root.
if [[ $(id -u) == 0 ]]; then flags+=(--no-sandbox); fi
"$chromium" "${flags[@]}" "file://$work/SAMPLE.html" 2>/dev/null
echo "docs/export.png written"
