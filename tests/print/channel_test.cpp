#include "print/channel.h"

#include <string>
#include <vector>

#include "platform/io_result.h"
#include "platform/printer_port.h"
#include "platform/printer_target.h"
#include "platform/state_reset.h"
#include "settings/settings.h"
#include "support/scratch_dir.h"
#include "support/scripted_questions.h"
#include "support/session.h"

namespace catprint {
namespace {

using testing::Session;

// Records how the device hands its buffer to the port.
class BlockPrinter : public platform::HeadlessPrinter {
 public:
  std::vector<std::size_t> blocks;
  std::uint8_t PrintBytes(const std::uint8_t* bytes, std::size_t count,
                          std::size_t& accepted) override {
    blocks.push_back(count);
    return HeadlessPrinter::PrintBytes(bytes, count, accepted);
  }
};

class Channel : public Session {
 protected:
  Channel() {
    platform::InstallPrinterPort(printer);
    OpenPrinterDevice();
  }
  BlockPrinter printer;
  testing::ScriptedQuestions questions;
  PrinterJob job{questions, FormOf(DefaultSettings())};
};

TEST_F(Channel, WriteLineSendsTextAndCrLfThroughTheBuffer) {
  EXPECT_TRUE(PrinterWriteLine(job, std::string(126, 'x')));
  EXPECT_EQ(printer.output, std::string(126, 'x') + "\r\n");
  // 128 bytes fill the buffer exactly: one hand-over, and the closing flush sends nothing more.
  EXPECT_EQ(printer.blocks, std::vector<std::size_t>{128});

  printer.blocks.clear();
  EXPECT_TRUE(PrinterWrite(job, std::string(200, 'y')));
  EXPECT_EQ(printer.blocks, (std::vector<std::size_t>{128, 72}));
}

TEST_F(Channel, EveryWriteTestsReadinessAnEmptyOneToo) {
  EXPECT_TRUE(PrinterWrite(job, ""));
  EXPECT_EQ(printer.status_reads, 1);
  EXPECT_TRUE(printer.blocks.empty());
  EXPECT_EQ(questions.asked, (std::vector<std::string>{"key", "ready"}));

  EXPECT_TRUE(PrinterWrite(job, "a"));
  EXPECT_TRUE(PrinterWrite(job, "b"));
  EXPECT_EQ(questions.Told(), (std::vector<std::string>{"ready", "ready", "ready"}));
}

TEST_F(Channel, WaitingKeysAreTakenOneAtATimeAndOnlyEscRefuses) {
  questions.keys = {'a', 27};
  EXPECT_TRUE(PrinterWrite(job, "1"));   // swallows 'a'
  EXPECT_FALSE(PrinterWrite(job, "2"));  // takes the Esc, sends nothing
  EXPECT_TRUE(PrinterWrite(job, "3"));
  EXPECT_EQ(printer.output, "13");
  EXPECT_TRUE(questions.keys.empty());
}

TEST_F(Channel, KeyPressedDuringAWriteIsSeenByTheNextOne) {
  printer.hook_after = 1;
  printer.hook = [this] { questions.keys.push_back(27); };
  EXPECT_TRUE(PrinterWrite(job, "abc"));
  EXPECT_FALSE(PrinterWrite(job, "def"));
  EXPECT_EQ(printer.output, "abc");
}

TEST_F(Channel, NotReadyIsAskedAgainUntilThePrinterIsReady) {
  printer.not_ready_reads = 2;
  questions.retries = {true, true};
  EXPECT_TRUE(PrinterWrite(job, "AB"));
  EXPECT_EQ(printer.output, "AB");
  EXPECT_EQ(printer.status_reads, 3);
  EXPECT_EQ(questions.Told(), (std::vector<std::string>{"not ready: ", "not ready: ", "ready"}));
  EXPECT_TRUE(questions.retries.empty());
}

TEST_F(Channel, NotReadyGivesTheReasonThePortKnows) {
  printer.not_ready_reads = 1;
  printer.not_ready_reason = "cannot create /x/y.pdf: No such file or directory";
  questions.retries = {true};
  EXPECT_TRUE(PrinterWrite(job, "AB"));
  EXPECT_EQ(questions.Told(),
            (std::vector<std::string>{
                "not ready: cannot create /x/y.pdf: No such file or directory", "ready"}));
}

TEST_F(Channel, GivingUpWhenNotReadyRefusesTheWrite) {
  printer.not_ready_reads = 100;
  questions.retries = {true, false};
  EXPECT_FALSE(PrinterWrite(job, "AB"));
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(printer.status_reads, 2);
  EXPECT_EQ(questions.Told(), (std::vector<std::string>{"not ready: ", "not ready: ", "ready"}));
}

TEST_F(Channel, OnlyTheIoErrorBitMakesThePrinterNotReady) {
  // Off line without an I/O error passes the test; the byte's own status then decides.
  printer.not_ready_reads = 1;
  printer.not_ready_status = platform::kStatusOutOfPaper | platform::kStatusTimeout;
  printer.accept_status = 0;  // a status of 0 counts as accepted
  EXPECT_TRUE(PrinterWrite(job, "A"));
  EXPECT_EQ(printer.output, "A");
}

TEST_F(Channel, DeviceErrorPartWayIsReportedOnce) {
  printer.fail_after = 3;
  printer.fail_status = 0x08;
  EXPECT_FALSE(PrinterWrite(job, "ABCDEF"));
  EXPECT_EQ(printer.output, "ABC");
  EXPECT_EQ(questions.Told(), (std::vector<std::string>{"ready", "failed: 8"}));
  EXPECT_EQ(platform::PeekIoResult(), 0);

  // The failed bytes are gone: the next write sends only its own.
  printer.fail_after = -1;
  EXPECT_TRUE(PrinterWriteLine(job, "G"));
  EXPECT_EQ(printer.output, "ABCG\r\n");
}

TEST_F(Channel, CheckPrinterIOErrorReportsTheCodeItTakes) {
  EXPECT_FALSE(CheckPrinterIOError(job));
  EXPECT_TRUE(questions.asked.empty());
  for (int code : {106, 101, 160, 2, 8}) {
    platform::SetIoResult(code);
    EXPECT_TRUE(CheckPrinterIOError(job));
    EXPECT_EQ(questions.asked.back(), "failed: " + std::to_string(code));
    EXPECT_EQ(platform::PeekIoResult(), 0);
  }
  EXPECT_EQ(PrinterIOErrorMessage(106), "Improper numeric format");
}

TEST_F(Channel, EndPrinterJobReportsAJobThatFailedAtItsEnd) {
  EXPECT_TRUE(EndPrinterJob(job));
  printer.end_job_status = 160;
  EXPECT_FALSE(EndPrinterJob(job));
  EXPECT_EQ(printer.jobs_ended, 2);
  EXPECT_EQ(questions.Told(), std::vector<std::string>{"failed: 160"});
}

TEST_F(Channel, EachJobBeginsOnceWithTheFormItIsPrintedOn) {
  SettingsRecord settings = DefaultSettings();
  settings.FormWidthInches = 8;
  settings.FormWidthQuarters = 2;
  settings.FormLengthInches = 11;
  settings.FormLengthQuarters = 0;
  PrinterJob listing(questions, FormOf(settings));
  EXPECT_TRUE(PrinterWrite(listing, "a"));
  EXPECT_TRUE(PrinterWriteLine(listing, "b"));
  EXPECT_TRUE(EndPrinterJob(listing));
  settings.FormWidthInches = 5;
  settings.FormLengthInches = 5;
  PrinterJob insert(questions, FormOf(settings));
  EXPECT_TRUE(PrinterWrite(insert, "c"));
  EXPECT_TRUE(EndPrinterJob(insert));
  const std::vector<platform::FormSize> expected = {{34, 44}, {22, 20}};
  EXPECT_EQ(printer.job_forms, expected);
}

// The channel over the ports of this platform.
class ChannelOnTarget : public Session {
 protected:
  testing::ScriptedQuestions questions;
  PrinterJob job{questions, FormOf(DefaultSettings())};
};

TEST_F(ChannelOnTarget, FileTargetReceivesEveryWrite) {
  const testing::ScratchDir dir("catprint-channel");
  const std::string path = dir.PathOf("LPT1.PRN");
  {
    auto port = platform::OpenPrinterTarget(path);
    platform::InstallPrinterPort(*port);
    OpenPrinterDevice();
    EXPECT_TRUE(PrinterWriteLine(job, std::string(300, 'a')));
    EXPECT_TRUE(PrinterWrite(job, "\f"));
    EXPECT_TRUE(EndPrinterJob(job));
    platform::ResetAllState();
  }
  EXPECT_EQ(testing::FileText(path), std::string(300, 'a') + "\r\n\f");
}

TEST_F(ChannelOnTarget, FullDeviceIsReportedAsADeviceWriteFault) {
  auto port = platform::OpenPrinterTarget("/dev/full");
  platform::InstallPrinterPort(*port);
  OpenPrinterDevice();
  EXPECT_FALSE(PrinterWriteLine(job, "lost"));
  EXPECT_EQ(questions.Told(), (std::vector<std::string>{"ready", "failed: 160"}));
  platform::ResetAllState();
}

}  // namespace
}  // namespace catprint
