#!/usr/bin/env bash
# catprint --find and --export from outside, as a script runs them: the lines and exit statuses
# of searches over one and two catalogues; usage errors; output that cannot be written, to a
# full standard output (/dev/full) and with --output onto a full file system (a 64 KiB tmpfs,
# mounted as root or in a user namespace; skipped where neither can be); an export stopped by
# SIGTERM; the progress line on a terminal, and none without one.
# Run as: find_export.sh CATPRINT SAMPLE_CAT MAKE_CATALOG CASE
set -u
catprint=$1 sample=$2 make_catalog=$3 case_name=$4
# shellcheck source=tests/e2e/cli_lib.sh
source "$(dirname "$0")/cli_lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-find.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$sample" SAMPLE.CAT
out=$work/stdout err=$work/stderr
tab=$'\t'

expect_stdout() {
  [[ $(cat "$out") == "$1" ]] || fail "unexpected output; wanted:"$'\n'"$1"
}

case $case_name in
  find)
    run 0 "$catprint" --find '*.exe' SAMPLE.CAT
    expect_stdout "GAMES:\\DOOMISH\\DOOMISH.EXE${tab}318022${tab}1991-05-14${tab}Shareware version 1.1
GAMES:\\CARDS.ARC\\SOLITR.EXE${tab}52340${tab}1991-05-14${tab}
GAMES:\\CARDS.ARC\\POKER.EXE${tab}61002${tab}1991-05-14${tab}
WORK:\\UTIL\\ZIP.ARC\\PKZIP.EXE${tab}42166${tab}1991-05-14${tab}
WORK:\\UTIL\\ZIP.ARC\\PKUNZIP.EXE${tab}29378${tab}1991-05-14${tab}
WORK:\\UTIL\\NORTON\\NU.EXE${tab}151203${tab}1991-05-14${tab}
WORK:\\UTIL\\NORTON\\NCD.EXE${tab}45910${tab}1991-05-14${tab}"
    [[ ! -s $err ]] || fail "a search that matched wrote to stderr"
    # The catalogue's name starts each line when there are several.
    cp SAMPLE.CAT OTHER.CAT
    run 0 "$catprint" --find 'readme.txt' SAMPLE.CAT OTHER.CAT
    expect_stdout "SAMPLE.CAT${tab}GAMES:\\README.TXT${tab}2211${tab}1991-05-14${tab}What is on this disk
OTHER.CAT${tab}GAMES:\\README.TXT${tab}2211${tab}1991-05-14${tab}What is on this disk"
    run 0 "$catprint" --find '*' --comment 'OFFICE DISK' SAMPLE.CAT
    expect_stdout "WORK:${tab}30720${tab}1992-03-07${tab}Office disk, more than a screenful"
    run 0 "$catprint" --find '*' --free 123904 SAMPLE.CAT
    expect_stdout "GAMES:${tab}123904${tab}1991-11-02${tab}Games box, disk 1
SOURCE:${tab}512000${tab}1992-06-21${tab}
EMPTY:${tab}1457664${tab}1992-07-01${tab}A formatted, empty disk"
    run 0 "$catprint" --find 'W*' --free=1e4 SAMPLE.CAT
    expect_stdout "WORK:${tab}30720${tab}1992-03-07${tab}Office disk, more than a screenful"
    run 1 "$catprint" --find '*.zip' SAMPLE.CAT
    [[ ! -s $out && ! -s $err ]] || fail "a search that found nothing printed something"
    run 1 "$catprint" --find '*' --free 1457665 SAMPLE.CAT
    # A catalogue that cannot be read: a message, the others searched, status 2.
    run 2 "$catprint" --find 'readme.txt' NOSUCH.CAT SAMPLE.CAT
    [[ $(cat "$err") == "catprint: cannot read the catalogue NOSUCH.CAT: File not found" ]] ||
      fail "no word of the missing catalogue"
    grep -q "^SAMPLE.CAT${tab}GAMES:\\\\README.TXT${tab}" "$out" || fail "SAMPLE.CAT was not searched"
    printf '1 24 lots 5986           FFFBAD:\r' >BAD.CAT
    run 2 "$catprint" --find '*' BAD.CAT
    [[ $(cat "$err") == "catprint: the catalogue BAD.CAT is damaged: it cannot be read" ]] ||
      fail "no word of the damaged catalogue"
    ;;
  usage)
    usage_error() {
      run 2 "$catprint" "$@"
      [[ $(sed -n 2p "$err") == "Try 'catprint --help'." && -n $(sed -n 1p "$err") ]] ||
        fail "catprint $* gave no usage error"
      [[ ! -s $out ]] || fail "a usage error wrote to stdout"
    }
    usage_error --find '*' --find '*.zip' SAMPLE.CAT
    grep -qxF "catprint: option '--find' may be given only once" "$err" || fail "two --find"
    usage_error --export csv --find '*' SAMPLE.CAT
    grep -qxF "catprint: option '--find' cannot go with '--export'" "$err" || fail "--export --find"
    usage_error --print listing --export csv SAMPLE.CAT
    usage_error --find --comment games SAMPLE.CAT
    grep -qxF "catprint: option '--find' needs a PATTERN before '--comment' ('*' matches every name)" "$err" ||
      fail "--find without its pattern"
    usage_error --export xml SAMPLE.CAT
    usage_error --export csv SAMPLE.CAT SAMPLE.CAT
    usage_error --output x.csv SAMPLE.CAT
    usage_error --comment x SAMPLE.CAT
    usage_error --export json --raw SAMPLE.CAT
    grep -qxF "catprint: --raw goes with --export csv" "$err" || fail "--raw without csv"
    run 0 "$catprint" --help
    for option in "--find PATTERN" "--comment TEXT" "--free BYTES" "--export FORMAT" "--output FILE" "--raw"; do
      grep -q -- "^  $option " "$out" || fail "--help does not describe $option"
    done
    for mode in find export; do
      tr '\n' ' ' <"$out" | sed 's/Exit status of/\n&/g' | grep "^Exit status of --$mode:" |
        grep -q '128 + N ended by signal N' ||
        fail "--help names no 128 + N exit of --$mode"
    done
    ;;
  export)
    # Every format goes to standard output or, replaced whole, to --output FILE.
    for format in csv json html text; do
      run 0 "$catprint" --export "$format" SAMPLE.CAT
      mv "$out" "stdout.$format"
      echo old >"out.$format"
      run 0 "$catprint" --export "$format" --output "out.$format" SAMPLE.CAT
      [[ ! -s $out && ! -s $err ]] || fail "--export $format --output wrote to stdout or stderr"
      cmp -s "stdout.$format" "out.$format" || fail "--output out.$format differs from stdout"
    done
    [[ -z $(find . -maxdepth 1 -name '.*' ! -name .) ]] || fail "temporary files left behind: $(ls -A)"
    run 2 "$catprint" --export csv NOSUCH.CAT
    [[ $(cat "$err") == "catprint: cannot read the catalogue NOSUCH.CAT: File not found" ]] ||
      fail "no word of the missing catalogue"
    ;;
  dev_full)
    "$catprint" --export csv SAMPLE.CAT >/dev/full 2>"$err"
    (($? == 1)) || fail "--export to a full standard output did not exit 1"
    [[ $(cat "$err") == "catprint: cannot write the export to standard output: No space left on device" ]] ||
      fail "no word of the full standard output"
    "$catprint" --find '*' SAMPLE.CAT >/dev/full 2>"$err"
    (($? == 2)) || fail "--find to a full standard output did not exit 2"
    [[ $(cat "$err") == "catprint: cannot write the matches: No space left on device" ]] ||
      fail "no word of the full standard output"
    ;;
  full_disk)
    # A file system of 64 KiB, too small for the export of 20,000 entries.
    "$make_catalog" --entries 20000 BIG.CAT 2>/dev/null || fail "make_catalog failed"
    mkdir small
    cat >inner.sh <<'EOF'
mount -t tmpfs -o size=64k tmpfs small 2>/dev/null || exit 77
printf 'old export\n' >small/out.csv
"$1" --export csv --output small/out.csv BIG.CAT >stdout 2>stderr
echo $? >status
cat small/out.csv >left.csv
ls -A small >left.names
umount small
EOF
    if [[ $(id -u) == 0 ]]; then
      sh inner.sh "$catprint"
    else
      unshare -rm sh inner.sh "$catprint" 2>/dev/null
    fi
    (($? != 77)) || {
      echo "SKIP: no small file system can be mounted here (neither as root nor in a user namespace)"
      exit 77
    }
    [[ $(cat status) == 1 ]] || fail "an export onto a full disk exited $(cat status), not 1"
    [[ $(cat stderr) == "catprint: cannot write small/out.csv: No space left on device (the file is as it was)" ]] ||
      fail "no word of the full disk: $(cat stderr)"
    [[ $(cat left.csv) == "old export" ]] || fail "the old file was not left whole"
    [[ $(cat left.names) == "out.csv" ]] || fail "files left on the full disk: $(cat left.names)"
    ;;
  progress)
    command -v script >/dev/null || { echo "SKIP: script (util-linux) is missing"; exit 77; }
    "$make_catalog" --entries 20000 BIG.CAT 2>/dev/null || fail "make_catalog failed"
    # Standard error on a terminal, the export into a pipe that is read only after a second.
    script -qec "'$catprint' --export csv BIG.CAT | (sleep 1; wc -c >bytes)" typescript >/dev/null
    line=$(tr '\r' '\n' <typescript | grep 'catprint: volume' | tail -1)
    [[ $line =~ ^catprint:\ volume\ ([0-9]+)\ of\ ([0-9]+),\ [0-9.]+\ MB,\ [0-9.]+\ s\ *$ ]] ||
      fail "no progress line on the terminal: $(cat -v typescript)"
    [[ ${BASH_REMATCH[1]} == "${BASH_REMATCH[2]}" ]] || fail "the last progress line is not the end: $line"
    (($(cat bytes) > 1000000)) || fail "the export was cut short"
    # Without a terminal, nothing.
    "$catprint" --export csv BIG.CAT 2>"$err" | (sleep 1; cat >/dev/null)
    [[ ! -s $err ]] || fail "a progress line without a terminal"
    ;;
  signal)
    # SIGTERM or SIGQUIT while the export is being written: the program ends with the signal,
    # the old file is as it was and the temporary file beside it is gone. One left by SIGKILL
    # goes with the next export to the file. Job control on, so a background job keeps SIGQUIT.
    set -m
    "$make_catalog" --entries 1000000 BIG.CAT 2>/dev/null || fail "make_catalog failed"
    start_export() {
      "$catprint" --export json --output out.json BIG.CAT 2>"$err" &
      pid=$!
      await_file '.out.json.*' "the export's temporary file never showed"
    }
    for sig in TERM QUIT; do
      echo "old export" >out.json
      start_export
      kill -"$sig" "$pid"
      wait "$pid"
      status=$?
      want=$((128 + $(kill -l "$sig")))
      ((status == want)) || fail "the export stopped by SIG$sig exited $status, not $want"
      [[ $(cat out.json) == "old export" ]] || fail "the old file was not left whole (SIG$sig)"
      ! compgen -G '.out.json.*' >/dev/null || fail "the temporary file was left behind (SIG$sig)"
      ! compgen -G 'core*' >/dev/null || fail "SIG$sig left a core file"
    done
    start_export
    kill -KILL "$pid"
    wait "$pid"
    compgen -G '.out.json.*' >/dev/null || fail "SIGKILL left no temporary file to clear"
    run 0 "$catprint" --export json --output out.json SAMPLE.CAT
    ! compgen -G '.out.json.*' >/dev/null || fail "the next export left the SIGKILL's file: $(ls -A)"
    # Onto a FIFO whose reader reads nothing the export waits in a write, which the signal
    # may cut short after part of its bytes: the export still ends at once.
    mkfifo stalled
    # shellcheck disable=SC2217 # the reader opens the FIFO and never reads it
    sleep 60 <stalled &
    reader=$!
    "$catprint" --export csv --output stalled BIG.CAT 2>"$err" &
    pid=$!
    sleep 1
    kill -TERM "$pid"
    for _ in {1..20}; do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid" "$reader"; fail "SIGTERM did not end an export waiting for its reader"; }
    wait "$pid"
    (($? == 143)) || fail "the export waiting for its reader did not end with SIGTERM"
    kill "$reader"
    ;;
  output_kinds)
    # An --output that is no file to replace is written as it is open, with no temporary file:
    # /dev/stdout onto a log opened with >> appends, between the lines around it.
    "$catprint" --export csv SAMPLE.CAT >expected.csv || fail "no export to standard output"
    echo old >log
    { echo before; "$catprint" --export csv --output /dev/stdout SAMPLE.CAT; echo after; } >>log ||
      fail "--output /dev/stdout onto >> failed"
    { echo old; echo before; cat expected.csv; echo after; } >wanted
    cmp -s log wanted || fail "--output /dev/stdout did not append to the log: $(head -3 log)"
    run 0 "$catprint" --export csv --output /proc/self/fd/3 SAMPLE.CAT 3>>log
    { cat wanted expected.csv; } >wanted2
    cmp -s log wanted2 || fail "--output /proc/self/fd/3 did not append"
    run 0 "$catprint" --export csv --output /dev/null SAMPLE.CAT
    [[ -c /dev/null && ! -s $err ]] || fail "--output /dev/null was not written as a device"
    "$catprint" --export csv --output /dev/stdout SAMPLE.CAT | cmp -s - expected.csv ||
      fail "--output /dev/stdout on a pipe differs"
    mkfifo fifo
    cat fifo >from_fifo &
    run 0 "$catprint" --export csv --output fifo SAMPLE.CAT
    wait
    cmp -s from_fifo expected.csv || fail "--output FIFO differs"
    [[ -p fifo ]] || fail "the FIFO was replaced"
    run 1 "$catprint" --export csv --output /dev/full SAMPLE.CAT
    [[ $(cat "$err") == "catprint: cannot write /dev/full: No space left on device" ]] ||
      fail "no word of the full device: $(cat "$err")"
    [[ -z $(find . -maxdepth 1 -name '.*' ! -name .) ]] || fail "temporary files left behind: $(ls -A)"
    # The catalogue read is never the output, by whatever name.
    cp SAMPLE.CAT before.cat
    ln -s SAMPLE.CAT link.cat
    for name in SAMPLE.CAT link.cat ./SAMPLE.CAT; do
      run 2 "$catprint" --export csv --output "$name" SAMPLE.CAT
      [[ $(cat "$err") == "catprint: refusing to write the export over the catalogue it reads: $name" ]] ||
        fail "no refusal of --output $name: $(cat "$err")"
      cmp -s SAMPLE.CAT before.cat || fail "the catalogue was changed by --output $name"
    done
    # shellcheck disable=SC2094 # the export onto its own catalogue is what is tested
    "$catprint" --export csv SAMPLE.CAT >>SAMPLE.CAT 2>"$err"
    (($? == 2)) || fail "an export onto >> its own catalogue was not refused"
    [[ $(cat "$err") == "catprint: refusing to write the export over the catalogue it reads: standard output" ]] ||
      fail "no refusal of >> SAMPLE.CAT: $(cat "$err")"
    cmp -s SAMPLE.CAT before.cat || fail "the catalogue was changed by >> SAMPLE.CAT"
    run 1 "$catprint" --export csv --output no/such/out.csv SAMPLE.CAT
    [[ $(cat "$err") == "catprint: cannot write no/such/out.csv: the folder no/such: No such file or directory (the file is as it was)" ]] ||
      fail "the missing folder is not named: $(cat "$err")"
    ;;
  html_print)
    # The HTML page printed by Chromium fills its pages, folders that start closed included.
    command -v chromium >/dev/null || { echo "SKIP: chromium is missing"; exit 77; }
    command -v pdftotext >/dev/null || { echo "SKIP: pdftotext (poppler-utils) is missing"; exit 77; }
    "$make_catalog" --entries 1500 --volumes 2 P.CAT 2>/dev/null || fail "make_catalog failed"
    run 0 "$catprint" --export html --output p.html P.CAT
    grep -q '<details><summary>' p.html || fail "no folder starts closed"
    HOME=$work timeout 60 chromium --headless=new --no-sandbox --disable-gpu --no-pdf-header-footer \
      --print-to-pdf="$work/p.pdf" "file://$work/p.html" >/dev/null 2>&1 || fail "chromium printed nothing"
    pages=$(pdfinfo p.pdf | awk '/^Pages:/ { print $2 }')
    rows=$("$catprint" --export csv P.CAT | wc -l)
    first=$(pdftotext -f 1 -l 1 -layout p.pdf - | grep -c .)
    ((first >= 40)) || fail "page 1 holds $first lines"
    ((pages * 30 <= rows)) || fail "$rows rows take $pages pages"
    "$catprint" --find '*.*' P.CAT | cut -f1 | sed 's/.*\\//' | sort -u >names
    pdftotext -layout p.pdf - | tr -s ' ' '\n' | sort -u >printed
    missing=$(comm -23 names printed | head -5)
    [[ -z $missing ]] || fail "names not printed: $missing"
    ;;
  *) fail "unknown case $case_name" ;;
esac
echo PASS
