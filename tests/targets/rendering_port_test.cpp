#include "targets/rendering_port.h"
#include "support/papers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/printer_port.h"
#include "platform/printer_target.h"
#include "platform/state_reset.h"
#include "platform/text_writer.h"
#include "support/pdf_tools.h"
#include "support/scratch_dir.h"
#include "targets/file_outputs.h"
#include "targets/open_printer.h"

namespace catprint::targets {
namespace {

using testing::FileText;
using testing::PdfToolsMissing;
using testing::ReadPdfInfo;
using testing::ScratchDir;

// Keeps the pages of each job; its readiness is scripted.
class RecordingOutput : public PageOutput {
 public:
  struct Log {
    std::vector<std::vector<escp::Page>> jobs;
    int ready_asks = 0;
    int not_ready_answers = 0;
  };
  explicit RecordingOutput(Log& log) : log_(log) {}
  bool Ready() override {
    ++log_.ready_asks;
    if (log_.not_ready_answers == 0) return true;
    --log_.not_ready_answers;
    return false;
  }
  void StartJob() override { log_.jobs.emplace_back(); }
  std::uint8_t AddPage(const escp::Page& page) override {
    log_.jobs.back().push_back(page);
    return 0;
  }
  std::uint8_t FinishJob() override { return 0; }
  void AbandonJob() override {}

 private:
  Log& log_;
};

void Send(platform::PrinterPort& port, std::string_view bytes) {
  std::size_t accepted = 0;
  port.PrintBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), accepted);
  EXPECT_EQ(accepted, bytes.size());
}

// One job on a 3 1/2 × 1 inch label.
std::uint8_t Job(platform::PrinterPort& port, std::string_view bytes) {
  port.BeginJob({14, 4});
  Send(port, bytes);
  return port.EndJob();
}

TEST(RenderingPort, ThePrinterKeepsItsStateFromJobToJobUntilReset) {
  RecordingOutput::Log log;
  RenderingPort port(std::make_unique<RecordingOutput>(log));
  EXPECT_EQ(Job(port, "\x0f"), 0);  // condensed on, sent alone as the codes screen sends it
  EXPECT_FALSE(port.LastJobPrinted());
  EXPECT_EQ(Job(port, "AB\r\n"), 0);
  EXPECT_TRUE(port.LastJobPrinted());
  EXPECT_EQ(Job(port, "\x1b@AB\r\n"), 0);
  ASSERT_EQ(log.jobs.size(), 3u);
  EXPECT_TRUE(log.jobs[0].empty()) << "a code alone puts nothing on paper";
  ASSERT_EQ(log.jobs[1].size(), 1u) << "the page in progress comes out at the end of the job";
  EXPECT_EQ(log.jobs[1][0].glyphs.at(1).x, 7) << "condensed pica from the earlier job";
  EXPECT_EQ(log.jobs[2][0].glyphs.at(1).x, 12) << "pica again after ESC @";
  EXPECT_EQ(log.jobs[1][0].width, 420);
  EXPECT_EQ(log.jobs[1][0].length, 216);
}

TEST(RenderingPort, AsksTheDestinationOncePerJobUntilItIsReady) {
  RecordingOutput::Log log;
  log.not_ready_answers = 2;
  RenderingPort port(std::make_unique<RecordingOutput>(log));
  port.BeginJob({14, 4});
  EXPECT_EQ(port.ReadStatus(), platform::kStatusIoError);
  EXPECT_EQ(port.ReadStatus(), platform::kStatusIoError);
  for (int write = 0; write < 5; ++write) EXPECT_EQ(port.ReadStatus(), platform::kStatusReady);
  EXPECT_EQ(log.ready_asks, 3);
  port.EndJob();
  port.BeginJob({14, 4});
  EXPECT_EQ(port.ReadStatus(), platform::kStatusReady);
  EXPECT_EQ(log.ready_asks, 4) << "each job asks afresh";
}

TEST(RenderingPort, FormsOfNoSizePrintOnContinuousPaper) {
  EXPECT_EQ(PaperOfForm({34, 44}).width, 1020);
  EXPECT_EQ(PaperOfForm({34, 44}).length, 2376);
  EXPECT_EQ(PaperOfForm({0, 20}).width, 1020);
  EXPECT_EQ(PaperOfForm({-4, 0}).length, 2376);
}

class FileTargets : public ::testing::Test {
 protected:
  ~FileTargets() override { platform::ResetAllState(); }
  ScratchDir dir{"catprint-targets"};
};

TEST_F(FileTargets, APdfTargetIsReplacedByEachJobThatPrints) {
  if (std::string why = PdfToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  const std::string path = dir.PathOf("out.pdf");
  auto port = OpenPrinter(path, RenderSettings());
  EXPECT_EQ(Job(*port, "FIRST\r\n\fSECOND\r\n\f"), 0);
  EXPECT_EQ(ReadPdfInfo(path).pages, 2);
  EXPECT_NEAR(ReadPdfInfo(path).width_pt, 252, 0.5);
  EXPECT_NEAR(ReadPdfInfo(path).height_pt, 72, 0.5);
  const std::string first = FileText(path);

  EXPECT_EQ(Job(*port, "\x1bM"), 0);
  EXPECT_EQ(FileText(path), first) << "a code alone leaves the last printout";

  EXPECT_EQ(Job(*port, "THIRD"), 0);  // no form feed: the page in progress still comes out
  EXPECT_EQ(ReadPdfInfo(path).pages, 1);
  EXPECT_NE(testing::PdfText(path).find("THIRD"), std::string::npos);
}

TEST_F(FileTargets, FixedPaperHoldsTheFormAtItsTopLeft) {
  if (std::string why = PdfToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  const std::string path = dir.PathOf("a4.PDF");
  auto port = OpenPrinter(path, RenderSettings(catprint::testing::kA4Paper));
  EXPECT_EQ(Job(*port, "LABEL\r\n"), 0);
  EXPECT_NEAR(ReadPdfInfo(path).width_pt, 595.3, 0.5);
  EXPECT_NEAR(ReadPdfInfo(path).height_pt, 841.9, 0.5);
}

TEST_F(FileTargets, PngPagesAreNumberedAndAShorterJobRemovesTheRest) {
  const std::string path = dir.PathOf("page.png");
  auto port = OpenPrinter(path, RenderSettings());
  EXPECT_EQ(Job(*port, "1\f2\f3\f"), 0);
  EXPECT_EQ(testing::DirectoryNames(dir.Path()),
            (std::vector<std::string>{"page-1.png", "page-2.png", "page-3.png"}));
  EXPECT_EQ(FileText(dir.PathOf("page-1.png")).substr(1, 3), "PNG");
  EXPECT_EQ(Job(*port, "only\f"), 0);
  EXPECT_EQ(testing::DirectoryNames(dir.Path()), (std::vector<std::string>{"page-1.png"}));
  EXPECT_EQ(PngPageName("/x/OUT.PNG", 12), "/x/OUT-12.PNG");
}

TEST_F(FileTargets, AFullDiskFailsTheJobAndKeepsTheLastPrintout) {
  const std::string path = dir.PathOf("out.pdf");
  auto port = OpenPrinter(path, RenderSettings());
  ASSERT_EQ(Job(*port, "KEEP ME\r\n"), 0);
  const std::string kept = FileText(path);
  platform::SetDiskSpaceForTesting(100);
  EXPECT_EQ(Job(*port, "LOST\r\n"), platform::kStatusDiskFull);
  EXPECT_EQ(FileText(path), kept);
}

TEST_F(FileTargets, AFolderThatCannotTakeTheFileIsAPrinterNotReady) {
  auto port = OpenPrinter(dir.PathOf("missing/out.pdf"), RenderSettings());
  port->BeginJob({34, 44});
  EXPECT_EQ(port->ReadStatus(), platform::kStatusIoError);
  EXPECT_EQ(port->NotReadyReason(),
            "cannot create " + dir.PathOf("missing/out.pdf") + ": No such file or directory");
  port->EndJob();
}

TEST_F(FileTargets, APngJobThatFailsLeavesTheLastImages) {
  const std::string path = dir.PathOf("page.png");
  auto port = OpenPrinter(path, RenderSettings());
  ASSERT_EQ(Job(*port, "1\f2\f"), 0);
  const std::string first = FileText(dir.PathOf("page-1.png"));
  platform::SetDiskSpaceForTesting(static_cast<long long>(first.size()) + 100);
  EXPECT_EQ(Job(*port, "A\fB\fC\f"), platform::kStatusDiskFull);
  platform::SetDiskSpaceForTesting(-1);
  EXPECT_EQ(testing::DirectoryNames(dir.Path()),
            (std::vector<std::string>{"page-1.png", "page-2.png"}))
      << "nothing of the failed job, not even its images written so far";
  EXPECT_EQ(FileText(dir.PathOf("page-1.png")), first);
}

// A stream that prints without feeding the paper stops at the page's bound, writes nothing and
// says why.
TEST_F(FileTargets, APagePastItsBoundFailsTheJob) {
  const std::string path = dir.PathOf("out.pdf");
  auto port = OpenPrinter(path, RenderSettings());
  port->BeginJob({34, 44});
  std::string lines =
      "\x1b"
      "3" +
      std::string(1, '\0');
  for (int i = 0; i < 30000; ++i) lines += "overprinted line\r\n";
  std::size_t accepted = 0;
  EXPECT_EQ(
      port->PrintBytes(reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size(), accepted),
      platform::kStatusWriteFault);
  EXPECT_LT(accepted, lines.size());
  EXPECT_EQ(port->EndJob(), platform::kStatusWriteFault);
  EXPECT_EQ(port->FailureReason(),
            "a page holds more than a page may (250000 characters, 64 MiB of dots)");
  EXPECT_TRUE(testing::DirectoryNames(dir.Path()).empty());
}

// The hidden images a run ended by SIGKILL left go with the next job to the target.
TEST_F(FileTargets, APngJobRemovesTheHiddenImagesOfAKilledRun) {
  const timespec long_ago[2] = {{1000, 0}, {1000, 0}};
  for (const char* name : {".page-1.png.part", ".page-12.png.part", ".page-2.png.part.Ab12Cd",
                           ".page-x.png.part", ".other-1.png.part"}) {
    testing::PutFile(dir.PathOf(name), "left");
    ::utimensat(AT_FDCWD, dir.PathOf(name).c_str(), long_ago, 0);
  }
  auto port = OpenPrinter(dir.PathOf("page.png"), RenderSettings());
  ASSERT_EQ(Job(*port, "1\f"), 0);
  EXPECT_EQ(testing::DirectoryNames(dir.Path()),
            (std::vector<std::string>{".other-1.png.part", ".page-x.png.part", "page-1.png"}));
}

// A job past the page limit fails as a device fault and writes nothing: the last printout stays.
TEST_F(FileTargets, AJobPastThePageLimitWritesNothing) {
  for (const char* name : {"out.pdf", "out.png", "out.txt"}) {
    const ScratchDir files{"catprint-limit"};
    const std::string path = files.PathOf(name);
    RenderSettings settings;
    settings.max_pages = 3;
    RenderingPort port(name == std::string("out.pdf")   ? MakePdfFileOutput(path, settings.sheet)
                       : name == std::string("out.png") ? MakePngFilesOutput(path, settings.sheet)
                                                        : MakeDumpFileOutput(path),
                       settings);
    EXPECT_EQ(Job(port, "1\f2\f3\f"), 0) << name;
    EXPECT_FALSE(port.LastJobTooLong());
    const std::vector<std::string> kept = testing::DirectoryNames(files.Path());
    EXPECT_EQ(kept.size(), name == std::string("out.png") ? 3u : 1u) << name;

    // Past the limit the port takes no more bytes: a flood stops within a block.
    port.BeginJob({14, 4});
    const std::string flood(1 << 20, '\f');
    std::size_t accepted = 0;
    EXPECT_EQ(port.PrintBytes(reinterpret_cast<const std::uint8_t*>(flood.data()), flood.size(),
                              accepted),
              platform::kStatusWriteFault)
        << name;
    EXPECT_LT(accepted, flood.size()) << name;
    EXPECT_EQ(port.EndJob(), platform::kStatusWriteFault) << name;
    EXPECT_TRUE(port.LastJobTooLong()) << name;
    EXPECT_EQ(testing::DirectoryNames(files.Path()), kept) << name;

    EXPECT_EQ(Job(port, "4\f"), 0) << "the next job starts afresh: " << name;
  }
}

TEST_F(FileTargets, ATextTargetHoldsTheDumpOfEachJob) {
  const std::string path = dir.PathOf("out.txt");
  RenderingPort port(MakeDumpFileOutput(path));
  EXPECT_EQ(Job(port, "A\fB"), 0);
  EXPECT_EQ(FileText(path), "page 1 420x216\n0 0 12 - |A|\npage 2 420x216\n0 0 12 - |B|\n");
  EXPECT_EQ(Job(port, "\x1bM"), 0);
  EXPECT_EQ(FileText(path).size(), 56u) << "a job without paper leaves the last dump";
}

TEST_F(FileTargets, TheCodePageOfTheSettingsPrints) {
  const std::string path = dir.PathOf("out.txt");
  RenderSettings settings;
  settings.code_page = escp::CodePage::kKamenicky;
  RenderingPort port(MakeDumpFileOutput(path), settings);
  EXPECT_EQ(Job(port, "\x80\x87"), 0);
  EXPECT_EQ(FileText(path), "page 1 420x216\n0 0 12 - |Čč|\n");
}

TEST_F(FileTargets, OtherTargetsStillGetTheRawBytes) {
  const std::string path = dir.PathOf("LPT1.PRN");
  {
    auto port = OpenPrinter(path, RenderSettings(catprint::testing::kA4Paper));
    EXPECT_EQ(Job(*port, "\x1b@RAW\r\n\f"), 0);
  }
  EXPECT_EQ(FileText(path), "\x1b@RAW\r\n\f");
}

}  // namespace
}  // namespace catprint::targets
