// Printing from the command line against printing from the screens: every print command, with
// the same catalogue and settings, sends the same bytes both ways; and the exit statuses.
#include "app/batch_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "browse/view_screen.h"
#include "catalog/catalog.h"
#include "platform/memory.h"
#include "platform/printer_port.h"
#include "platform/printer_target.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "print/channel.h"
#include "settings/defaults_file.h"
#include "settings/program_settings.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace catprint {
namespace {

constexpr int kEsc = 27;
constexpr int kDown = 80;

class BatchPrinting : public testing::Session {
 protected:
  BatchPrinting() {
    testing::PutFile("SAMPLE.CAT", testing::FileText(CATPRINT_SAMPLE_CAT));
    // A listing form of 8 1/2 × 11 inches in one column, saved as the program saves it.
    Settings.FormWidthInches = 8;
    Settings.FormWidthQuarters = 2;
    Settings.FormLengthInches = 11;
    Settings.Columns() = 1;
    Settings.Selected[kOptDate] = '*';
    Settings.Selected[kOptComments] = '*';
    WriteDefaults("PRNDEF.DEF", Settings);
    platform::ResetAllState();
  }

  // The bytes of the command's key typed on the view screen, on the volume at position index
  // (1-based), answered with Y.
  std::string FromTheScreen(int command_key, int index, std::optional<bool> page_header,
                            bool masks) {
    Restart(masks);
    Catalog catalog;
    CatalogReports silent;
    LoadStartUpState("sample.cat", Settings, catalog, silent);
    ReadCatalogueAsTheDialogDoes(catalog);
    if (page_header) Settings.PageHeader = *page_header;
    for (int i = 1; i < index; ++i) console.Keys({0, kDown});
    console.Keys({command_key, 'Y', kEsc});
    FindState find;
    OpenView(catalog, find);
    EXPECT_EQ(console.ScriptLeft(), 0u);
    return printer_.output;
  }

  std::string FromTheCommandLine(const BatchPrint& batch, bool masks, int expected_status = 0) {
    Restart(masks);
    EXPECT_EQ(RunBatchPrint("sample.cat", batch), expected_status);
    return printer_.output;
  }

 private:
  void Restart(bool masks) {
    platform::ResetAllState();
    platform::SetMemoryBudget(600000);
    printer_ = platform::HeadlessPrinter();
    platform::InstallPrinterPort(printer_);
    OpenPrinterDevice();
    MaskSettings.UseIncludeMasks = masks;
    MaskSettings.IncludeMasks = {"", "*.EXE", "*.DOC", "*.TXT"};
  }

  static void ReadCatalogueAsTheDialogDoes(Catalog& catalog) {
    CatalogReports silent;
    NewCatalog(catalog, silent);
    platform::TextReader file;
    ASSERT_TRUE(file.Open(catalog.CurrentCatalogName));
    ReadCatalog(catalog.CatalogRoot, file, silent);
  }

  testing::ScratchWorkingDir dir_{"catprint-batch"};
  platform::HeadlessPrinter printer_;
};

TEST_F(BatchPrinting, EveryCommandSendsTheBytesOfItsKeyOnTheViewScreen) {
  struct Case {
    PrintCommand command;
    int key;
    std::optional<std::string> volume;  // the volume list shows GAMES:, WORK:, SOURCE:, EMPTY:
    int index;
    std::optional<bool> page_header;
    bool masks;
  };
  const std::vector<Case> cases = {
      {PrintCommand::kListing, 'P', std::nullopt, 1, std::nullopt, false},
      {PrintCommand::kListing, 'P', "work:", 2, true, false},
      {PrintCommand::kListing, 'P', "WORK", 2, false, true},
      {PrintCommand::kVolume, 'S', "source:", 3, true, false},
      {PrintCommand::kVolume, 'S', "WORK:", 2, std::nullopt, true},
      {PrintCommand::kLabels, 'A', std::nullopt, 1, true, false},
      {PrintCommand::kLabels, 'A', "WORK:", 2, std::nullopt, true},
      {PrintCommand::kLabel, 'L', "Games:", 1, std::nullopt, false},
      {PrintCommand::kInsert, 'I', "work:", 2, true, false},
      {PrintCommand::kInsert, 'I', "WORK:", 2, std::nullopt, true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(PrintCommandName(c.command)) + " " +
                             c.volume.value_or("(first)") + (c.masks ? " masks" : "");
    const std::string screen = FromTheScreen(c.key, c.index, c.page_header, c.masks);
    const std::string batch = FromTheCommandLine({c.command, c.volume, c.page_header, 0}, c.masks);
    EXPECT_GT(screen.size(), 100u) << what;
    EXPECT_EQ(batch, screen) << what;
  }
}

TEST_F(BatchPrinting, ExitStatusesSayWhatHappened) {
  EXPECT_EQ(FromTheCommandLine({PrintCommand::kLabel, "NOSUCH:", {}, 0}, false, kBatchUsage), "");

  auto missing = platform::OpenPrinterTarget("/dev/catprint-no-such-printer");
  platform::InstallPrinterPort(*missing);
  EXPECT_EQ(RunBatchPrint("sample.cat", {PrintCommand::kListing, {}, {}, 0}), kBatchNotReady);

  auto full = platform::OpenPrinterTarget("/dev/full");
  platform::InstallPrinterPort(*full);
  EXPECT_EQ(RunBatchPrint("sample.cat", {PrintCommand::kListing, {}, {}, 0}), kBatchFailed);

  // Two columns with comments: the listing is refused.
  platform::ResetAllState();
  Catalog catalog;
  CatalogReports silent;
  LoadStartUpState(std::nullopt, Settings, catalog, silent);
  Settings.Columns() = 2;
  WriteDefaults("PRNDEF.DEF", Settings);
  EXPECT_EQ(FromTheCommandLine({PrintCommand::kListing, {}, {}, 0}, false, kBatchFailed), "");
  EXPECT_EQ(RunBatchPrint("no-such.cat", {PrintCommand::kListing, {}, {}, 0}), kBatchFailed);
  platform::ResetAllState();
}

}  // namespace
}  // namespace catprint
