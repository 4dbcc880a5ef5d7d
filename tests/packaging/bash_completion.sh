#!/usr/bin/env bash
# The bash completion of catprint, catprint-render and catprint-scan, loaded by bash-completion
# under each name as an installed one is: the options of each program, the fixed values of an
# option, and file names where a file goes, with the word line split as bash splits it.
set -u
completion=$1
framework=/usr/share/bash-completion/bash_completion
[[ -r $framework ]] || {
  echo "SKIP: bash-completion is not installed (Debian package bash-completion)"
  exit 77
}
# shellcheck source=/dev/null
source "$framework"
work=$(mktemp -d "${TMPDIR:-/tmp}/catprint-completion.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/share/completions" "$work/disks/forms"
for program in catprint catprint-render catprint-scan; do
  ln -s "$completion" "$work/share/completions/$program"
done
export BASH_COMPLETION_USER_DIR=$work/share
cd "$work/disks" || exit 1
touch SAMPLE.CAT PRNDEF.DEF label.def notes.txt LPT1.PRN

failed=0
# offers LINE EXPECTED: Tab at the end of LINE offers the words EXPECTED (in any order).
offers() {
  local line=$1 expected=$2 word="" char i
  # bash splits the line at blanks and makes "=" and ":" words of their own.
  COMP_WORDS=()
  for ((i = 0; i < ${#line}; i++)); do
    char=${line:i:1}
    case $char in
      " ") [[ -n $word ]] && COMP_WORDS+=("$word") && word="" ;;
      = | :) [[ -n $word ]] && COMP_WORDS+=("$word"); COMP_WORDS+=("$char") && word="" ;;
      *) word+=$char ;;
    esac
  done
  COMP_WORDS+=("$word")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  local program=${COMP_WORDS[0]##*/} registered
  if ! registered=$(complete -p "$program" 2>/dev/null); then
    __load_completion "$program"
    registered=$(complete -p "$program" 2>/dev/null) || { echo "FAIL: no completion loaded for $program"; failed=1; return; }
  fi
  local function=${registered#*-F }
  function=${function%% *}
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got want=()
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
  read -r -d '' -a want <<<"$expected"
  expected=$(printf '%s\n' "${want[@]}" | sort | paste -sd ' ')
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '$line' offers '$got', not '$expected'"
    failed=1
  fi
}

offers "catprint --p" "--page-header --paper --pins --print --printer"
offers "catprint --" "--memory --printer --paper --margin --defaults --print --volume --page-header --wait
  --find --comment --free --size --date --export --output --raw --diff --duplicates --by --sheet --fit
  --first-label --offset --outlines --sheets --label-size --pins --color --no-mouse --help --version"
offers "catprint --e" "--export"
offers "catprint --export " "csv json html text ncdu"
offers "catprint --export=j" "json"
offers "catprint --output " "SAMPLE.CAT PRNDEF.DEF label.def notes.txt LPT1.PRN forms"
offers "catprint --find " ""
offers "catprint --free " ""
offers "catprint-render --" "--form --paper --margin --codepage --pins --max-pages --to --sheet --fit
  --first-label --offset --outlines --calibration --sheets --label-size --view --color --help --version"
offers "catprint-scan --" "--label --append --long-names --help --version"
offers "catprint --paper " "form a4 letter legal a5 executive"
offers "catprint --paper=l" "letter legal"
offers "catprint --print l" "listing labels label"
offers "catprint --print=i" "insert"
offers "catprint --page-header o" "on off"
offers "catprint-render --paper a" "a4 a5"
offers "catprint-render --to=p" "pdf png"
offers "catprint-render --to=g" "grid"
offers "catprint --color a" "auto always"
offers "catprint-render --codepage 8" "850 852 866"
offers "catprint-render --pins " "9 24"
offers "catprint-scan --label=" ""
offers "catprint-scan --long-names " "comment none"
offers "catprint-scan --long-names=n" "none"
offers "catprint --defaults " "PRNDEF.DEF label.def forms"
offers "catprint --printer " "SAMPLE.CAT PRNDEF.DEF label.def notes.txt LPT1.PRN forms cups:"
offers "catprint --printer cu" "cups:"
offers "catprint --memory " ""
offers "catprint --help=x" ""
offers "catprint-scan --label " ""
offers "catprint-scan --append D" ""
offers "catprint --defaults label.def S" "SAMPLE.CAT"
offers "./build/catprint-render LPT1.PRN n" "notes.txt"
offers "catprint-scan MY.CAT f" "forms"

((failed == 0)) || exit 1
echo PASS
