// The ready-made forms of share/catprint/forms: each prints its job on the sample catalogue
// without a refusal, on pages of its own size.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "app/batch_print.h"
#include "catalog/catalog.h"
#include "escp/interpreter.h"
#include "platform/headless_console.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "platform/state_reset.h"
#include "print/listing.h"
#include "settings/defaults_file.h"
#include "settings/settings.h"
#include "support/catalog_builder.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace catprint {
namespace {

struct FormJob {
  const char* file;
  PrintCommand command;
  const char* volume;  // nullptr: every volume
  int width_quarters, length_quarters;
};

TEST(Forms, EachPrintsItsJobWithoutARefusal) {
  const std::vector<FormJob> jobs = {
      {"listing-letter.def", PrintCommand::kListing, nullptr, 32, 44},
      {"label-3.5.def", PrintCommand::kLabels, nullptr, 11, 11},
      {"label-5.25.def", PrintCommand::kLabel, "WORK", 16, 6},
      {"insert-5x5.def", PrintCommand::kInsert, "GAMES", 20, 20},
  };
  const testing::ScratchWorkingDir dir("catprint-forms");
  testing::PutFile("SAMPLE.CAT", testing::FileText(CATPRINT_SAMPLE_CAT));
  for (const FormJob& job : jobs) {
    platform::ResetAllState();
    platform::HeadlessConsole console;
    platform::InstallConsole(console);
    platform::SetMemoryBudget(600000);
    platform::HeadlessPrinter printer;
    platform::InstallPrinterPort(printer);
    UseDefaultsFile(std::string(CATPRINT_FORMS_DIR) + "/" + job.file);
    BatchPrint batch;
    batch.command = job.command;
    if (job.volume != nullptr) batch.volume = job.volume;
    EXPECT_EQ(RunBatchPrint("SAMPLE.CAT", batch), kBatchPrinted) << job.file;
    ASSERT_EQ(printer.job_forms.size(), 1u) << job.file;
    EXPECT_EQ(printer.job_forms[0], (platform::FormSize{job.width_quarters, job.length_quarters}))
        << job.file;

    // Every line the printer takes lies within the form: nothing runs past its right edge.
    int pages = 0;
    int glyphs_off_the_form = 0;
    escp::Interpreter paper([&](escp::Page&& page) {
      ++pages;
      for (const escp::Glyph& glyph : page.glyphs) {
        if (glyph.x + glyph.advance > page.width) ++glyphs_off_the_form;
      }
    });
    paper.StartJob({job.width_quarters * 30, job.length_quarters * 54});
    paper.Feed(std::span(reinterpret_cast<const std::uint8_t*>(printer.output.data()),
                         printer.output.size()));
    paper.EndJob();
    EXPECT_GT(pages, 0) << job.file;
    EXPECT_EQ(glyphs_off_the_form, 0) << job.file;
  }
  platform::ResetAllState();
}

// With the contents of archives printed, a member of an archive in a directory is indented the
// most: its 12-character name still fits the name field whole.
TEST(Forms, EachHoldsATwelveCharacterNameAtItsDeepestIndent) {
  Catalog catalog;
  testing::LoadCatalog(
      catalog, {testing::Volume(
                   "WORK:", 0,
                   {testing::Folder("WORK:", {testing::Dir("SUB")}),
                    testing::Folder("WORK:\\SUB", {testing::File("X.ZIP", 10)}),
                    testing::Folder("WORK:\\SUB\\X.ZIP", {testing::File("LONGNAME.TXT", 1)})})});
  const CatalogEntry* member = catalog.CatalogRoot->Child()->Child();
  while (member->Next() != nullptr) member = member->Next();
  member = member->Child();
  ASSERT_EQ(member->Name.View(), "LONGNAME.TXT");
  for (const char* file :
       {"listing-letter.def", "label-3.5.def", "label-5.25.def", "insert-5x5.def"}) {
    platform::ResetAllState();
    SettingsRecord settings = DefaultSettings();
    ReadDefaults(std::string(CATPRINT_FORMS_DIR) + "/" + file, settings);
    settings.ArcPrint = true;
    bool placed = false;
    const std::string cell =
        EntryCell(settings, *member, "WORK:\\SUB\\X.ZIP", LineWidth(settings), placed);
    EXPECT_NE(cell.find("    LONGNAME.TXT"), std::string::npos) << file << ": '" << cell << "'";
  }
  platform::ResetAllState();
}

}  // namespace
}  // namespace catprint
