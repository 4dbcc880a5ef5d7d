#include "browse/list_window.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "formats/cp437.h"
#include "support/session.h"
#include "ui/colors.h"
#include "ui/screen_ops.h"

namespace catprint {
namespace {

using testing::Session;

const std::string kTop = U'┌'_cp437 + std::string(21, U'─'_cp437) + U'┐'_cp437;
const std::string kEmptyRow = U'│'_cp437 + std::string(21, ' ') + U'│'_cp437;
const std::string kBottom = U'└'_cp437 + std::string(21, U'─'_cp437) + U'┘'_cp437;

// A list over entries the test owns: items named F1.TXT, F2.TXT ...; the given indices are
// marker entries.
struct OwnedList {
  std::vector<std::unique_ptr<CatalogEntry>> entries;
  EntryList list;
};

std::unique_ptr<OwnedList> MakeList(int count, const std::set<int>& markers = {}) {
  auto owned = std::make_unique<OwnedList>();
  for (int i = 1; i <= count; ++i) {
    auto entry = std::make_unique<CatalogEntry>();
    entry->Name.Assign(markers.count(i) ? std::string("» MARK "_cp437) + std::to_string(i)
                                        : "F" + std::to_string(i) + ".TXT");
    owned->list.items.push_back(entry.get());
    owned->entries.push_back(std::move(entry));
  }
  owned->list.Count = static_cast<std::int32_t>(count);
  return owned;
}

std::string Line(int index, const std::string& name) {
  std::string number = std::to_string(index);
  return std::string(5 - number.size(), ' ') + number + ". " + name +
         std::string(12 - name.size(), ' ') + " ";
}

class ListWindow : public Session {
 protected:
  // Runs ListWindowKey from selection with the keys, then the key x to leave; returns the key the
  // window gave back and leaves the final selection in selection.
  int Run(const EntryList& list, std::int32_t& selection, std::initializer_list<int> keys,
          int x = 1, int y = 1) {
    console.Keys(keys);
    return ListWindowKey(list, x, y, selection);
  }
};

TEST_F(ListWindow, DrawsTheEntriesLineTheBoxAndTheNumberedLines) {
  auto owned = MakeList(3);
  owned->entries[1]->Name.Assign("LONGNAME.EXE");
  std::int32_t selection = 0;
  LastShown = kForceRedraw;
  ShowSelection(3, 4, owned->list, selection);  // box at column 3, rows 5 to 18
  EXPECT_EQ(Row(1, 1, 20), "     Entries: 3     ");
  EXPECT_EQ(AttrAt(1, 1), ScreenColors());
  EXPECT_EQ(Row(2, 60, 69), "Mem Free: ");
  EXPECT_EQ(Row(5, 3, 25), kTop);
  EXPECT_EQ(Row(6, 4, 23), Line(1, "F1.TXT"));
  EXPECT_EQ(Row(7, 3, 25), U'│'_cp437 + Line(2, "LONGNAME.EXE") + ' ' + U'│'_cp437);
  EXPECT_EQ(Row(8, 4, 23), Line(3, "F3.TXT"));
  for (int row = 9; row <= 17; ++row) EXPECT_EQ(Row(row, 3, 25), kEmptyRow) << row;
  EXPECT_EQ(Row(18, 3, 25), kBottom);
  EXPECT_EQ(Row(19, 3, 25), std::string(23, ' '));
  // The bar on the first item, the rest in window colours.
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(LastShown, 1);
  EXPECT_EQ(AttrAt(4, 6), SelectColors());
  EXPECT_EQ(AttrAt(23, 6), SelectColors());
  EXPECT_EQ(AttrAt(24, 6), WindowColors());
  EXPECT_EQ(AttrAt(4, 7), WindowColors());
  EXPECT_EQ(AttrAt(3, 5), WindowColors());
}

TEST_F(ListWindow, LongNumbersAndTheEntriesCountHaveNoPadding) {
  auto owned = MakeList(12345);
  std::int32_t selection = 12345;
  EXPECT_EQ(Run(owned->list, selection, {'x'}), 'X');
  EXPECT_EQ(Row(1, 1, 23), "     Entries: 12345    ");
  // 12345 is the 9th line of the page that starts at 12337.
  EXPECT_EQ(Row(2 + 9, 2, 21), "12345. F12345.TXT   ");
  EXPECT_EQ(Row(3, 2, 21), "12337. F12337.TXT   ");
}

// Past 99,999 the number takes the blank at the end of its line, then the one after its full
// stop; the box and the bar keep their widths.
TEST_F(ListWindow, AHundredThousandEntriesShowTheirLastPageInTheSameBox) {
  auto owned = MakeList(100000);
  std::int32_t selection = -1;
  EXPECT_EQ(Run(owned->list, selection, {0, key::kEnd, 'x'}), 'X');
  EXPECT_EQ(selection, 100000);
  EXPECT_EQ(Row(1, 1, 24), "     Entries: 100000    ");
  // The last page starts at 99997.
  EXPECT_EQ(Row(3, 1, 23), U'│'_cp437 + Line(99997, "F99997.TXT") + ' ' + U'│'_cp437);
  EXPECT_EQ(Row(6, 1, 23), U'│'_cp437 + std::string("100000. F100000.TXT  ") + U'│'_cp437);
  for (int row = 7; row <= 14; ++row) EXPECT_EQ(Row(row, 1, 23), kEmptyRow) << row;
  EXPECT_EQ(Row(15, 1, 23), kBottom);
  ShowSelection(1, 1, owned->list, selection);  // the bar, which the key took away
  EXPECT_EQ(AttrAt(21, 6), SelectColors());
  EXPECT_EQ(AttrAt(22, 6), WindowColors());

  CatalogEntry longest;
  longest.Name.Assign("ABCDEFGH.TXT");
  EntryList many;
  many.items.assign(1234567, &longest);
  many.Count = 1234567;
  EXPECT_EQ(EntryLineText(many, 100000), "100000. ABCDEFGH.TXT");
  EXPECT_EQ(EntryLineText(many, 1234567), "1234567.ABCDEFGH.TXT");
}

TEST_F(ListWindow, EmptyListShowsAnEmptyBoxAndSelectsNothing) {
  auto owned = MakeList(0);
  std::int32_t selection = -1;
  EXPECT_EQ(Run(owned->list, selection, {0, key::kDown, 0, key::kEnd, 'x'}), 'X');
  EXPECT_EQ(selection, 0);
  EXPECT_EQ(Row(1, 1, 19), "     Entries: 0    ");
  for (int row = 3; row <= 14; ++row) EXPECT_EQ(Row(row, 1, 23), kEmptyRow);
  for (int row = 3; row <= 14; ++row) EXPECT_EQ(AttrAt(2, row), WindowColors());
}

TEST_F(ListWindow, MarkersOnlyListShowsNoBar) {
  auto owned = MakeList(3, {1, 2, 3});
  std::int32_t selection = -1;
  EXPECT_EQ(Run(owned->list, selection, {0, key::kDown, 'x'}), 'X');
  EXPECT_EQ(selection, 0);
  EXPECT_EQ(Row(3, 2, 21), Line(1, std::string("» MARK 1"_cp437)));
  for (int row = 3; row <= 5; ++row) EXPECT_EQ(AttrAt(2, row), WindowColors());
}

TEST_F(ListWindow, MovementKeysMoveTheBarWithinRangeAndOffMarkers) {
  struct Case {
    const char* what;
    int count;
    std::set<int> markers;
    std::int32_t from;
    std::initializer_list<int> keys;
    std::int32_t to;
  };
  const Case cases[] = {
      {"Up on the first item", 30, {}, 1, {0, key::kUp}, 1},
      {"Down on the last item", 30, {}, 30, {0, key::kDown}, 30},
      {"Down", 30, {}, 5, {0, key::kDown}, 6},
      {"Up", 30, {}, 5, {0, key::kUp}, 4},
      {"Home", 30, {}, 17, {0, key::kHome}, 1},
      {"End", 30, {}, 2, {0, key::kEnd}, 30},
      {"PgDn", 30, {}, 5, {0, key::kPgDn}, 17},
      {"PgDn on the last page", 30, {}, 25, {0, key::kPgDn}, 30},
      {"PgUp", 30, {}, 20, {0, key::kPgUp}, 8},
      {"PgUp on the first page", 30, {}, 5, {0, key::kPgUp}, 1},
      {"Down over markers", 30, {3, 4}, 2, {0, key::kDown}, 5},
      {"Up over markers", 30, {3, 4}, 5, {0, key::kUp}, 2},
      {"End with the last item a marker", 30, {30}, 2, {0, key::kEnd}, 29},
      {"Down onto a last marker", 30, {30}, 29, {0, key::kDown}, 29},
      {"PgDn on the last page before a last marker", 30, {29, 30}, 20, {0, key::kPgDn}, 28},
      {"Home with leading markers", 30, {1, 2}, 9, {0, key::kHome}, 3},
      {"Up on the first selectable item", 30, {1, 2}, 3, {0, key::kUp}, 3},
      {"PgUp on the first page with leading markers", 30, {1, 2}, 8, {0, key::kPgUp}, 3},
      {"PgUp onto a marker goes back past it", 30, {8}, 20, {0, key::kPgUp}, 7},
      {"PgDn onto a marker goes on past it", 30, {17}, 5, {0, key::kPgDn}, 18},
      {"several keys",
       40,
       {},
       1,
       {0, key::kPgDn, 0, key::kPgDn, 0, key::kDown, 0, key::kUp, 0, key::kUp},
       24},
      {"Ctrl-B moves down", 30, {}, 5, {2}, 6},
      {"Ctrl-A moves up over markers", 30, {4}, 5, {1}, 3},
      {"Ctrl-B on the last item stays on it", 30, {}, 30, {2}, 30},
      {"Ctrl-A on the first item stays on it", 30, {}, 1, {1}, 1},
      {"Ctrl-B onto a last marker", 30, {30}, 29, {2}, 29},
  };
  for (const Case& c : cases) {
    auto owned = MakeList(c.count, c.markers);
    std::int32_t selection = static_cast<std::int32_t>(-c.from);
    console.Keys(c.keys);
    const int ctrl = *c.keys.begin();
    if (ctrl != 1 && ctrl != 2) console.Keys("x");
    const int key = ListWindowKey(owned->list, 1, 1, selection);
    EXPECT_EQ(selection, c.to) << c.what;
    EXPECT_EQ(key, ctrl == 1 || ctrl == 2 ? ctrl : 'X') << c.what;
    EXPECT_EQ(console.ScriptLeft(), 0u) << c.what;
  }
}

TEST_F(ListWindow, CommandKeysComeBackUpperCasedOrAsScanCodePlus128) {
  auto owned = MakeList(5);
  struct Case {
    std::initializer_list<int> keys;
    int returned;
  };
  const Case cases[] = {
      {{'d'}, 'D'},
      {{'D'}, 'D'},
      {{27}, 27},
      {{13}, 13},
      {{0x84}, 0x84},
      {{'1'}, '1'},
      {{0, key::kF1}, 187},
      {{0, key::kF10}, 68 + 128},
      {{0, key::kDel}, 211},
      {{0, key::kLeft}, 75 + 128},
  };
  for (const Case& c : cases) {
    std::int32_t selection = 3;
    console.Keys(c.keys);
    EXPECT_EQ(ListWindowKey(owned->list, 1, 1, selection), c.returned) << *c.keys.begin();
    EXPECT_EQ(selection, 3);
    // The bar is removed before the key is handed back.
    EXPECT_EQ(AttrAt(2, 5), WindowColors());
  }
}

TEST_F(ListWindow, CrossingAPageBoundaryDrawsTheOtherPage) {
  auto owned = MakeList(30);
  std::int32_t selection = -12;
  EXPECT_EQ(Run(owned->list, selection, {0, key::kDown, 'x'}), 'X');
  EXPECT_EQ(selection, 13);
  EXPECT_EQ(Row(3, 2, 21), Line(13, "F13.TXT"));
  EXPECT_EQ(Row(14, 2, 21), Line(24, "F24.TXT"));

  Run(owned->list, selection, {0, key::kUp, 'x'});
  EXPECT_EQ(selection, 12);
  EXPECT_EQ(Row(3, 2, 21), Line(1, "F1.TXT"));
  EXPECT_EQ(Row(14, 2, 21), Line(12, "F12.TXT"));

  // The last page is only partly filled: the rows below the last item are empty.
  Run(owned->list, selection, {0, key::kEnd, 'x'});
  EXPECT_EQ(Row(8, 2, 21), Line(30, "F30.TXT"));
  EXPECT_EQ(Row(9, 1, 23), kEmptyRow);
  EXPECT_EQ(Row(15, 1, 23), kBottom);
}

TEST_F(ListWindow, MovingWithinAPageRedrawsTwoLines) {
  auto owned = MakeList(30);
  std::int32_t selection = -5;
  Run(owned->list, selection, {'x'});

  // A call without movement: the bar drawn, the bar removed.
  std::uint64_t before = screen.Generation();
  Run(owned->list, selection, {'x'});
  const std::uint64_t still = screen.Generation() - before;
  EXPECT_EQ(still, 2u);

  before = screen.Generation();
  Run(owned->list, selection, {0, key::kDown, 0, key::kDown, 0, key::kUp, 'x'});
  EXPECT_EQ(screen.Generation() - before - still, 3 * 2u);
  EXPECT_EQ(selection, 6);
  EXPECT_EQ(Row(7, 2, 21), Line(5, "F5.TXT"));
  EXPECT_EQ(AttrAt(2, 7), WindowColors());
  EXPECT_EQ(AttrAt(2, 8), WindowColors());
}

TEST_F(ListWindow, NegativeSelectionRedrawsThePageAtTheSameItem) {
  auto owned = MakeList(30);
  std::int32_t selection = -7;
  Run(owned->list, selection, {'x'});
  // Another window draws over this one and leaves LastShown on an item of the same page: a
  // positive selection redraws only the bar ...
  FastWrite(1, 5, std::string(40, '#'), 0x07);
  LastShown = 3;
  Run(owned->list, selection, {'x'});
  EXPECT_EQ(Row(5, 1, 5), "#####");
  // ... a negated one the whole page, with the bar on the same item.
  selection = -7;
  Run(owned->list, selection, {'x'});
  EXPECT_EQ(selection, 7);
  EXPECT_EQ(Row(5, 1, 23), U'│'_cp437 + Line(3, "F3.TXT") + ' ' + U'│'_cp437);
}

TEST_F(ListWindow, AWaitingKeyStopsThePageDraw) {
  auto owned = MakeList(30);
  std::int32_t selection = -1;
  console.TypeAhead({'x'});
  EXPECT_EQ(ListWindowKey(owned->list, 1, 1, selection), 'X');
  // The first row is drawn, then the waiting key stops the page.
  EXPECT_EQ(Row(2, 1, 23), kTop);
  EXPECT_EQ(Row(3, 2, 21), Line(1, "F1.TXT"));
  EXPECT_EQ(Row(4, 1, 23), std::string(23, ' '));
  EXPECT_EQ(Row(15, 1, 23), std::string(23, ' '));

  // The next time the window waits with nothing typed ahead, the page is completed.
  Run(owned->list, selection, {'x'});
  EXPECT_EQ(Row(4, 2, 21), Line(2, "F2.TXT"));
  EXPECT_EQ(Row(15, 1, 23), kBottom);
}

TEST_F(ListWindow, TypedAheadPgDnSkipsThePagesBetween) {
  auto owned = MakeList(30000);
  std::int32_t selection = -1;
  Run(owned->list, selection, {'x'});
  const std::uint64_t before = screen.Generation();
  for (int i = 0; i < 100; ++i) console.TypeAhead({0, key::kPgDn});
  console.Keys("x");
  ListWindowKey(owned->list, 1, 1, selection);
  EXPECT_EQ(selection, 1201);
  // A full page costs at least 26 writes; the pages in between were cut short after one row.
  EXPECT_LT(screen.Generation() - before, 100u * 12);
  EXPECT_EQ(Row(3, 2, 21), Line(1201, "F1201.TXT"));
  EXPECT_EQ(Row(14, 2, 21), Line(1212, "F1212.TXT"));
  EXPECT_EQ(Row(15, 1, 23), kBottom);
}

}  // namespace
}  // namespace catprint

namespace catprint {
namespace {

class ListWindowMouse : public testing::Session {};

TEST_F(ListWindowMouse, WheelScrollsClickSelectsDoubleClickOpens) {
  using E = platform::MouseEvent;
  const auto owned = MakeList(30, {5});
  std::int32_t selection = 1;
  // The window at 1, 1: its rows from 3, its entries from column 2.
  console.Mouse({E::kWheelDown, 0, 5, 5, false});  // 1 -> 4
  console.Mouse({E::kWheelDown, 0, 5, 5, false});  // 4 -> 7
  console.Mouse({E::kWheelUp, 0, 5, 5, false});    // 7 -> 4
  console.Mouse({E::kPress, 0, 60, 10, false});    // outside, on no word: nothing
  console.Mouse({E::kPress, 0, 8, 5, false});      // the third row: entry 3
  console.Mouse({E::kRelease, 0, 8, 5, false});
  console.Mouse({E::kPress, 0, 8, 4, true});  // a double click on entry 2 opens it
  EXPECT_EQ(ListWindowKey(owned->list, 1, 1, selection), 'D');
  EXPECT_EQ(selection, 2);
  EXPECT_EQ(console.ScriptLeft(), 0u);
  // Each event moved the bar on its own.
  console.Mouse({E::kWheelDown, 0, 5, 5, false});
  console.Mouse({E::kPress, 0, 8, 7, false});
  console.Keys("x");
  selection = 1;
  EXPECT_EQ(ListWindowKey(owned->list, 1, 1, selection), 'X');
  EXPECT_EQ(selection, 6);  // the row of the marker: the entry after it
}

TEST_F(ListWindowMouse, AClickOnAPromptWordIsItsKey) {
  using E = platform::MouseEvent;
  const auto owned = MakeList(3);
  WritePrompt(1, 23, "  Display-dir  Find");
  std::int32_t selection = 1;
  console.Mouse({E::kPress, 0, 16, 23, false});  // on Find
  EXPECT_EQ(ListWindowKey(owned->list, 1, 1, selection), 'F');
  console.Mouse({E::kPress, 2, 16, 23, false});  // the right button: nothing
  console.Keys("x");
  EXPECT_EQ(ListWindowKey(owned->list, 1, 1, selection), 'X');
}

}  // namespace
}  // namespace catprint
