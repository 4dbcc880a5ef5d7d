#include "print/listing.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "catalog/catalog.h"
#include "platform/memory.h"
#include "platform/printer_port.h"
#include "print/channel.h"
#include "print/pages.h"
#include "settings/settings.h"
#include "support/catalog_builder.h"
#include "support/print_session.h"
#include "text/messages.h"

namespace catprint {
namespace {

using testing::Dir;
using testing::DosDate;
using testing::File;
using testing::Folder;
using testing::LoadCatalog;
using testing::PrintSession;
using testing::TestEntry;
using testing::Volume;

// Printer lines, each ended with CR LF.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
std::string Blanks(int n) {
  return std::string(n, ' ');
}
std::string Copies(int n, char c) {
  return std::string(n, c);
}

class Listing : public PrintSession {
 protected:
  Listing() {
    testing::UseListingForm(settings);
    // Name 1-13, Size 15-21, Date 23-30, Comments 32-41: a row of 42 characters.
    settings.Width[3] = 8;
    settings.Width[4] = 10;
    settings.Selected = {' ', '*', '*', '*', '*', '*', '*', '*'};
    catalog.CurrentCatalogName = "TEST.CAT";
  }

  // WORK: with a commented file, a directory and an archive, each with one member.
  CatalogEntry* LoadWork() {
    TestEntry top = Folder("WORK:", {File("README.TXT", 1234, "Read me first, then the rest"),
                                     Dir("UTIL"), File("GAMES.ARC", 5000)});
    top.size = 0;
    LoadCatalog(catalog, {Volume("WORK:", 123456,
                                 {top, Folder("WORK:\\UTIL", {File("ZIP.EXE", 40000)}),
                                  Folder("WORK:\\GAMES.ARC", {File("CHESS.EXE", 30000)})})});
    return catalog.CatalogRoot->Child();
  }

  // A volume whose top folder holds the given entries.
  CatalogEntry* LoadFlat(std::vector<TestEntry> entries, std::vector<TestEntry> more = {}) {
    TestEntry top = Folder("WORK:", std::move(entries));
    top.size = 0;
    std::vector<TestEntry> folders = {top};
    for (TestEntry& folder : more) folders.push_back(std::move(folder));
    LoadCatalog(catalog, {Volume("WORK:", 123456, std::move(folders))});
    return catalog.CatalogRoot->Child();
  }

  PrintRun run = Run();

  void SelectNameAndSize() {  // a row of 22 characters
    settings.Selected[3] = ' ';
    settings.Selected[4] = ' ';
  }
};

const std::string kWorkHeading = " WORK:          Bytes Free :  123456\r";
const std::string kReadmeRow = "README.TXT       1234  3- 7-90 Read me fi ";
const std::string kUtilRow = "UTIL" + Blanks(19) + "3- 7-90" + Blanks(12);

TEST_F(Listing, DirectoryAndArchiveAreListedInPlaceWithCommentLines) {
  settings.ArcPrint = true;
  EXPECT_TRUE(PrintListing(run, LoadWork()));
  EXPECT_EQ(printer.output,
            Lines({"", kWorkHeading + Copies(42, '_'), kReadmeRow, Blanks(32) + "rst, then ",
                   Blanks(32) + "the rest  ", kUtilRow, "",
                   " UTIL          Bytes Free :      -1\r" + Copies(42, '_'),
                   "  ZIP.EXE       40000  3- 7-90" + Blanks(12),
                   "GAMES.ARC        5000  3- 7-90" + Blanks(12),
                   // Archive members: no heading, indented for the archive and the folder.
                   "    CHESS.EXE   30000  3- 7-90" + Blanks(12)}));
  EXPECT_EQ(run.LineCount, 11);
  EXPECT_EQ(run.PageNumber, 1);
}

TEST_F(Listing, TheArchivesOfTodayAreListedInPlaceWithoutAHeading) {
  SelectNameAndSize();
  settings.ArcPrint = true;
  EXPECT_TRUE(
      PrintListing(run, LoadFlat({File("DOCS.ZIP", 300), File("SRC.7Z", 200), File("WEB.TGZ", 100)},
                                 {Folder("WORK:\\DOCS.ZIP", {File("A.TXT", 1), File("B.TXT", 2)}),
                                  Folder("WORK:\\SRC.7Z", {File("MAIN.C", 3)}),
                                  Folder("WORK:\\WEB.TGZ", {File("LOGO.PNG", 4)})})));
  // Members are indented for the archive and for the folder entry above them.
  EXPECT_EQ(printer.output,
            Lines({"", kWorkHeading + Copies(22, '_'), "DOCS.ZIP" + Blanks(10) + "300 ",
                   "    A.TXT" + Blanks(11) + "1 ", "    B.TXT" + Blanks(11) + "2 ",
                   "SRC.7Z" + Blanks(12) + "200 ", "    MAIN.C" + Blanks(10) + "3 ",
                   "WEB.TGZ" + Blanks(11) + "100 ", "    LOGO.PNG" + Blanks(8) + "4 "}));
}

TEST_F(Listing, ArchivesAreNotOpenedWithoutArcPrint) {
  settings.ArcPrint = false;
  EXPECT_TRUE(PrintListing(run, LoadWork()));
  EXPECT_EQ(printer.output.find("CHESS"), std::string::npos);
  EXPECT_NE(printer.output.find("ZIP.EXE"), std::string::npos);
}

TEST_F(Listing, TwoColumnsPutANestedListingBeforeItsRow) {
  SelectNameAndSize();
  settings.Columns() = 2;
  EXPECT_TRUE(PrintListing(run, LoadFlat({Dir("SUB"), File("B.TXT", 2), File("C.TXT", 3),
                                          File("D.TXT", 4), File("E.TXT", 5)},
                                         {Folder("WORK:\\SUB", {File("S.TXT", 9)})})));
  EXPECT_EQ(
      printer.output,
      Lines({"", kWorkHeading + Copies(44, '_'), "",
             " SUB          Bytes Free :      -1\r" + Copies(44, '_'),
             "  S.TXT" + Blanks(13) + "9 ", "SUB" + Blanks(19) + "B.TXT" + Blanks(15) + "2 ",
             "C.TXT" + Blanks(15) + "3 D.TXT" + Blanks(15) + "4 ", "E.TXT" + Blanks(15) + "5 "}));
}

TEST_F(Listing, PageHeadersStartEveryForm) {
  SelectNameAndSize();
  settings.PageHeader = true;
  settings.LinesPerForm() = 6;
  console.SetToday({1990, 3, 7});
  CatalogEntry* volume =
      LoadFlat({File("F1", 1), File("F2", 2), File("F3", 3), File("F4", 4), File("F5", 5)});
  catalog.CurrentCatalogName = "TEST.CAT";
  EXPECT_TRUE(PrintListing(run, volume));
  auto header = [](int page) {
    return "Catalog Name: TEST.CAT     Date 3/7/1990   Page " + std::to_string(page) + " \r" +
           Copies(45, '_');
  };
  auto row = [](int n) { return "F" + std::to_string(n) + Blanks(18) + std::to_string(n) + " "; };
  EXPECT_EQ(printer.output, Lines({header(1), "", kWorkHeading + Copies(22, '_'), row(1)}) + "\f" +
                                Lines({header(2), row(2), row(3), row(4)}) + "\f" +
                                Lines({header(3), row(5)}));
  EXPECT_EQ(run.PageNumber, 3);
  EXPECT_EQ(run.LineCount, 3);
}

// LinesPerForm + 1 does not fit in 16 bits here; the first form must still begin.
TEST_F(Listing, LongestFormStillBeginsWithItsPageHeader) {
  SelectNameAndSize();
  settings.PageHeader = true;
  settings.LinesPerForm() = 32767;
  EXPECT_TRUE(PrintListing(run, LoadFlat({File("F1", 1)})));
  EXPECT_EQ(printer.output.find("Catalog Name: "), 0u);
  EXPECT_EQ(run.PageNumber, 1);
  EXPECT_EQ(run.LineCount, 5);
}

TEST_F(Listing, LabelsHaveNoEmptyLinesAndRunOnToTheNextLabel) {
  SelectNameAndSize();
  run.flags.LabelPrint = true;
  settings.PageHeader = true;  // labels never get one
  settings.LinesPerForm() = 4;
  EXPECT_TRUE(
      PrintListing(run, LoadFlat({File("F1", 1), File("F2", 2), File("F3", 3), File("F4", 4)})));
  auto row = [](int n) { return "F" + std::to_string(n) + Blanks(18) + std::to_string(n) + " "; };
  EXPECT_EQ(printer.output, Lines({kWorkHeading + Copies(22, '_'), row(1), row(2)}) + "\f" +
                                Lines({row(3), row(4)}));
}

TEST_F(Listing, InsertIsFramedWithCommentLinesInside) {
  run.flags.InsertPrint = true;
  settings.CharsPerLine() = 30;
  settings.LinesPerForm() = 8;
  settings.Selected[3] = ' ';
  settings.StartCol[4] = 23;
  settings.Width[4] = 5;  // a row of 28 characters
  CatalogEntry* volume = LoadFlat({File("A.TXT", 10, "abcdefghijkl"), File("B.TXT", 20)});
  EXPECT_TRUE(PrintListing(run, volume));
  EXPECT_TRUE(EndPage(run));  // the dialog closes an insert
  const std::string border = " " + Copies(28, '-');
  const std::string blank = "|" + Blanks(28) + "|";
  EXPECT_EQ(printer.output, Lines({border, blank, "", kWorkHeading + "|" + Copies(28, '_') + "|",
                                   blank, "|A.TXT              10 abcde |",
                                   "|" + Blanks(22) + "fghij |", "|" + Blanks(22) + "kl    |"}) +
                                border + "\f" +
                                Lines({border, blank, "|B.TXT              20       |"}) +
                                Lines({blank, blank, blank, blank}) + border + "\f");
}

TEST_F(Listing, ShortLastRowOfAnInsertIsFilledToTheFrame) {
  run.flags.InsertPrint = true;
  settings.CharsPerLine() = 50;
  SelectNameAndSize();
  settings.Columns() = 2;
  EXPECT_TRUE(PrintListing(run, LoadFlat({File("A", 1), File("B", 2), File("C", 3)})));
  EXPECT_NE(printer.output.find("\r\n|C" + Blanks(19) + "3 " + Blanks(26) + "|\r\n"),
            std::string::npos)
      << printer.output;
}

TEST_F(Listing, SetUpStringGoesBeforeEveryListingUnlessItWasBad) {
  settings.ArcPrint = true;
  settings.SetupString.length = 2;
  settings.SetupString.bytes[0] = 27;
  settings.SetupString.bytes[1] = '@';
  CatalogEntry* volume = LoadWork();
  EXPECT_TRUE(PrintListing(run, volume));
  EXPECT_EQ(printer.output.substr(0, 4), "\x1b@\r\n");
  EXPECT_NE(printer.output.find(kUtilRow + "\r\n\x1b@\r\n UTIL"), std::string::npos);
  EXPECT_NE(
      printer.output.find("GAMES.ARC        5000  3- 7-90" + Blanks(12) + "\r\n\x1b@    CHESS"),
      std::string::npos);

  printer.output.clear();
  settings.SetupStringError = true;
  PrintRun again = Run();
  EXPECT_TRUE(PrintListing(again, volume));
  EXPECT_EQ(printer.output.find('\x1b'), std::string::npos);
}

TEST_F(Listing, WidthCheckRefusesTheListingAndTurnsFormFeedsOff) {
  settings.CharsPerLine() = 41;  // the row needs 42
  settings.SetupString.length = 1;
  settings.SetupString.bytes[0] = 'S';
  settings.FormfeedAfterVolume = true;
  run.flags.FormfeedAfterVolume = true;
  EXPECT_TRUE(PrintListing(run, LoadWork()));
  EXPECT_EQ(printer.output, "S");
  EXPECT_TRUE(run.Stopped);
  EXPECT_FALSE(run.flags.FormfeedAfterVolume);
  EXPECT_FALSE(settings.FormfeedAfterVolume);
  EXPECT_EQ(
      questions.Told(),
      (std::vector<std::string>{
          "ready",  // the set-up string
          "stopped: Too many Characters per line requested.  FormFeed turned off by TARVO "}));

  // Exactly as wide as the line passes.
  printer.output.clear();
  settings.CharsPerLine() = 42;
  PrintRun again = Run();
  EXPECT_TRUE(PrintListing(again, catalog.CatalogRoot->Child()));
  EXPECT_NE(printer.output.find(kReadmeRow), std::string::npos);
}

TEST_F(Listing, EscAfterAnEntryCompletesItAndStartsNoNestedListing) {
  CatalogEntry* volume = LoadWork();
  const std::string before =
      Lines({"", kWorkHeading + Copies(42, '_'), kReadmeRow, Blanks(32) + "rst, then ",
             Blanks(32) + "the rest  ", kUtilRow});
  // Typed while the last byte of the UTIL row goes out: the key poll finds it.
  printer.hook_after = static_cast<long>(before.size());
  printer.hook = [this] { questions.keys.push_back(27); };
  EXPECT_TRUE(PrintListing(run, volume));
  EXPECT_EQ(printer.output, before);
  EXPECT_TRUE(run.Stopped);
}

TEST_F(Listing, OtherKeysAreSwallowedByThePoll) {
  CatalogEntry* volume = LoadWork();
  printer.hook_after = static_cast<long>(Lines({"", kWorkHeading + Copies(42, '_')}).size());
  printer.hook = [this] { questions.keys.push_back('x'); };
  EXPECT_TRUE(PrintListing(run, volume));
  EXPECT_NE(printer.output.find("GAMES.ARC"), std::string::npos);
  EXPECT_TRUE(questions.keys.empty());
}

TEST_F(Listing, EscInTheMiddleOfARowRefusesTheNextWrite) {
  CatalogEntry* volume = LoadWork();
  const std::string head = Lines({"", kWorkHeading + Copies(42, '_')});
  printer.hook_after = static_cast<long>(head.size()) + 3;
  printer.hook = [this] { questions.keys.push_back(27); };
  EXPECT_FALSE(PrintListing(run, volume));
  EXPECT_EQ(printer.output, head + kReadmeRow);  // the row's line end was refused
  EXPECT_TRUE(run.Stopped);
}

TEST_F(Listing, DeviceErrorEndsTheRunWithTheMessage) {
  CatalogEntry* volume = LoadWork();
  printer.fail_after = 50;
  printer.fail_status = 160;
  EXPECT_FALSE(PrintListing(run, volume));
  EXPECT_EQ(printer.output.size(), 50u);
  EXPECT_TRUE(run.Stopped);
  EXPECT_THAT(questions.Told(), ::testing::Contains("failed: 160"));
}

TEST_F(Listing, EmptyOrMissingFolderPrintsOnlyTheSetUpString) {
  settings.SetupString.length = 1;
  settings.SetupString.bytes[0] = 'S';
  LoadCatalog(catalog, {Volume("EMPTY:", 1, {Folder("EMPTY:", {})}), Volume("LOST:", 2, {})});
  EXPECT_TRUE(PrintListing(run, catalog.CatalogRoot->Child()));
  EXPECT_TRUE(PrintListing(run, catalog.CatalogRoot->Child()->Next()));
  EXPECT_EQ(printer.output, "SS");
}

TEST_F(Listing, NoColumnsEndsTheRunWithAMessage) {
  settings.Columns() = 0;
  EXPECT_TRUE(PrintListing(run, LoadWork()));
  EXPECT_EQ(printer.output, "");
  EXPECT_TRUE(run.Stopped);
  EXPECT_EQ(questions.Told(),
            std::vector<std::string>{"stopped: " + std::string(kNoColumnsMessage)});
}

TEST_F(Listing, ListThatCannotBeHadEndsTheRunWithTooLittleMemory) {
  CatalogEntry* volume = LoadWork();
  platform::SetMemoryBudget(12);  // not more than 4 * 3 + 3
  EXPECT_TRUE(PrintListing(run, volume));
  EXPECT_EQ(printer.output, "");
  EXPECT_TRUE(run.Stopped);
  EXPECT_EQ(questions.Told(),
            std::vector<std::string>{"stopped: " + std::string(kTooLittleMemory)});
}

// Each folder holds one directory with an empty name, so every level adds only a backslash to
// the path: deeper than any catalogue of real names can go.
TEST_F(Listing, NestingDeeperThanTheBoundEndsTheRunWithAMessage) {
  SelectNameAndSize();
  std::vector<TestEntry> folders;
  std::string path = "V:";
  for (int level = 1; level <= kMaxListingDepth + 5; ++level) {
    folders.push_back(Folder(path, {Dir("")}));
    path += "\\";
  }
  ASSERT_LE(path.size(), formats::kFolderPathLength);
  LoadCatalog(catalog, {Volume("V:", 1, folders)});
  EXPECT_TRUE(PrintListing(run, catalog.CatalogRoot->Child()));
  EXPECT_TRUE(run.Stopped);
  EXPECT_THAT(questions.Told(), ::testing::Contains("stopped: " + std::string(kTooDeepMessage)));
  std::size_t headings = 0;
  for (std::size_t at = 0; (at = printer.output.find("Bytes Free", at)) != std::string::npos;
       ++at) {
    ++headings;
  }
  EXPECT_EQ(headings, static_cast<std::size_t>(kMaxListingDepth));
}

// The last folder's path is 255 characters; its directory's path is longer and would lead back
// to the same folder if it were cut to 255. The run must end either way.
TEST_F(Listing, FolderAtTheLongestPathEndsItsNesting) {
  SelectNameAndSize();
  std::vector<TestEntry> folders;
  std::string path = "V:";
  for (int level = 10; level <= 33; ++level) {
    const std::string name = "DIRLEVEL" + std::to_string(level);
    folders.push_back(Folder(path, {Dir(name)}));
    path = (path + "\\" + name).substr(0, formats::kFolderPathLength);
  }
  ASSERT_EQ(path.size(), formats::kFolderPathLength);
  LoadCatalog(catalog, {Volume("V:", 1, folders)});
  PrintListing(run, catalog.CatalogRoot->Child());
  EXPECT_LE(printer.output.size(), 100000u);
}

// Names of one character nest as deep as a path of 255 characters goes: 126 levels below the
// volume, within the nesting bound.
TEST_F(Listing, DeepButFiniteNestingIsPrintedInFull) {
  SelectNameAndSize();
  std::vector<TestEntry> folders;
  std::string path = "V:";
  while (path.size() + 2 <= formats::kFolderPathLength) {
    TestEntry folder = Folder(path, {Dir("D")});
    folders.push_back(folder);
    path += "\\D";
  }
  folders.push_back(Folder(path, {File("LAST.TXT", 7)}));
  ASSERT_EQ(folders.size(), 127u);
  LoadCatalog(catalog, {Volume("V:", 1, folders)});
  EXPECT_TRUE(PrintListing(run, catalog.CatalogRoot->Child()));
  EXPECT_FALSE(run.Stopped);
  EXPECT_NE(printer.output.find("LAST.TXT"), std::string::npos);
}

// Folders twenty deep in 8-character names: the deepest paths pass 190 characters, where the
// lookup once found nothing past 80 and the listing walked past them without a word.
TEST_F(Listing, EveryFileOfATreeTwentyDeepIsPrinted) {
  SelectNameAndSize();
  const std::string volume = "DOCUMENTS:";
  LoadCatalog(catalog, {Volume(volume, 1, testing::NestedFolders(volume, "PROJECTS", 20))});
  std::string deepest = volume;
  for (int level = 1; level <= 20; ++level) deepest += "\\PROJECTS";
  ASSERT_EQ(deepest.size(), 190u);
  ASSERT_NE(FindFolder(catalog, deepest), nullptr);
  EXPECT_TRUE(PrintListing(run, catalog.CatalogRoot->Child()));
  EXPECT_FALSE(run.Stopped);
  std::size_t at = 0;
  for (int level = 0; level <= 20; ++level) {
    const std::string file =
        "FILE" + std::string(level < 10 ? "00" : "0") + std::to_string(level) + ".TXT";
    at = printer.output.find(file, at);
    ASSERT_NE(at, std::string::npos) << file << " is not printed";
  }
}

// A count of 16 bits printed the first 32,767 entries and went on as if that were all.
TEST_F(Listing, EveryEntryOfAFolderOfAHundredThousandIsPrinted) {
  SelectNameAndSize();
  platform::SetMemoryBudget(50'000'000);
  testing::LoadHugeFolder(catalog, "BIG:", 100000);
  EXPECT_TRUE(PrintListing(run, catalog.CatalogRoot->Child()));
  EXPECT_FALSE(run.Stopped);
  std::size_t at = 0;
  for (int i = 1; i <= 100000; ++i) {
    // Indented: the folder entry has no size.
    at = printer.output.find("  " + testing::HugeFolderName(i) + " ", at);
    ASSERT_NE(at, std::string::npos) << testing::HugeFolderName(i) << " is not printed";
  }
}

TEST_F(Listing, LineWidthFollowsTheRightmostSelectedField) {
  settings.Selected = {' ', ' ', '*', ' ', ' ', '*', '*', '*'};
  settings.StartCol = {0, 20, 5, 30, 40, 0, 0, 0};
  settings.Width = {0, 6, 7, 8, 9, 50, 1, 66};
  EXPECT_EQ(LineWidth(settings), 26);  // Filename counts though not selected
  settings.Selected[4] = '*';
  EXPECT_EQ(LineWidth(settings), 49);
  settings.Width[4] = 300;
  EXPECT_EQ(LineWidth(settings), 255);
}

TEST_F(Listing, EntryCellFields) {
  SelectNameAndSize();
  settings.Selected[3] = '*';
  LoadFlat({File("BIG.DAT", 123456789, std::nullopt, DosDate(2005, 1, 2)),
            Dir("SUB", DosDate(1980, 12, 31))});
  const CatalogEntry* folder = catalog.CatalogRoot->Child()->Child();
  bool placed = true;
  // A size wider than its field keeps its first digits.
  EXPECT_EQ(EntryCell(settings, *folder->Child(), "WORK:", 31, placed),
            "BIG.DAT       1234567  1- 2-05 ");
  EXPECT_FALSE(placed);
  EXPECT_EQ(EntryCell(settings, *folder->Child()->Next(), "WORK:", 31, placed),
            "SUB" + Blanks(19) + "12-31-80 ");
  // Archive members are indented, pushing the end of the name out of its field.
  settings.ArcPrint = true;
  EXPECT_EQ(EntryCell(settings, *folder->Child(), "WORK:\\X.ARC", 14, placed), "  BIG.DAT     ");
  EXPECT_EQ(EntryCell(settings, *folder->Child(), "WORK:\\X.ZIP", 14, placed), "  BIG.DAT     ");
  EXPECT_EQ(EntryCell(settings, *folder->Child(), "WORK:\\X.ZIP\\SUB", 14, placed),
            "BIG.DAT       ");
}

TEST_F(Listing, DateFieldGivesTheYearOfTheCentury) {
  settings.Selected = {' ', ' ', ' ', '*', ' ', '*', '*', '*'};
  struct Case {
    std::uint16_t date;
    int width;
    std::string field;
  };
  const Case cases[] = {
      {DosDate(1990, 3, 7), 8, " 3- 7-90"},
      {DosDate(1980, 1, 1), 8, " 1- 1-80"},
      {DosDate(1999, 12, 31), 8, "12-31-99"},
      {DosDate(2000, 1, 1), 8, " 1- 1-00"},
      {DosDate(2026, 12, 25), 8, "12-25-26"},
      {DosDate(2099, 12, 31), 8, "12-31-99"},
      // The word is unsigned: from 2044 (year field 64) to 2107 (127) its top bit is set.
      {DosDate(2044, 3, 7), 8, " 3- 7-44"},
      {DosDate(2107, 12, 31), 8, "12-31-07"},
      {0xFFFF, 8, "15-31-07"},
      {0, 8, " 0- 0-80"},
      // A wider field right-aligns the eight characters; a narrower one keeps the first.
      {DosDate(2026, 12, 25), 10, "  12-25-26"},
      {DosDate(2026, 12, 25), 5, "12-25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    settings.StartCol[kOptDate] = 1;
    settings.Width[kOptDate] = static_cast<std::int16_t>(c.width);
    LoadFlat({File("A.TXT", 1, std::nullopt, c.date)});
    bool placed = false;
    EXPECT_EQ(EntryCell(settings, *catalog.CatalogRoot->Child()->Child()->Child(), "WORK:", c.width,
                        placed),
              c.field);
  }
}

}  // namespace
}  // namespace catprint
