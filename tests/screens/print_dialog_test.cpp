#include "screens/print_dialog.h"

#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/entry_list.h"
#include "formats/cp437.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "print/print_run.h"
#include "settings/program_settings.h"
#include "support/catalog_builder.h"
#include "support/print_session.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {
namespace {

using testing::File;
using testing::Folder;
using testing::LoadCatalog;
using testing::PrintSession;
using testing::TestEntry;
using testing::Volume;

class Dialog : public PrintSession {
 protected:
  Dialog() {
    testing::UseListingForm(Settings);
    // Name 1-13, Size 15-21: a row of 22 characters.
    Settings.Selected = {' ', '*', '*', ' ', ' ', '*', '*', '*'};
    std::vector<TestEntry> volumes;
    for (int n = 1; n <= 3; ++n) {
      const std::string name = "V" + std::to_string(n) + ":";
      TestEntry top = Folder(name, {File("A.TXT", n)});
      top.size = 0;
      volumes.push_back(Volume(name, 100, {top}));
    }
    LoadCatalog(catalog, volumes);
    volumes_.reset(BuildEntryList(catalog.CatalogRoot,
                                  CountVisibleChildren(catalog.CatalogRoot, MaskSettings),
                                  MaskSettings));
  }

  // The print commands, with the flags and settings as the view screen sets them.
  void PrintAll() { flags = {}; }
  void SingleVolumePrint() { flags = {.SingleVolume = true}; }
  void AllLabels() {
    flags = {.LabelPrint = true, .FormfeedAfterVolume = true};
    Settings.PageHeader = false;
  }
  void LabelSingle() {
    AllLabels();
    flags.SingleVolume = true;
  }
  void InsertPrint() {
    flags = {.InsertPrint = true, .SingleVolume = true};
    Settings.LinesPerForm() = 8;
    Settings.CharsPerLine() = 30;
  }

  void Run(std::int32_t index, const char* keys = "Y") {
    console.Keys(keys);
    PrintDialog(catalog, *volumes_, 40, 15, index, flags);
  }

  PrintFlags flags;

  static std::string Listing(int n) {
    return "\r\n V" + std::to_string(n) + ":          Bytes Free :     100\r" +
           std::string(22, '_') + "\r\nA.TXT" + std::string(15, ' ') + std::to_string(n) + " \r\n";
  }
  static std::string Label(int n) { return Listing(n).substr(2); }

  EntryListHandle volumes_;
};

TEST_F(Dialog, PrintAllVolumesFromTheCursorEndsWithOneFormFeed) {
  PrintAll();
  Run(2);
  EXPECT_EQ(printer.output, Listing(2) + Listing(3) + "\f");
  EXPECT_EQ(printer.jobs_ended, 1);
}

TEST_F(Dialog, SingleVolumeFeedsOnlyWhenFormfeedAfterVolumeIsOn) {
  SingleVolumePrint();
  flags.FormfeedAfterVolume = false;
  Run(1);
  EXPECT_EQ(printer.output, Listing(1));

  printer.output.clear();
  flags.FormfeedAfterVolume = true;
  Run(1);
  EXPECT_EQ(printer.output, Listing(1) + "\f");
}

TEST_F(Dialog, AllLabelsFeedAfterEachVolumeAndOnceMore) {
  AllLabels();
  Run(2);
  EXPECT_EQ(printer.output, Label(2) + "\f" + Label(3) + "\f" + "\f");
}

TEST_F(Dialog, LabelSingleFeedsOnce) {
  LabelSingle();
  Run(3);
  EXPECT_EQ(printer.output, Label(3) + "\f");
}

TEST_F(Dialog, InsertIsClosedByEndPageThenFedWhenAsked) {
  InsertPrint();
  Settings.Selected[3] = ' ';
  const std::string border = " " + std::string(28, '-');
  const std::string blank = "|" + std::string(28, ' ') + "|";
  const std::string insert =
      border + "\r\n" + blank + "\r\n\r\n V1:          Bytes Free :     100\r|" +
      std::string(22, '_') + std::string(6, ' ') + "|\r\n" + blank + "\r\n|A.TXT" +
      std::string(15, ' ') + "1 " + std::string(6, ' ') + "|\r\n" + blank + "\r\n" + border + "\f";
  flags.FormfeedAfterVolume = false;
  Run(1);
  EXPECT_EQ(printer.output, insert);

  printer.output.clear();
  flags.FormfeedAfterVolume = true;
  Run(1);
  EXPECT_EQ(printer.output, insert + "\f");
}

TEST_F(Dialog, LaterVolumeOnANewFormGetsTwoEmptyLinesAndItsHeader) {
  PrintAll();
  flags.FormfeedAfterVolume = true;  // as the format screen may leave it for Single-volume-print
  Settings.PageHeader = true;
  catalog.CurrentCatalogName = "TEST.CAT";
  Run(2);
  const std::string second = printer.output.substr(printer.output.find('\f') + 1);
  EXPECT_EQ(second.substr(0, 4), "\r\n\r\n");
  EXPECT_NE(second.find("Page 2 \r"), std::string::npos);
}

TEST_F(Dialog, NoAndEscPrintNothingAndClearTheBox) {
  FastWrite(1, 15, std::string(80, 'x'), 0x07);
  Run(1, "N");
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(LastKey, 27);
  EXPECT_EQ(Row(15, 40, 70), std::string(31, ' '));
  EXPECT_EQ(AttrAt(40, 15) >> 4, 0);  // screen background
  EXPECT_EQ(Row(15, 71, 80), std::string(10, 'x'));
  EXPECT_EQ(printer.jobs_ended, 0);

  console.Keys("qz");
  console.Keys({0, 72, 27});  // other keys, an extended key among them, are ignored
  PrintDialog(catalog, *volumes_, 40, 15, 1, flags);
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(console.ScriptLeft(), 0u);
}

TEST_F(Dialog, ShowsTheBoxAndTheSetUpString) {
  Settings.SetupString.length = 3;
  Settings.SetupString.bytes = {27, 64, 200};
  console.RecordScreens(true);
  Run(1, "N");
  const std::string& shot = console.Screens().at(0);
  auto row = [&](int r, int from, int to) {
    return shot.substr(static_cast<std::size_t>(r - 1) * 81 + from - 1, to - from + 1);
  };
  EXPECT_EQ(row(15, 40, 70), "┌─────── Print Catalog ───────┐"_cp437);
  EXPECT_EQ(row(16, 40, 70), "│ <Y>es - to printer          │"_cp437);
  EXPECT_EQ(row(17, 40, 70), "│ <N>o  - abort printing      │"_cp437);
  EXPECT_EQ(row(18, 40, 70), "│ <V>iew - on screen          │"_cp437);
  EXPECT_EQ(row(19, 40, 70), "│                             │"_cp437);
  EXPECT_EQ(row(20, 40, 70), "│ CAUTION! Is printer ready?  │"_cp437);
  EXPECT_EQ(row(21, 40, 70), U'└'_cp437 + std::string(29, U'─'_cp437) + U'┘'_cp437);
  EXPECT_EQ(row(23, 1, 12), "27 64 200   ");
  EXPECT_EQ(row(24, 1, 80), "Printer Set Up String      (enter \"*\" to change ... ) " +
                                std::string(10, ' ') + "<ESC> to abort  ");
}

TEST_F(Dialog, ViewShowsTheRunAndPrintsNothingThenYPrintsTheSameBytes) {
  PrintAll();
  Run(1);
  const std::string printed = printer.output;
  ASSERT_FALSE(printed.empty());
  printer.output.clear();
  const int jobs = printer.jobs_ended;

  console.RecordScreens(true);
  console.Keys("V");
  console.Keys({27});  // leaves the pager
  console.Keys("Y");
  PrintDialog(catalog, *volumes_, 40, 15, 1, flags);
  // The pager: the top line, the page as the printer lays it out, the keys.
  const std::string& pager = console.Screens().at(1);
  EXPECT_EQ(pager.substr(0, 33), " Page 1 of 2   form 3 1/2 x 1 in ");
  // The form is 35 columns wide: its edge stands in the 36th.
  EXPECT_EQ(pager.substr(2 * 81, 37), " V1:          Bytes Free :     100 \xb3 ");
  EXPECT_EQ(pager.substr(7 * 81, 37), std::string(35, '\xc4') + "\xd9 ");
  EXPECT_EQ(pager.substr(24 * 81, 4), " \x18\x19 ");
  // Back in the dialog, still asking; Y printed what it prints without a preview, and the
  // preview nothing at all.
  EXPECT_EQ(console.Screens().at(2).substr(17 * 81 + 39, 31),
            "│ <V>iew - on screen          │"_cp437);
  EXPECT_EQ(printer.output, printed);
  EXPECT_EQ(printer.jobs_ended, jobs + 1);
  EXPECT_EQ(printer.job_forms.size(), 2u);
}

TEST_F(Dialog, ViewOfARunTheWidthCheckRefusesShowsItsMessage) {
  PrintAll();
  Settings.CharsPerLine() = 20;
  Settings.FormfeedAfterVolume = true;
  console.RecordScreens(true);
  console.Keys("V");
  console.Keys({' '});  // the message
  console.Keys("N");
  PrintDialog(catalog, *volumes_, 40, 15, 1, flags);
  bool message = false;
  for (const std::string& shot : console.Screens()) {
    message |= shot.find("Too many Characters per line requested.") != std::string::npos;
  }
  EXPECT_TRUE(message);
  EXPECT_EQ(printer.output, "");
  // Straight back to the dialog, which the preview's run changed nothing for.
  EXPECT_EQ(console.Screens().back().substr(17 * 81 + 39, 31),
            "│ <V>iew - on screen          │"_cp437);
  EXPECT_TRUE(Settings.FormfeedAfterVolume);
}

TEST_F(Dialog, CautionBlinksAndTitlesFollowTheCommand) {
  flags.LabelPrint = true;
  console.Keys("N");
  console.RecordScreens(true);
  PrintDialog(catalog, *volumes_, 40, 15, 1, flags);
  const std::string& labels = console.Screens().at(0);
  EXPECT_EQ(labels.substr(14 * 81 + 39, 24), "┌─────── Print Label(s)─"_cp437);
  flags = {.InsertPrint = true};
  Run(1, "N");
  EXPECT_EQ(console.Screens().at(1).substr(14 * 81 + 47, 17), " Print Insert(s)─"_cp437);
}

// A console that lets a test look at the screen each time the program waits for a key.
class WatchedConsole : public platform::HeadlessConsole {
 public:
  std::function<void()> on_wait;
  void WaitForKey() override {
    if (on_wait) on_wait();
    HeadlessConsole::WaitForKey();
  }
};

TEST_F(Dialog, CautionBlinksLightRedOnTheWindowBackground) {
  WatchedConsole watched;
  platform::InstallConsole(watched);
  std::uint8_t caution = 0, title = 0;
  watched.on_wait = [&] {
    caution = AttrAt(42, 20);
    title = AttrAt(49, 15);
  };
  watched.Keys("N");
  PrintDialog(catalog, *volumes_, 40, 15, 1, flags);
  platform::InstallConsole(console);
  EXPECT_EQ(caution, 1 * 16 + 140);
  EXPECT_EQ(title, 1 * 16 + 7);
}

TEST_F(Dialog, StarTakesANewSetUpStringAndPrintsNothing) {
  Run(1, "*#27 #64\r");
  EXPECT_EQ(printer.output, "");
  EXPECT_FALSE(Settings.SetupStringError);
  EXPECT_EQ(Settings.SetupString.Text(), "\x1b@");

  Run(1, "*#27 #999\r");
  EXPECT_TRUE(Settings.SetupStringError);
  console.RecordScreens(true);
  Run(1, "N");
  EXPECT_EQ(console.Screens().back().substr(22 * 81, 8), "<ERROR> ");
  EXPECT_EQ(Settings.SetupString.length, 0);
}

TEST_F(Dialog, EmptySetUpStringShowsNone) {
  console.RecordScreens(true);
  Run(1, "N");
  EXPECT_EQ(console.Screens().at(0).substr(22 * 81, 7), "<NONE> ");
}

TEST_F(Dialog, PrintingShowsInTheBoxAndTheFirstWriteClearsThePromptRows) {
  PrintAll();
  std::string seen;
  std::uint8_t attr = 0;
  printer.hook_after = 1;
  printer.hook = [&] {
    seen = Row(19, 41, 69) + "|" + Row(20, 41, 69);
    attr = AttrAt(49, 19);
  };
  Run(1);
  EXPECT_EQ(seen, "        Printing...          |" + std::string(29, ' '));
  EXPECT_EQ(attr, 0x80 | (1 * 16 + 7));
  EXPECT_EQ(PromptRow(23), "");
  EXPECT_EQ(PromptRow(24), "");
}

TEST_F(Dialog, NotReadyPromptWithAKeyGoesOnAndWithEscEndsTheRun) {
  PrintAll();
  printer.not_ready_reads = 1;
  Run(3, "Yk");
  EXPECT_EQ(printer.output, Listing(3) + "\f");

  printer.output.clear();
  printer.not_ready_reads = 1;
  console.Keys("Y");
  console.Keys({27});
  PrintDialog(catalog, *volumes_, 40, 15, 1, flags);
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(LastKey, 27);
  EXPECT_EQ(printer.jobs_ended, 2);
}

TEST_F(Dialog, RefusedWriteEndsTheRunWithoutAnotherFormFeed) {
  PrintAll();
  printer.hook_after = 5;
  printer.hook = [this] { console.TypeAhead({27}); };
  Run(1);
  EXPECT_EQ(printer.output, Listing(1).substr(0, printer.output.size()));
  EXPECT_EQ(printer.output.find('\f'), std::string::npos);
  EXPECT_EQ(printer.output.find("V2:"), std::string::npos);
  EXPECT_EQ(LastKey, 27);
}

TEST_F(Dialog, EscFromTheKeyPollCompletesTheVolumeOnly) {
  AllLabels();
  printer.hook_after = static_cast<long>(Label(1).size());  // the last byte of the volume's row
  printer.hook = [this] { console.TypeAhead({27}); };
  Run(1);
  // The form feed after the volume still comes; no further volume, no closing feed.
  EXPECT_EQ(printer.output, Label(1) + "\f");
}

TEST_F(Dialog, DeviceErrorEndsTheRunAndIsReported) {
  PrintAll();
  printer.fail_after = static_cast<long>(Listing(1).size()) + 3;
  printer.fail_status = 160;
  Run(1, "Yk");
  EXPECT_EQ(printer.output, Listing(1) + Listing(2).substr(0, 3));
  EXPECT_NE(Row(23).find("DEVICE WRITE FAULT"), std::string::npos);
  EXPECT_EQ(LastKey, 27);
}

TEST_F(Dialog, CommandThatFailsAtTheEndOfTheJobIsReported) {
  SingleVolumePrint();
  printer.end_job_status = 160;
  Run(1, "Yk");
  EXPECT_EQ(printer.output, Listing(1));
  EXPECT_NE(Row(23).find("DEVICE WRITE FAULT"), std::string::npos);
}

TEST_F(Dialog, WidthCheckFailureEndsTheRunWithoutTheClosingFeed) {
  PrintAll();
  Settings.CharsPerLine() = 20;
  Settings.FormfeedAfterVolume = true;
  flags.FormfeedAfterVolume = true;
  Run(1, "Yk");
  EXPECT_EQ(printer.output, "");
  EXPECT_FALSE(Settings.FormfeedAfterVolume);
}

// The failed check still readies the form: a new form is due, so the dialog's EndPage of the
// insert adds no framed lines before the bottom border.
TEST_F(Dialog, InsertThatFailsTheWidthCheckGetsOnlyItsBottomBorder) {
  InsertPrint();
  Settings.Columns() = 2;  // two cells of 22 characters on a line of 30
  Run(1, "Yk");
  EXPECT_EQ(printer.output, " " + std::string(28, '-') + "\f");
}

TEST_F(Dialog, EntryThatIsNoVolumePrintsOnlyTheClosingFeed) {
  PrintAll();
  const CatalogEntry* folder = catalog.CatalogRoot->Child()->Child();
  EntryListHandle files(
      BuildEntryList(folder, CountVisibleChildren(folder, MaskSettings), MaskSettings));
  console.Keys("Y");
  PrintDialog(catalog, *files, 40, 15, 1, flags);
  EXPECT_EQ(printer.output, "\f");

  printer.output.clear();
  EntryList empty;
  console.Keys("Y");
  PrintDialog(catalog, empty, 40, 15, 1, flags);
  EXPECT_EQ(printer.output, "\f");
}

TEST_F(Dialog, EveryRunStartsAtPageOne) {
  SingleVolumePrint();
  Settings.PageHeader = true;
  Run(1);
  Run(1);
  EXPECT_NE(printer.output.find("Page 1", printer.output.find("Page 1") + 1), std::string::npos);
  EXPECT_EQ(printer.output.find("Page 2"), std::string::npos);
}

}  // namespace
}  // namespace catprint
