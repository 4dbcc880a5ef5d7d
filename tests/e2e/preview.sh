#!/usr/bin/env bash
# The page preview, end to end: the print dialog's V on the listing of every volume (the
# listing-letter form). The pager's first screen is the first 23 lines of the page as
# catprint-render --to grid lays out the bytes Y then prints; P says that tmux shows no
# pictures; PgDn, + and - page; Esc goes back to the dialog, still asking, nothing was printed
# before Y, and Y prints the bytes it prints without a preview. catprint-render --view shows the
# printed stream the same way.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
FORMS=$(cd "$E2E_DIR/../../share/catprint/forms" && pwd)
RENDER=$(dirname "$CATPRINT")/catprint-render
# shellcheck disable=SC2317 # called through poll
printed_twice() { [[ $(stat -c %s out.prn) -ge $((2 * previewed)) ]]; }
start_catprint 80 25 --memory 600000 --defaults "$FORMS/listing-letter.def" --printer out.prn SAMPLE.CAT
open_sample
keys v
wait_for "Entries: 4"
keys p
wait_for "<V>iew - on screen"
keys v
poll "the last page" on_screen "Page 1 of 2   form 8 x 11 in"
screen >pager1.txt
# The cursor, hidden, on the first line shown, where a screen reader reads.
[[ $(pane '#{cursor_x},#{cursor_y} #{cursor_flag}') == "0,1 0" ]] ||
  fail "the cursor is not on the pager's first line: $(pane '#{cursor_x},#{cursor_y}')"
[[ ! -e out.prn ]] || fail "the preview printed"
# P in tmux, which shows no pictures: it says so and sends nothing that lands on the screen.
keys p
wait_for "This terminal shows no pictures"
[[ $(screen | sed -n '1,24p') == $(sed -n '1,24p' pager1.txt) ]] ||
  fail "P changed the page on the screen: $(diff <(sed -n '1,24p' pager1.txt) <(screen | sed -n '1,24p'))"
keys PageDown
wait_for "LETTER02.DOC"
keys +
wait_for "Page 2 of 2"
keys -
wait_for "Page 1 of 2"
keys Escape
wait_for "<V>iew - on screen"
wait_for "Is printer ready?"
[[ ! -e out.prn ]] || fail "the preview printed"
keys y
wait_gone "Print Catalog"
[[ -s out.prn ]] || fail "Y printed nothing"
# The same run printed again without a preview: the same bytes.
previewed=$(stat -c %s out.prn)
keys p
wait_for "Is printer ready?"
keys y
wait_gone "Print Catalog"
poll "the second run" printed_twice
cmp -s <(head -c "$previewed" out.prn) <(tail -c +"$((previewed + 1))" out.prn) ||
  fail "Y after the preview printed other bytes than Y without one"
head -c "$previewed" out.prn >previewed.prn
"$RENDER" --form 8x11 --to grid previewed.prn grid.txt || fail "catprint-render cannot lay out out.prn"
# The page's first 23 lines against rows 2 to 24 (tmux drops the blanks at the ends of rows).
head -n 23 grid.txt >expected_rows.txt
sed -n '2,24p' pager1.txt >shown_rows.txt
diff expected_rows.txt shown_rows.txt >/dev/null ||
  fail "the pager's page differs from the grid: $(diff expected_rows.txt shown_rows.txt)"
quit_from_view

# The captured stream in catprint-render's pager.
tm kill-server >/dev/null 2>&1
CATPRINT=$RENDER
EXIT_EXPECTED=0
start_catprint 80 25 --view --form 8x11 previewed.prn
poll "the last page" on_screen "Page 1 of 2   form 8 x 11 in"
screen | sed -n '2,24p' >view_rows.txt
diff expected_rows.txt view_rows.txt >/dev/null ||
  fail "--view shows another page: $(diff expected_rows.txt view_rows.txt)"
keys Escape
expect_sane_exit 0
pass
