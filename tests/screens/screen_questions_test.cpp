// The print run's questions answered on the screen: the prompt rows of the readiness test,
// the keys read while printing, the printer's errors and the messages that stop a run.
#include "screens/screen_questions.h"

#include <string>

#include "platform/io_result.h"
#include "platform/printer_port.h"
#include "platform/printer_target.h"
#include "platform/state_reset.h"
#include "print/channel.h"
#include "print/listing.h"
#include "settings/settings.h"
#include "support/catalog_builder.h"
#include "support/print_session.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {
namespace {

using testing::Trimmed;

// A test scripts the keys and the printer's failures first, then writes through job.
// ScreenPrintQuestions puts the questions on rows 23 and 24, where the checks read them back.
class ScreenQuestions : public testing::PrintSession {
 protected:
  // The text of a row as the screen showed it when the program waited for key n.
  std::string SeenRow(std::size_t n, int row) const {
    // at() throws when fewer than n + 1 screens were recorded, so a test has to call
    // console.RecordScreens(true) before the write that asks.
    const std::string& shot = console.Screens().at(n);
    // A recorded row takes 81 characters, 80 cells and a separator that is left out here: row 23
    // starts at 22 * 81 = 1782.
    return shot.substr(static_cast<std::size_t>(row - 1) * 81, 80);
  }

  PrinterJob job{ScreenPrintQuestions(), FormOf(DefaultSettings())};
};

// Writing an empty string is the way to ask only for the readiness test: the status is read once,
// rows 23 and 24 are blanked, and no byte reaches the printer.
TEST_F(ScreenQuestions, EmptyWriteTestsReadinessAndClearsThePromptRows) {
  WritePrompt(1, 23, "SOMETHING");
  WritePrompt(1, 24, "ELSE");
  EXPECT_TRUE(PrinterWrite(job, ""));
  EXPECT_EQ(printer.status_reads, 1);
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(PromptRow(23), "");
  EXPECT_EQ(PromptRow(24), "");

  // Whatever is drawn there between writes is cleared by the next one.
  EXPECT_TRUE(PrinterWrite(job, "a"));
  WritePrompt(30, 24, "MESSAGE");
  EXPECT_TRUE(PrinterWrite(job, "b"));
  EXPECT_EQ(PromptRow(24), "");
  // The cell's attribute is checked as well as its text, since a row blanked in the wrong colours
  // would still read as empty through PromptRow.
  EXPECT_EQ(AttrAt(30, 24), 0x17);
}

// A write takes at most one waiting key before it sends. The refusal holds for that write alone:
// with the Esc used up, the third one finds no key and goes out, which gives "13".
TEST_F(ScreenQuestions, WaitingKeysAreTakenOneAtATimeAndOnlyEscRefuses) {
  console.TypeAhead({'a', 27});
  EXPECT_TRUE(PrinterWrite(job, "1"));   // swallows 'a'
  EXPECT_FALSE(PrinterWrite(job, "2"));  // takes the Esc, sends nothing
  EXPECT_TRUE(PrinterWrite(job, "3"));
  EXPECT_EQ(printer.output, "13");
  EXPECT_FALSE(KeyWaiting());
}

// The hook queues an Esc while "abc" is on its way. The whole string still goes out, because keys
// are looked at before a write and not between its bytes; the Esc stays queued and refuses "def".
TEST_F(ScreenQuestions, KeyPressedDuringAWriteIsSeenByTheNextOne) {
  printer.hook_after = 1;
  printer.hook = [this] { console.TypeAhead({27}); };
  EXPECT_TRUE(PrinterWrite(job, "abc"));
  EXPECT_FALSE(PrinterWrite(job, "def"));
  EXPECT_EQ(printer.output, "abc");
}

TEST_F(ScreenQuestions, NotReadyPromptComesBackUntilThePrinterIsReady) {
  console.RecordScreens(true);
  // Two failed reads and the one that succeeds make the three status reads below. Each failed read
  // shows the prompt once and uses up one scripted key, 'x' and then 'y'.
  printer.not_ready_reads = 2;
  console.TypeAhead({'q'});  // typed before the prompt: discarded
  console.Keys("xy");
  EXPECT_TRUE(PrinterWrite(job, "AB"));
  EXPECT_EQ(printer.output, "AB");
  EXPECT_EQ(printer.status_reads, 3);
  ASSERT_EQ(console.Screens().size(), 2u);
  for (std::size_t n = 0; n < 2; ++n) {
    // The whole row is compared, 17 + 27 + 36 = 80 cells, so remains of an earlier message at
    // either end would fail the check.
    EXPECT_EQ(SeenRow(n, 23),
              std::string(17, ' ') + "          PRINTER NOT READY" + std::string(18 + 18, ' '));
    EXPECT_EQ(SeenRow(n, 24), std::string(17, ' ') +
                                  "... please fix and press any key to continue." +
                                  std::string(18, ' '));
  }
  EXPECT_EQ(PromptRow(23), "");
  EXPECT_EQ(PromptRow(24), "");
  // Shows that 'q' answered neither prompt: had it done so, one of the scripted keys would be left
  // over.
  EXPECT_EQ(console.ScriptLeft(), 0u);
}

TEST_F(ScreenQuestions, NotReadyPromptGivesTheReasonThePortKnows) {
  struct Case {
    std::string reason;
    std::string row23;
  };
  const std::string path = "/home/someone/with/a/long/path/to/the/printouts/of/this/week/y.pdf";
  // The first text has 68 characters, so centring leaves (80 - 68) / 2 = 6 spaces before it. The
  // second is cut in the middle to fill exactly 80, which keeps both the action that failed and
  // its cause.
  const Case cases[] = {
      {"cannot create /x/y.pdf: No such file or directory",
       std::string(6, ' ') +
           "PRINTER NOT READY: cannot create /x/y.pdf: No such file or directory"},
      // A long one keeps its beginning and its end.
      {"cannot create " + path + ": No such file or directory",
       "PRINTER NOT READY: cannot create /home...s/week/y.pdf: No such file or directory"},
  };
  for (const Case& c : cases) {
    console.RecordScreens(true);
    printer.not_ready_reads = 1;
    printer.not_ready_reason = c.reason;
    console.Keys("x");
    EXPECT_TRUE(PrinterWrite(job, "AB"));
    // Taking the last screen keeps the check right whether or not the screens of the earlier case
    // are still in the list.
    EXPECT_EQ(testing::Trimmed(SeenRow(console.Screens().size() - 1, 23)), c.row23);
    EXPECT_EQ(testing::Trimmed(SeenRow(console.Screens().size() - 1, 24)),
              std::string(17, ' ') + "... please fix and press any key to continue.");
  }
}

TEST_F(ScreenQuestions, EscAtTheNotReadyPromptRefusesTheWrite) {
  // More failures than the script has keys, so only the Esc can end the loop. 'k' leads to a
  // second status read; Esc returns without a third, hence the count of 2.
  printer.not_ready_reads = 100;
  console.Keys("k");
  console.Keys({27});
  EXPECT_FALSE(PrinterWrite(job, "AB"));
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(printer.status_reads, 2);
  EXPECT_EQ(PromptRow(23), "");
}

// The printer accepts three bytes and fails on the next, so "ABC" stays sent. The scripted 'k'
// answers the report and must not remain for a later write to swallow.
TEST_F(ScreenQuestions, DeviceErrorPartWayIsReportedAndLeavesNoKey) {
  printer.fail_after = 3;
  printer.fail_status = 0x08;
  console.Keys("k");
  EXPECT_FALSE(PrinterWrite(job, "ABCDEF"));
  EXPECT_EQ(printer.output, "ABC");
  EXPECT_EQ(Row(23), std::string(31, ' ') + "UNRECOGNIZED ERROR" + std::string(31, ' '));
  EXPECT_EQ(Row(24, 20, 61), " Correct and press any key to continue ...");
  EXPECT_FALSE(KeyWaiting());
  // Reporting the error also clears the I/O result; otherwise the next check would report the same
  // failure again.
  EXPECT_EQ(platform::PeekIoResult(), 0);

  // The failed bytes are gone: the next write sends only its own.
  printer.fail_after = -1;
  EXPECT_TRUE(PrinterWriteLine(job, "G"));
  EXPECT_EQ(printer.output, "ABCG\r\n");
}

TEST_F(ScreenQuestions, CheckPrinterIOErrorHasItsOwnTableInCapitals) {
  // With no error pending the answer is false and no key is waited for, which is why none is
  // scripted yet.
  EXPECT_FALSE(CheckPrinterIOError(job));
  struct Case {
    int code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {106, "IMPROPER NUMERIC FORMAT"}, {101, "DISK WRITE ERROR - DISK FULL ?"},
      {160, "DEVICE WRITE FAULT"},      {2, "FILE NOT FOUND"},
      {8, "UNRECOGNIZED ERROR"},
  };
  for (const Case& c : cases) {
    platform::SetIoResult(c.code);
    console.Keys("k");
    EXPECT_TRUE(CheckPrinterIOError(job));
    // Trimmed leaves the leading spaces, so the centring is checked too. An odd remainder rounds
    // down: 23 letters get (80 - 23) / 2 = 28 spaces before them.
    EXPECT_EQ(Trimmed(Row(23)), std::string((80 - c.text.size()) / 2, ' ') + c.text) << c.code;
    // Column 40 lies within every one of these centred texts, and the mask drops the background
    // bits.
    EXPECT_EQ(AttrAt(40, 23) & 0x0F, 14) << "letters are highlighted";
  }
}

// The first end succeeds and asks nothing. The second fails with 160, needs the key for its
// report, and still counts as an ended job.
TEST_F(ScreenQuestions, EndPrinterJobReportsAJobThatFailedAtItsEnd) {
  EXPECT_TRUE(EndPrinterJob(job));
  printer.end_job_status = 160;
  console.Keys("k");
  EXPECT_FALSE(EndPrinterJob(job));
  EXPECT_EQ(printer.jobs_ended, 2);
  EXPECT_NE(Row(23).find("DEVICE WRITE FAULT"), std::string::npos);
}

TEST_F(ScreenQuestions, FullDeviceIsReportedAsADeviceWriteFault) {
  // On Linux, writes to /dev/full fail for lack of space, so this goes through a real port instead
  // of the scripted printer. The port is owned here and has to outlive every write made through
  // it.
  auto port = platform::OpenPrinterTarget("/dev/full");
  platform::InstallPrinterPort(*port);
  OpenPrinterDevice();
  console.Keys("k");
  EXPECT_FALSE(PrinterWriteLine(job, "lost"));
  EXPECT_NE(Row(23).find("DEVICE WRITE FAULT"), std::string::npos);
  platform::ResetAllState();
}

TEST_F(ScreenQuestions, AMessageThatStopsTheRunIsShownInABox) {
  testing::UseListingForm(settings);
  settings.CharsPerLine() = 20;  // narrower than the row
  testing::LoadCatalog(
      catalog,
      {testing::Volume("WORK:", 1, {testing::Folder("WORK:", {testing::File("A.TXT", 1)})})});
  PrintRun run(catalog, masks, settings, ScreenPrintQuestions(), {});
  console.Keys("k");
  // The return value is still true when the message stops the run; run.Stopped is what tells the
  // two outcomes apart.
  EXPECT_TRUE(PrintListing(run, catalog.CatalogRoot->Child()));
  EXPECT_TRUE(run.Stopped);
  EXPECT_EQ(Row(23), std::string(5, ' ') +
                         "Too many Characters per line requested.  FormFeed turned off by TARVO " +
                         std::string(5, ' '));
}

}  // namespace
}  // namespace catprint
