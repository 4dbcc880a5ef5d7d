#include "browse/view_screen.h"

#include <array>
#include <string>
#include <vector>

#include "browse/list_window.h"
#include "formats/cp437.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "screens/find.h"
#include "settings/program_settings.h"
#include "support/catalog_builder.h"
#include "support/session.h"
#include "ui/colors.h"
#include "ui/messages.h"

namespace catprint {
namespace {

using testing::Dir;
using testing::File;
using testing::Folder;
using testing::LoadCatalog;
using testing::Session;
using testing::TestEntry;
using testing::Trimmed;
using testing::Volume;

const std::string kTop = U'┌'_cp437 + std::string(21, U'─'_cp437) + U'┐'_cp437;
const std::string kBottom = U'└'_cp437 + std::string(21, U'─'_cp437) + U'┘'_cp437;
const std::string kMenu23 =
    "  Display-dir  Find  Single-volume-print  Label-print-single  Insert-print";
const std::string kMenu24 = "  Volume-list  Next-find  Print-all-volumes  All-labels-print";

// The settings the print commands change (besides the form of an insert).
struct Flags {
  bool page_header, formfeed;
  friend bool operator==(const Flags&, const Flags&) = default;
};

Flags CurrentFlags() {
  return {Settings.PageHeader, Settings.FormfeedAfterVolume};
}

// What the user saw while the program waited for a key: the cells and the settings.
struct Shot {
  std::array<platform::Cell, 80 * 25> cells;
  Flags flags;

  std::string Row(int row, int from = 1, int to = 80) const {
    std::string text;
    for (int col = from; col <= to; ++col) {
      const std::uint8_t c = cells[(row - 1) * 80 + col - 1].ch;
      text += static_cast<char>(c == 0 ? ' ' : c);
    }
    return text;
  }
  std::uint8_t Attr(int col, int row) const { return cells[(row - 1) * 80 + col - 1].attr; }
  std::string Prompt(int row) const { return Trimmed(Row(row)); }
  friend bool operator==(const Shot& a, const Shot& b) {
    return a.cells == b.cells && a.flags == b.flags;
  }
};

// A scripted console that keeps a shot each time the program waits for a key not yet typed.
class ShotConsole : public platform::HeadlessConsole {
 public:
  void WaitForKey() override {
    if (!KeyPressed()) {
      Shot shot{};
      const platform::Screen& screen = platform::TheScreen();
      for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col)
          shot.cells[(row - 1) * 80 + col - 1] = screen.At(col, row);
      }
      shot.flags = CurrentFlags();
      shots.push_back(shot);
    }
    HeadlessConsole::WaitForKey();
  }
  std::vector<Shot> shots;
};

// The item line as the window draws it.
std::string Line(int index, const std::string& name) {
  std::string number = std::to_string(index);
  return std::string(5 - number.size(), ' ') + number + ". " + name +
         std::string(12 - name.size(), ' ') + " ";
}

std::vector<TestEntry> Catalogue() {
  TestEntry work = Volume(
      "WORK:", 5000,
      {Folder("WORK:", {Dir("UTIL"), File("README", 100, "Read me first"), File("TOOLS.ARC", 2000),
                        File("FAKE.ARC", 10), File("GAME.EXE", 5000, "Games galore"),
                        File("NOTES.TXT", 30), File("EDIT.EXE", 40)}),
       Folder("WORK:\\UTIL", {File("ZIP.EXE", 1), File("UNZIP.EXE", 2), Dir("EMPTY")}),
       Folder("WORK:\\TOOLS.ARC", {File("A.COM", 1), File("B.COM", 2)})});
  work.attr = 0x18;  // a volume that opens: its label carries the directory bit
  return {work, Volume("GAMES:", 200000, {Folder("GAMES:", {File("DOOM.EXE", 9)})}),
          Volume("BACKUP:", 0, {})};
}

class View : public Session {
 protected:
  View() {
    platform::InstallConsole(keys);
    LoadCatalog(catalog, Catalogue());
  }

  // Runs the view screen from the main menu with the script; every key must be used.
  void Open(std::initializer_list<int> script) {
    keys.Keys(script);
    OpenView(catalog, find);
    EXPECT_EQ(keys.ScriptLeft(), 0u);
  }
  const Shot& At(std::size_t i) const { return keys.shots.at(i); }
  const Shot& Last() const { return keys.shots.back(); }

  ShotConsole keys;
  Catalog catalog;
  FindState find;
};

constexpr int kEsc = 27;

TEST_F(View, OpensTheVolumeListWithTheFixedLines) {
  Open({kEsc});
  const Shot& shot = At(0);
  EXPECT_EQ(shot.Row(1, 1, 19), "     Entries: 3    ");
  EXPECT_EQ(shot.Row(2, 1, 23), kTop);
  EXPECT_EQ(shot.Row(3, 2, 21), Line(1, "WORK:"));
  EXPECT_EQ(shot.Row(5, 2, 21), Line(3, "BACKUP:"));
  EXPECT_EQ(shot.Row(15, 1, 23), kBottom);
  EXPECT_EQ(shot.Attr(2, 3), SelectColors());
  EXPECT_EQ(shot.Row(22, 1, 18), "Page Header :  OFF");
  EXPECT_EQ(shot.Attr(16, 22), ScreenColors());
  EXPECT_EQ(shot.Prompt(23), kMenu23);
  EXPECT_EQ(shot.Prompt(24), kMenu24 + std::string(66 - kMenu24.size(), ' ') + "<ESC> to exit");
  // Esc clears the window's rectangle, rows 2 to 16.
  for (int row = 2; row <= 16; ++row) EXPECT_EQ(Row(row, 1, 23), std::string(23, ' ')) << row;
}

TEST_F(View, DisplayDirOpensVolumesDirectoriesAndArchivesInNestedWindows) {
  // D on WORK:, D on UTIL, Esc; Down twice to TOOLS.ARC, D, Esc; Esc; Esc.
  Open({'d', 'D', kEsc, 0, key::kDown, 0, key::kDown, 'D', kEsc, kEsc, kEsc});
  // The top folder of WORK: at depth 2: box at column 2, rows 3 to 16.
  const Shot& top = At(1);
  EXPECT_EQ(top.Row(1, 1, 19), "     Entries: 7    ");
  EXPECT_EQ(top.Row(3, 2, 24), kTop);
  EXPECT_EQ(top.Row(4, 3, 22), Line(1, "UTIL"));
  EXPECT_EQ(top.Row(10, 3, 22), Line(7, "EDIT.EXE"));
  EXPECT_EQ(top.Row(16, 2, 24), kBottom);
  // The parent's box shows at its left edge.
  EXPECT_EQ(top.Row(3, 1, 1), "│"_cp437);
  // UTIL at depth 3.
  const Shot& util = At(2);
  EXPECT_EQ(util.Row(1, 1, 19), "     Entries: 3    ");
  EXPECT_EQ(util.Row(5, 4, 23), Line(1, "ZIP.EXE"));
  EXPECT_EQ(util.Row(7, 4, 23), Line(3, "EMPTY"));
  // Back in the top folder, the bar where it was.
  EXPECT_EQ(At(3).Row(4, 3, 22), Line(1, "UTIL"));
  EXPECT_EQ(At(3).Attr(3, 4), SelectColors());
  EXPECT_EQ(At(3).Row(1, 1, 19), "     Entries: 7    ");
  // The archive's members.
  const Shot& arc = At(6);
  EXPECT_EQ(arc.Row(1, 1, 19), "     Entries: 2    ");
  EXPECT_EQ(arc.Row(5, 4, 23), Line(1, "A.COM"));
  EXPECT_EQ(arc.Row(6, 4, 23), Line(2, "B.COM"));
}

TEST_F(View, DisplayDirOpensTheArchivesOfToday) {
  LoadCatalog(
      catalog,
      {Volume("NEW:", 0,
              {Folder("NEW:", {File("DOCS.ZIP", 300), File("SRC.7Z", 200), File("WEB.TGZ", 100)}),
               Folder("NEW:\\DOCS.ZIP", {File("A.TXT", 1), File("B.TXT", 2)}),
               Folder("NEW:\\SRC.7Z", {File("MAIN.C", 3)}),
               Folder("NEW:\\WEB.TGZ",
                      {File("INDEX.HTM", 4), File("LOGO.PNG", 5), File("STYLE.CSS", 6)})})});
  catalog.CatalogRoot->Child()->Attr = 0x18;
  // D on NEW:; D on each archive in turn and Esc back.
  Open({'D', 'D', kEsc, 0, key::kDown, 'D', kEsc, 0, key::kDown, 'D', kEsc, kEsc, kEsc});
  EXPECT_EQ(At(2).Row(1, 1, 19), "     Entries: 2    ");
  EXPECT_EQ(At(2).Row(5, 4, 23), Line(1, "A.TXT"));
  EXPECT_EQ(At(5).Row(1, 1, 19), "     Entries: 1    ");
  EXPECT_EQ(At(5).Row(5, 4, 23), Line(1, "MAIN.C"));
  EXPECT_EQ(At(8).Row(1, 1, 19), "     Entries: 3    ");
  EXPECT_EQ(At(8).Row(7, 4, 23), Line(3, "STYLE.CSS"));
}

// A 16-bit count made a folder of 100,000 entries a list of -31,072, which no window opened.
TEST_F(View, DisplayDirOpensAFolderOfAHundredThousandEntries) {
  platform::SetMemoryBudget(50'000'000);
  testing::LoadHugeFolder(catalog, "BIG:", 100000);
  catalog.CatalogRoot->Child()->Attr = 0x18;
  // D on BIG:, End, then F to the file in the middle.
  Open({'D', 0, key::kEnd, 'f', 'f', '0', '5', '0', '0', '0', '0', '*', '\r', kEsc, kEsc});
  EXPECT_EQ(At(2).Row(1, 1, 24), "     Entries: 100000    ");
  EXPECT_EQ(At(2).Row(7, 3, 22), "100000. 100000.TXT  ");
  EXPECT_EQ(At(2).Attr(3, 7), SelectColors());
  const Shot& found = At(keys.shots.size() - 2);  // before the Esc that closes the folder
  EXPECT_EQ(found.Row(11, 3, 22), Line(50000, "050000.TXT"));
  EXPECT_EQ(found.Attr(3, 11), SelectColors());
}

TEST_F(View, FolderWithoutAnEntryInTheCatalogueSaysSo) {
  const std::string message = Trimmed(CenterMessage("I DON'T SEE ANY FILES HERE ..."));
  // FAKE.ARC has no folder; nor has the directory EMPTY. Esc leaves the message and the window.
  Open({'D', 0, key::kDown, 0, key::kDown, 0, key::kDown, 'D', kEsc, kEsc});
  EXPECT_EQ(At(5).Prompt(23), message);
  EXPECT_EQ(At(5).Row(24, 19, 62), "Please correct ... press any key to continue");
  EXPECT_EQ(At(5).Row(1, 1, 19), "     Entries: 7    ");

  keys.shots.clear();
  Open({'D', 'D', 0, key::kEnd, 'D', kEsc, kEsc, kEsc});
  EXPECT_EQ(At(4).Prompt(23), message);
}

TEST_F(View, DisplayDirOnAnOrdinaryFileDoesNothing) {
  // To README in WORK:, D, then Esc twice.
  Open({'D', 0, key::kDown, 'D', kEsc, kEsc});
  ASSERT_EQ(keys.shots.size(), 5u);
  EXPECT_EQ(At(2), At(3));
  // A volume without the directory bit does not open either.
  keys.shots.clear();
  Open({0, key::kDown, 'D', kEsc});
  EXPECT_EQ(At(1), At(2));
}

TEST_F(View, SevenWindowsDeepDisplayDirAndVolumeListDoNothing) {
  Open({'V', 'V', 'V', 'V', 'V', 'V', 'D', 'V', kEsc, kEsc, kEsc, kEsc, kEsc, kEsc, kEsc});
  const Shot& deepest = At(6);
  EXPECT_EQ(deepest.Row(8, 7, 29), kTop);
  EXPECT_EQ(deepest.Row(9, 8, 27), Line(1, "WORK:"));
  EXPECT_EQ(deepest.Row(21, 7, 29), kBottom);
  EXPECT_EQ(deepest.Row(22, 1, 18), "Page Header :  OFF");
  EXPECT_EQ(deepest.Prompt(23), kMenu23);
  EXPECT_EQ(At(7), deepest);
  EXPECT_EQ(At(8), deepest);
  // After the deepest window closes, its parent is whole again.
  EXPECT_EQ(At(9).Row(7, 6, 28), kTop);
  EXPECT_EQ(At(9).Row(20, 6, 28), kBottom);
  EXPECT_EQ(At(9).Row(21, 1, 30), std::string(30, ' '));
}

TEST_F(View, ClosingANestedWindowRestoresTheParentsBoxAndBar) {
  Open({0, key::kDown, 0, key::kDown, 'V', 0, key::kEnd, kEsc, kEsc});
  const Shot& back = At(5);
  EXPECT_EQ(back.Row(1, 1, 19), "     Entries: 3    ");
  EXPECT_EQ(back.Row(2, 1, 23), kTop);
  EXPECT_EQ(back.Row(15, 1, 23), kBottom);
  EXPECT_EQ(back.Attr(2, 5), SelectColors());  // item 3
  EXPECT_EQ(back.Attr(2, 3), WindowColors());
  // What the nested box covered beyond the parent's is cleared.
  for (int row = 3; row <= 16; ++row) EXPECT_EQ(back.Row(row, 24, 24), " ") << row;
  EXPECT_EQ(back.Row(16, 1, 24), std::string(24, ' '));
  EXPECT_EQ(back.Prompt(23), kMenu23);
}

TEST_F(View, PagesOfTwelve) {
  std::vector<TestEntry> files;
  for (int i = 1; i <= 30; ++i) files.push_back(File("F" + std::to_string(i) + ".TXT", i));
  TestEntry volume = Volume("BIG:", 1, {Folder("BIG:", files)});
  volume.attr = 0x18;
  LoadCatalog(catalog, {volume});
  Open({'D', 0, key::kPgDn, 0, key::kPgDn, 0, key::kPgUp, kEsc, kEsc});
  EXPECT_EQ(At(2).Row(4, 3, 22), Line(13, "F13.TXT"));
  EXPECT_EQ(At(2).Attr(3, 4), SelectColors());
  EXPECT_EQ(At(3).Row(4, 3, 22), Line(25, "F25.TXT"));
  EXPECT_EQ(At(3).Row(9, 3, 22), Line(30, "F30.TXT"));
  EXPECT_EQ(At(3).Row(10, 2, 24), U'│'_cp437 + std::string(21, ' ') + U'│'_cp437);
  EXPECT_EQ(At(4).Row(4, 3, 22), Line(13, "F13.TXT"));
  EXPECT_EQ(At(4).Attr(3, 4), SelectColors());
}

TEST_F(View, MasksDecideWhatAFreshWindowListsButDirectoriesStay) {
  // The masks are the mask screen's: those of the main settings play no part.
  Settings.UseIncludeMasks = true;
  Settings.IncludeMasks = {"", "NOTHING"};
  Open({'D', kEsc, kEsc});
  EXPECT_EQ(At(1).Row(1, 1, 19), "     Entries: 7    ");

  MaskSettings.UseIncludeMasks = true;
  MaskSettings.IncludeMasks = {"", "*.EXE"};
  keys.shots.clear();
  Open({'D', kEsc, kEsc});
  // Only WORK: (a volume with the directory bit) in the volume list.
  EXPECT_EQ(At(0).Row(1, 1, 19), "     Entries: 1    ");
  EXPECT_EQ(At(1).Row(1, 1, 19), "     Entries: 3    ");
  EXPECT_EQ(At(1).Row(4, 3, 22), Line(1, "UTIL"));
  EXPECT_EQ(At(1).Row(5, 3, 22), Line(2, "GAME.EXE"));
  EXPECT_EQ(At(1).Row(6, 3, 22), Line(3, "EDIT.EXE"));

  MaskSettings.UseIncludeMasks = false;
  MaskSettings.UseExcludeMasks = true;
  MaskSettings.ExcludeMasks = {"", "*.EXE", "UTIL"};
  keys.shots.clear();
  Open({'D', kEsc, kEsc});
  EXPECT_EQ(At(1).Row(1, 1, 19), "     Entries: 5    ");
  EXPECT_EQ(At(1).Row(4, 3, 22), Line(1, "UTIL"));
}

TEST_F(View, TooLittleMemory) {
  platform::SetMemoryBudget(0);
  EXPECT_NO_THROW(OpenView(catalog, find));  // silently back to the menu, waiting for no key
  EXPECT_TRUE(keys.shots.empty());
  EXPECT_EQ(Row(2, 1, 23), std::string(23, ' '));

  // Enough for the volume list, not for the seven-item folder nor another volume list.
  platform::SetMemoryBudget(16 + 10);
  Open({'D', 'V', kEsc});
  const std::string message = std::string(22, ' ') + "TOO LITTLE MEMORY FOR THIS OPERATION";
  EXPECT_EQ(At(1).Prompt(23), message);
  // The key that left the message is the next command: V, refused the same way.
  EXPECT_EQ(At(2).Prompt(23), message);
  EXPECT_EQ(platform::FreeMemory(), 16u + 10u);
}

TEST_F(View, PageHeaderSwitch) {
  Open({'h', 'H', kEsc});
  EXPECT_EQ(At(1).Row(22, 1, 18), "Page Header :   ON");
  EXPECT_EQ(At(2).Row(22, 1, 18), "Page Header :  OFF");
}

struct PrintCase {
  const char* what;
  int key;
  bool arc_print;
  int columns;
  bool comments;
  const char* refusal;  // null when the dialog opens
  const char* title;    // the dialog's title when it opens
  Flags during;         // the settings while the dialog waits
  Flags after;
};

TEST_F(View, PrintCommandsSetTheirFlagsAndTestTheColumns) {
  const char* labels = "Can't print labels with Arc printing and multi-column";
  const char* listing = "Can't print Comments or Archives with multiple columns";
  const char* single = "Can't print Comments with multiple columns";
  const char* catalog = " Print Catalog ";
  const char* label = "Print Label(s)";
  const char* insert = "Print Insert(s)";
  // Every case starts from PageHeader on and FormfeedAfterVolume off.
  const Flags start{true, false};
  const PrintCase cases[] = {
      {"A", 'A', false, 2, false, nullptr, label, {false, true}, {false, true}},
      {"A with arc printing, one column",
       'A',
       true,
       1,
       true,
       nullptr,
       label,
       {false, true},
       {false, true}},
      {"A with arc printing, two columns", 'A', true, 2, false, labels, nullptr, start, start},
      {"A with no columns", 'A', false, 0, false, labels, nullptr, start, start},
      {"L", 'L', false, 3, true, nullptr, label, {false, true}, {false, true}},
      {"L refused", 'L', true, 2, false, labels, nullptr, start, start},
      {"P", 'P', false, 2, false, nullptr, catalog, {true, false}, {true, false}},
      {"P with one column", 'P', true, 1, true, nullptr, catalog, {true, false}, {true, false}},
      {"P with comments", 'P', false, 2, true, listing, nullptr, start, start},
      {"P with arc printing", 'P', true, 2, false, listing, nullptr, start, start},
      {"S", 'S', false, 2, false, nullptr, catalog, {true, false}, {true, false}},
      {"S with comments", 'S', false, 2, true, single, nullptr, start, start},
      {"I", 'I', false, 1, true, nullptr, insert, {true, false}, {true, false}},
      {"I with comments", 'I', false, 2, true, listing, nullptr, {true, false}, {true, false}},
  };
  for (const PrintCase& c : cases) {
    Settings = DefaultSettings();
    Settings.FormLengthQuarters = 3;
    Settings.FormWidthQuarters = 1;
    Settings.ArcPrint = c.arc_print;
    Settings.Columns() = static_cast<std::int16_t>(c.columns);
    Settings.Selected[kOptComments] = c.comments ? '*' : ' ';
    Settings.PageHeader = start.page_header;
    Settings.FormfeedAfterVolume = start.formfeed;
    keys.shots.clear();
    // The dialog is answered N (no print); a refusal message is left with Esc, which also
    // closes the window.
    if (c.refusal) {
      Open({c.key, kEsc});
    } else {
      Open({c.key, 'N', kEsc});
    }
    ASSERT_GE(keys.shots.size(), 2u) << c.what;
    const Shot& shot = At(1);
    if (c.refusal) {
      EXPECT_EQ(Trimmed(shot.Row(23)), Trimmed(CenterMessage(c.refusal))) << c.what;
    } else {
      EXPECT_EQ(shot.Row(15, 40, 70).find(c.title) != std::string::npos, true)
          << c.what << ": " << shot.Row(15, 40, 70);
      EXPECT_EQ(shot.Row(20, 42, 49), "CAUTION!") << c.what;
    }
    EXPECT_EQ(shot.flags, c.during) << c.what;
    EXPECT_EQ(CurrentFlags(), c.after) << c.what;
    if (c.key == 'I') {
      EXPECT_EQ(Settings.FormLengthInches, 5) << c.what;
      EXPECT_EQ(Settings.FormWidthInches, 5) << c.what;
      EXPECT_EQ(Settings.FormLengthQuarters, 3) << c.what;
      EXPECT_EQ(Settings.FormWidthQuarters, 1) << c.what;
    }
    // The dialog's box is gone when the window waits again.
    if (!c.refusal) {
      EXPECT_EQ(At(2).Row(15, 40, 70), std::string(31, ' ')) << c.what;
    }
  }
}

TEST_F(View, AfterLabelPrintTheFixedLineShowsOff) {
  Settings.PageHeader = true;
  Open({'L', 'N', kEsc});
  EXPECT_EQ(At(0).Row(22, 1, 18), "Page Header :   ON");
  EXPECT_EQ(At(2).Row(22, 1, 18), "Page Header :  OFF");
}

TEST_F(View, TypedAheadKeyKeepsAllLabelsAndPrintAllFromTheDialog) {
  // The waiting key is the next command, not the dialog's answer: Esc closes the window.
  for (int command : {'A', 'P'}) {
    Settings.PageHeader = true;
    keys.TypeAhead({command, kEsc});
    OpenView(catalog, find);
    EXPECT_EQ(keys.ScriptLeft(), 0u);
    EXPECT_TRUE(keys.shots.empty());
    EXPECT_EQ(Settings.FormfeedAfterVolume, command == 'A');
    EXPECT_EQ(Settings.PageHeader, command == 'P');
  }
}

TEST_F(View, WithNothingSelectedNoDialogOpensButTheFlagsAreSet) {
  EntryList empty;
  keys.Keys({'L', 'D', 'S', kEsc});
  ViewScreen(catalog, find, empty, 1);
  EXPECT_EQ(keys.ScriptLeft(), 0u);
  EXPECT_EQ(keys.shots.size(), 4u);
  EXPECT_TRUE(Settings.FormfeedAfterVolume);
  EXPECT_FALSE(Settings.PageHeader);
}

TEST_F(View, FindByFilenameThenNextUntilNotFound) {
  // In WORK:, F F *.EXE: GAME.EXE (5); N: EDIT.EXE (7); N: not found, the bar stays.
  keys.Keys({'D', 'F', 'F'});
  keys.Keys("*.exe");
  keys.Keys({13, 'N', 'N', kEsc, kEsc, kEsc});
  OpenView(catalog, find);
  EXPECT_EQ(keys.ScriptLeft(), 0u);
  const std::size_t n = keys.shots.size();
  ASSERT_GE(n, 4u);
  const Shot& found = At(n - 5);  // waiting for the first N
  EXPECT_EQ(found.Attr(3, 8), SelectColors());
  const Shot& next = At(n - 4);
  EXPECT_EQ(next.Attr(3, 10), SelectColors());
  EXPECT_EQ(next.Attr(3, 8), WindowColors());
  const Shot& missing = At(n - 3);
  EXPECT_EQ(missing.Prompt(23), "*.EXE not found.");
  EXPECT_EQ(missing.Row(24, 54, 76), "press <ESC> to continue");
  EXPECT_EQ(At(n - 2).Attr(3, 10), SelectColors());
  EXPECT_EQ(At(n - 2).Prompt(23), kMenu23);
}

TEST_F(View, FindByCommentAndBySize) {
  keys.Keys({'D', 'F', 'C'});
  keys.Keys("games");
  keys.Keys({13, kEsc, 'F', 'S'});
  keys.Keys("100000");
  keys.Keys({13, 'F', 'S'});
  keys.Keys("300000");
  keys.Keys({13, kEsc, kEsc});
  OpenView(catalog, find);
  EXPECT_EQ(keys.ScriptLeft(), 0u);
  // Waiting for the Esc that closes WORK:, the bar is on GAME.EXE (comment "Games galore").
  const std::size_t after_comment = 2 + 1 + 5 + 1;
  EXPECT_EQ(At(after_comment).Attr(3, 8), SelectColors());
  EXPECT_EQ(At(after_comment).Row(1, 1, 19), "     Entries: 7    ");
  // In the volume list, more than 100000 bytes free: GAMES:.
  const std::size_t after_size = after_comment + 1 + 2 + 6 + 1;
  EXPECT_EQ(At(after_size).Attr(2, 4), SelectColors());
  // More than 300000: nowhere.
  const Shot& missing = At(after_size + 2 + 6 + 1);
  EXPECT_EQ(missing.Prompt(23), "Entry with greater than   300000 bytes free  not found.");
}

TEST_F(View, NextFindBeforeAnySearchDoesNothing) {
  Open({0, key::kDown, 'N', kEsc});
  EXPECT_EQ(At(1), At(2));
}

TEST_F(View, FindInANestedWindowSearchesItsOwnList) {
  // From the volume list: D on WORK:, D on UTIL, then F F GAME.EXE finds nothing there.
  keys.Keys({'D', 'D', 'F', 'F'});
  keys.Keys("GAME.EXE");
  keys.Keys({13, kEsc, kEsc, kEsc, kEsc});
  OpenView(catalog, find);
  EXPECT_EQ(keys.ScriptLeft(), 0u);
  const Shot& missing = keys.shots.at(keys.shots.size() - 4);
  EXPECT_EQ(missing.Prompt(23), "GAME.EXE not found.");
  // After the message the first item of UTIL is selected.
  EXPECT_EQ(keys.shots.at(keys.shots.size() - 3).Attr(4, 5), SelectColors());
}

}  // namespace
}  // namespace catprint
