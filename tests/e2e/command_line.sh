#!/usr/bin/env bash
# The command lines of the three programs, without a terminal: --help, -h and --version on
# stdout with status 0; usage errors as "prog: message" and "Try 'prog --help'." on stderr with
# status 2; --opt=value beside --opt value; "-" as catprint-render's standard input and output;
# the reasons for a printer target that cannot be opened and a defaults file that cannot be read.
# Run as: command_line.sh CATPRINT CATPRINT_RENDER CATPRINT_SCAN SAMPLE_CAT FORMS_DIR CASE
set -u
catprint=$1 render=$2 scan=$3 sample=$4 forms=$5 case_name=$6
stream=$(cd "$(dirname "$0")" && pwd)/expected/games_listing.prn
# shellcheck source=tests/e2e/cli_lib.sh
source "$(dirname "$0")/cli_lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-cli.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
out=$work/stdout err=$work/stderr

# usage_error PROG MESSAGE: stderr is exactly the message and the hint; nothing on stdout.
usage_error() {
  local prog=$1 message=$2
  [[ $(cat "$err") == "$prog: $message"$'\n'"Try '$prog --help'." ]] ||
    fail "expected the usage error '$prog: $message'"
  [[ ! -s $out ]] || fail "a usage error wrote to stdout"
}

case $case_name in
  help)
    for tool in "$catprint" "$render" "$scan"; do
      prog=$(basename "$tool")
      for flag in --help -h; do
        run 0 "$tool" "$flag"
        grep -q "^usage: $prog " "$out" || fail "$prog $flag: no usage line on stdout"
        grep -q -- '^  -h, --help ' "$out" || fail "$prog $flag: no line for --help"
        [[ ! -s $err ]] || fail "$prog $flag wrote to stderr"
      done
    done
    run 0 "$catprint" --help
    grep -qF -- "$forms" "$out" || fail "--help does not name the forms folder $forms"
    # Installed, the forms are found beside the program's bin folder.
    mkdir -p usr/bin usr/share/catprint/forms && cp "$catprint" usr/bin/
    run 0 usr/bin/catprint --help
    grep -qF -- "$(pwd -P)/usr/share/catprint/forms" "$out" || fail "--help does not name the installed forms"
    ;;
  version)
    for tool in "$catprint" "$render" "$scan"; do
      prog=$(basename "$tool")
      run 0 "$tool" --version
      [[ $(cat "$out") =~ ^$prog\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$prog --version"
      [[ ! -s $err ]] || fail "$prog --version wrote to stderr"
    done
    ;;
  bogus)
    for tool in "$catprint" "$render" "$scan"; do
      prog=$(basename "$tool")
      run 2 "$tool" --bogus
      usage_error "$prog" "unrecognized option '--bogus'"
    done
    run 2 "$catprint" --printer
    usage_error catprint "option '--printer' needs a value"
    run 2 "$render" in.prn out.pdf --form
    usage_error catprint-render "option '--form' needs a value"
    # A form of no quarter inch would be the continuous paper.
    for form in 0.1x0.1 3.5x0.2; do
      run 2 "$render" --form "$form" in.prn out.pdf
      usage_error catprint-render "option '--form' takes inches from 0.25 to 100, e.g. 3.5x1, not '$form'"
    done
    run 2 "$scan" --append=yes x.cat .
    usage_error catprint-scan "option '--append' takes no value"
    run 2 "$render" --to png - -
    usage_error catprint-render "PNG pages go to files OUT-1.png, OUT-2.png, ...: OUT must end in .png"
    ;;
  equals)
    mkdir disk && echo hello >disk/readme.txt
    run 0 "$scan" --label=FOO foo.cat disk
    grep -q 'FOO:' foo.cat || fail "--label=FOO did not name the volume"
    run 0 "$render" --form=3.5x1 "$stream" joined.txt
    run 0 "$render" --form 3.5x1 "$stream" apart.txt
    cmp -s joined.txt apart.txt || fail "--form=3.5x1 and --form 3.5x1 render differently"
    ;;
  dash)
    run 0 "$render" --form 3.5x1 "$stream" file.txt
    # IN "-": standard input; OUT "-": standard output, a PDF unless --to says otherwise.
    "$render" --form 3.5x1 - piped.txt <"$stream" 2>"$err" || fail "IN - was not read"
    cmp -s file.txt piped.txt || fail "IN - renders differently from the file"
    "$render" --form 3.5x1 --to txt - - <"$stream" >"$out" 2>"$err" || fail "--to txt - -"
    cmp -s file.txt "$out" || fail "OUT - with --to txt is not the text dump"
    "$render" --form 3.5x1 "$stream" - >"$out" 2>"$err" || fail "OUT - did not write a PDF"
    [[ $(head -c 5 "$out") == "%PDF-" ]] || fail "OUT - wrote no PDF"
    "$render" - nothing.pdf </dev/null >"$out" 2>"$err"
    [[ $? == 1 && $(cat "$err") == "catprint-render: standard input prints nothing: no page written" ]] ||
      fail "an empty standard input is not reported as such"
    ;;
  render_pipe)
    command -v pdftotext >/dev/null || { echo "SKIP: pdftotext (poppler-utils) is missing"; exit 77; }
    run 0 "$catprint" --print listing --defaults "$forms/listing-letter.def" \
      --printer "|$render - out.pdf" "$sample"
    text=$(pdftotext -layout out.pdf - | tr -s ' ') || fail "pdftotext cannot read out.pdf"
    for line in "GAMES: Bytes Free :" "DOOMISH.EXE 318022"; do
      grep -qF -- "$line" <<<"$text" || fail "the piped PDF lacks '$line': $text"
    done
    ;;
  render_signal)
    # SIGTERM while catprint-render waits for input ends it at once, leaving no file; a SIGHUP
    # that was ignored when it started (nohup) stays ignored.
    mkfifo input
    sleep 30 >input &
    holder=$!
    "$render" - out.pdf <input 2>/dev/null &
    pid=$!
    sleep 0.3
    kill -TERM "$pid"
    started=$(date +%s%N)
    wait "$pid"
    status=$?
    kill "$holder"
    ((status == 143)) || fail "catprint-render stopped by SIGTERM exited $status, not 143"
    (($(date +%s%N) - started < 2000000000)) || fail "catprint-render went on waiting for input"
    [[ -z $(find . -mindepth 1 -maxdepth 1 ! -name input) ]] || fail "left behind: $(ls -A)"
    (
      trap '' HUP
      exec "$render" - out.pdf < <(sleep 0.6; printf 'KEPT\r\n')
    ) &
    pid=$!
    sleep 0.3
    kill -HUP "$pid"
    wait "$pid" || fail "catprint-render under nohup ended by SIGHUP (status $?)"
    [[ -s out.pdf ]] || fail "catprint-render under nohup wrote no out.pdf"
    ;;
  render_stop)
    # A signal ends catprint-render within a second whatever the output, PNG pages included
    # (the stop is looked at between pages and every few lines), and catprint --print into a
    # PNG target, leaving no hidden page behind. Job control on, so background jobs keep SIGINT
    # and SIGQUIT.
    set -m
    python3 -c "import sys; sys.stdout.buffer.write(b'PAGE TEXT\r\n\x0c' * 20000)" >pages.prn ||
      fail "python3 made no stream"
    for sig in TERM INT QUIT; do
      "$render" pages.prn out.png 2>/dev/null &
      pid=$!
      await_file '.out-3.png.part' "catprint-render wrote no pages"
      started=$(date +%s%N)
      kill -"$sig" "$pid"
      wait "$pid"
      status=$?
      ((status == 128 + $(kill -l "$sig"))) || fail "catprint-render stopped by SIG$sig exited $status"
      (($(date +%s%N) - started < 1000000000)) || fail "catprint-render took over a second to stop"
      if [[ -e out.png ]] || compgen -G '.out*' >/dev/null; then fail "SIG$sig left behind: $(ls -A)"; fi
    done
    # Into a pipe whose reader does not read, the write that waits ends with the signal.
    mkfifo pipe
    "$render" pages.prn - --to txt >pipe 2>/dev/null &
    pid=$!
    exec 7<pipe
    sleep 0.3
    started=$(date +%s%N)
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    exec 7<&-
    ((status == 143)) || fail "catprint-render blocked on its output exited $status, not 143"
    (($(date +%s%N) - started < 1000000000)) || fail "catprint-render went on waiting to write"
    rm pipe
    # The labels of many volumes, each label a page.
    for ((i = 0; i < 400; i++)); do
      printf '1 24 0 0           FFFVOL%d:\r\n' "$i"
    done | sed '$!s/FFF/FTF/' >many.cat
    for sig in INT TERM HUP QUIT; do
      "$catprint" --print labels --defaults "$forms/label-3.5.def" --printer out.png many.cat \
        2>/dev/null &
      pid=$!
      await_file '.out-2.png.part' "catprint --print wrote no pages"
      kill -"$sig" "$pid"
      wait "$pid"
      status=$?
      ((status == 128 + $(kill -l "$sig"))) || fail "catprint --print stopped by SIG$sig exited $status"
      ! compgen -G '.out-*' >/dev/null || fail "SIG$sig left hidden pages: $(ls -A)"
    done
    ;;
  render_bounds)
    # One page holds at most what the bound says: a stream that prints without feeding the
    # paper fails with one line and writes nothing; a full disk is said once, with its reason.
    python3 -c "import sys; sys.stdout.buffer.write(b'\x1b3\x00' + b'line of text here\r\n' * 1000000)" >flood.prn ||
      fail "python3 made no stream"
    run 1 "$render" flood.prn out.pdf
    [[ $(cat "$err") == "catprint-render: flood.prn puts more on one page than a page holds (250000 characters, 64 MiB of dots): nothing written" ]] ||
      fail "no word of the page past the bound"
    if [[ -e out.pdf ]] || compgen -G '.out*' >/dev/null; then fail "a page past the bound left $(ls -A)"; fi
    python3 -c "import sys; sys.stdout.buffer.write(b'PAGE TEXT\r\n\x0c' * 3000)" >pages.prn
    # A volume of 10,000 files: a listing of more than the 64 KiB the disk takes.
    python3 -c "
import sys
out = b'1 24 0 0           FFTVOL:\r\n1 16 -1 0           TFTVOL:\r\nVOL:\r\n'
for i in range(10000):
    out += b'1 32 100 0           F%sFFILE%04d.TXT\r\n' % (b'T' if i < 9999 else b'F', i)
sys.stdout.buffer.write(out)" >many.cat
    mkdir small
    cat >inner.sh <<'EOF'
mount -t tmpfs -o size=64k tmpfs small 2>/dev/null || exit 77
"$1" --print listing --defaults "$3/listing-letter.def" --printer small/out.pdf many.cat 2>print.err
"$2" pages.prn small/out.pdf 2>render_pdf.err
"$2" pages.prn small/out.png 2>render_png.err
ls -A small >left.names
umount small
EOF
    if [[ $(id -u) == 0 ]]; then
      sh inner.sh "$catprint" "$render" "$forms" "$sample"
    else
      unshare -rm sh inner.sh "$catprint" "$render" "$forms" "$sample" 2>/dev/null
    fi
    (($? != 77)) || {
      echo "SKIP: no small file system can be mounted here (neither as root nor in a user namespace)"
      exit 77
    }
    for format in pdf png; do
      [[ $(cat "render_$format.err") == "catprint-render: cannot write small/out.$format: No space left on device" ]] ||
        fail "catprint-render on a full disk said: $(cat "render_$format.err")"
    done
    [[ $(cat print.err) == "catprint: No space left on device"$'\n'"catprint: DISK WRITE ERROR - DISK FULL ?" ]] ||
      fail "catprint --print on a full disk said: $(cat print.err)"
    [[ -z $(cat left.names) ]] || fail "files left on the full disk: $(cat left.names)"
    ;;
  printer_reason)
    for target in /nonexistdir/y.pdf /nonexistdir/y.prn; do
      run 3 "$catprint" --print listing --defaults "$forms/listing-letter.def" \
        --printer "$target" "$sample"
      [[ $(cat "$err") == "catprint: cannot create $target: No such file or directory"$'\n'"catprint: PRINTER NOT READY" ]] ||
        fail "--printer $target does not say why it is not ready"
    done
    mkdir folder
    run 3 "$catprint" --print listing --defaults "$forms/listing-letter.def" --printer folder "$sample"
    grep -qxF "catprint: cannot print to folder: Is a directory" "$err" || fail "a folder as the printer"
    ;;
  defaults_missing)
    run 2 "$catprint" --print listing --defaults nosuch.def --printer out.prn "$sample"
    [[ $(cat "$err") == "catprint: cannot read defaults file nosuch.def: No such file or directory" ]] ||
      fail "a missing --defaults FILE is not reported"
    [[ ! -e out.prn ]] || fail "printed although the defaults file cannot be read"
    ;;
  *) fail "unknown case $case_name" ;;
esac
echo PASS
