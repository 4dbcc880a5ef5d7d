// Printing through CUPS from the program: a listing printed with the view screen's command to
// cups:QUEUE on a private cupsd arrives as a PDF of the listing; a server that is not there
// and a queue it does not have are a printer not ready.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "browse/view_screen.h"
#include "platform/printer_port.h"
#include "print/channel.h"
#include "settings/program_settings.h"
#include "sheets/sheet_library.h"
#include "support/catalog_builder.h"
#include "support/papers.h"
#include "support/pdf_tools.h"
#include "support/private_cups.h"
#include "support/scratch_dir.h"
#include "support/session.h"
#include "targets/open_printer.h"
#include "targets/rendering_port.h"

namespace catprint {
namespace {

using testing::PrivateCups;

constexpr int kEsc = 27;

// Rendering onto the labels of the sheet.
targets::RenderSettings OntoLabels(const sheets::LabelSheet& labels) {
  targets::RenderSettings settings;
  settings.sheet.labels = labels;
  return settings;
}

class CupsPrinting : public testing::Session {
 protected:
  CupsPrinting() {
    testing::LoadCatalog(
        catalog,
        {testing::Volume("GAMES:", 204800,
                         {testing::Folder("GAMES:", {testing::File("DOOM.EXE", 90112),
                                                     testing::File("CHESS.COM", 41230)})})});
    Settings.CharsPerLine() = 40;
    Settings.LinesPerForm() = 66;
    Settings.FormWidthInches = 8;
    Settings.FormWidthQuarters = 2;
    Settings.FormLengthInches = 11;
    Settings.Columns() = 1;
  }

  // Prints every volume (P, Y) on the target; the screen is left as the run left it.
  void PrintAllTo(const std::string& target, std::initializer_list<int> after_yes = {},
                  std::optional<render::SheetSize> paper = std::nullopt) {
    printer_ = targets::OpenPrinter(target, paper);
    platform::InstallPrinterPort(*printer_);
    OpenPrinterDevice();
    console.Keys({'P', 'Y'});
    console.Keys(after_yes);
    console.Keys({kEsc});
    console.RecordScreens(true);
    FindState find;
    OpenView(catalog, find);
    EXPECT_EQ(console.ScriptLeft(), 0u);
  }

  bool ShowedNotReady(std::string_view prompt = "PRINTER NOT READY") const {
    for (const std::string& shown : console.Screens()) {
      if (shown.find(prompt) != std::string::npos) return true;
    }
    return false;
  }

  Catalog catalog;
  std::unique_ptr<platform::PrinterPort> printer_;
};

TEST_F(CupsPrinting, AListingArrivesAtTheQueueAsAPdf) {
  if (std::string why = PrivateCups::Unsupported(); !why.empty()) GTEST_SKIP() << why;
  if (std::string why = testing::PdfToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  PrivateCups cups;
  ASSERT_TRUE(cups.Started()) << cups.Failure();
  PrintAllTo("cups:" + cups.QueueName());
  const std::string job = cups.WaitForCapturedJob();
  ASSERT_FALSE(job.empty()) << cups.ErrorLog();
  const testing::ScratchDir dir("catprint-cups-job");
  testing::PutFile(dir.PathOf("job.pdf"), job);
  EXPECT_EQ(testing::ReadPdfInfo(dir.PathOf("job.pdf")).pages, 1);
  EXPECT_NEAR(testing::ReadPdfInfo(dir.PathOf("job.pdf")).width_pt, 612, 0.5);
  const std::string text = testing::PdfText(dir.PathOf("job.pdf"));
  for (const char* word : {"GAMES:", "DOOM.EXE", "90112", "CHESS.COM", "41230"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
  }
  EXPECT_FALSE(ShowedNotReady());
}

// On A4 the letter form shrinks to fit inside a quarter inch (18 points) on every side, so an
// office printer's unprintable border cuts nothing off.
TEST_F(CupsPrinting, OnFixedPaperTheFormStaysInsideTheMargin) {
  if (std::string why = PrivateCups::Unsupported(); !why.empty()) GTEST_SKIP() << why;
  PrivateCups cups;
  ASSERT_TRUE(cups.Started()) << cups.Failure();
  PrintAllTo("cups:" + cups.QueueName(), {}, catprint::testing::kA4Paper);
  const std::string job = cups.WaitForCapturedJob();
  ASSERT_FALSE(job.empty()) << cups.ErrorLog();
  const testing::ScratchDir dir("catprint-cups-a4");
  testing::PutFile(dir.PathOf("job.pdf"), job);
  EXPECT_NEAR(testing::ReadPdfInfo(dir.PathOf("job.pdf")).width_pt, 595.3, 0.5);
  const std::vector<testing::PdfWord> words = testing::PdfWordBoxes(dir.PathOf("job.pdf"));
  ASSERT_FALSE(words.empty());
  for (const testing::PdfWord& word : words) {
    EXPECT_GE(word.x_min, 18 - 0.01) << word.text;
    EXPECT_GE(word.y_min, 18 - 0.1) << word.text << ": the font's box reaches above the line";
    EXPECT_LE(word.x_max, 595.3 - 18) << word.text;
  }
}

// Onto a sheet of labels (glabels-data's Avery 5196): the listing's 2 3/4-inch forms go into
// the labels of one Letter sheet, every word inside a label, the first label at the template's
// x0 and y0.
TEST_F(CupsPrinting, FormsGoIntoTheLabelsOfTheSheet) {
  if (std::string why = PrivateCups::Unsupported(); !why.empty()) GTEST_SKIP() << why;
  if (std::string why = testing::PdfToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  const sheets::SheetLibrary library = sheets::LoadSheetLibrary();
  const sheets::LabelSheet* avery = sheets::FindSheet(library, "avery-5196");
  if (avery == nullptr) GTEST_SKIP() << "glabels-data is not installed";
  Settings.FormWidthInches = Settings.FormLengthInches = 2;
  Settings.FormWidthQuarters = Settings.FormLengthQuarters = 3;
  Settings.CharsPerLine() = 27;
  Settings.LinesPerForm() = 16;
  PrivateCups cups;
  ASSERT_TRUE(cups.Started()) << cups.Failure();
  printer_ = targets::OpenPrinter("cups:" + cups.QueueName(), OntoLabels(*avery));
  platform::InstallPrinterPort(*printer_);
  OpenPrinterDevice();
  console.Keys({'P', 'Y', kEsc});
  FindState find;
  OpenView(catalog, find);
  const std::string job = cups.WaitForCapturedJob();
  ASSERT_FALSE(job.empty()) << cups.ErrorLog();
  const testing::ScratchDir dir("catprint-cups-sheet");
  testing::PutFile(dir.PathOf("job.pdf"), job);
  const testing::PdfInfo info = testing::ReadPdfInfo(dir.PathOf("job.pdf"));
  EXPECT_EQ(info.pages, 1);
  EXPECT_NEAR(info.width_pt, 612, 0.01);
  EXPECT_NEAR(info.height_pt, 792, 0.01);
  const std::vector<testing::PdfWord> words = testing::PdfWordBoxes(dir.PathOf("job.pdf"));
  ASSERT_FALSE(words.empty());
  const auto inside = [&](const testing::PdfWord& word, const sheets::Area& label) {
    return word.x_min >= label.left - 0.01 && word.x_max <= label.left + label.width + 0.01 &&
           word.y_min >= label.top - 0.5 && word.y_max <= label.top + label.height;
  };
  for (const testing::PdfWord& word : words) {
    bool in_a_label = false;
    for (int n = 0; n < avery->LabelsPerSheet(); ++n) {
      in_a_label = in_a_label || inside(word, sheets::LabelArea(*avery, n));
    }
    EXPECT_TRUE(in_a_label) << word.text << " at " << word.x_min << " " << word.y_min;
  }
  EXPECT_TRUE(inside(words.front(), sheets::LabelArea(*avery, 0))) << words.front().text;
}

TEST_F(CupsPrinting, AJobTheQueueRefusesIsADeviceWriteFault) {
  if (std::string why = PrivateCups::Unsupported(); !why.empty()) GTEST_SKIP() << why;
  PrivateCups cups;
  ASSERT_TRUE(cups.Started()) << cups.Failure();
  ASSERT_EQ(std::system(("cupsreject " + cups.QueueName() + " 2>/dev/null").c_str()), 0);
  PrintAllTo("cups:" + cups.QueueName(), {'k'});  // the key that acknowledges the message
  bool refused = false;
  for (const std::string& shown : console.Screens()) {
    refused = refused || shown.find("DEVICE WRITE FAULT") != std::string::npos;
  }
  EXPECT_TRUE(refused);
  EXPECT_TRUE(cups.CapturedFiles().empty());
}

TEST_F(CupsPrinting, NoServerAndAnUnknownQueueAreAPrinterNotReady) {
  const testing::ScratchDir dir("catprint-no-cups");
  const char* old = std::getenv("CUPS_SERVER");
  const std::string saved = old ? old : "";
  setenv("CUPS_SERVER", dir.PathOf("no-such.sock").c_str(), 1);
  PrintAllTo("cups:Office", {kEsc});  // Esc gives up at the prompt
  EXPECT_TRUE(ShowedNotReady("PRINTER NOT READY: cannot reach the CUPS server"));
  if (old) {
    setenv("CUPS_SERVER", saved.c_str(), 1);
  } else {
    unsetenv("CUPS_SERVER");
  }

  if (std::string why = PrivateCups::Unsupported(); !why.empty()) GTEST_SKIP() << why;
  PrivateCups cups;
  ASSERT_TRUE(cups.Started()) << cups.Failure();
  console.RecordScreens(false);
  PrintAllTo("cups:NoSuchQueue", {kEsc});
  EXPECT_TRUE(ShowedNotReady("PRINTER NOT READY: CUPS has no queue NoSuchQueue"));
  EXPECT_TRUE(cups.CapturedFiles().empty());
}

}  // namespace
}  // namespace catprint
