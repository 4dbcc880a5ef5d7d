// The program's own printouts as the printer puts them on paper: a listing, a run of labels and
// an insert printed through the view screen's commands, interpreted and dumped, against the
// expected dumps in golden/. CATPRINT_UPDATE_GOLDEN=1 writes the dumps afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "browse/view_screen.h"
#include "escp/dump.h"
#include "escp/interpreter.h"
#include "settings/program_settings.h"
#include "support/catalog_builder.h"
#include "support/print_session.h"
#include "support/scratch_dir.h"

namespace catprint {
namespace {

using testing::Dir;
using testing::File;
using testing::Folder;
using testing::Volume;

constexpr int kEsc = 27;

std::vector<testing::TestEntry> Catalogue() {
  testing::TestEntry work =
      Volume("WORK:", 51200,
             {Folder("WORK:", {Dir("UTIL"), File("README", 1200, "Read me first"),
                               File("TOOLS.ARC", 20480, "Archived tools"), File("NOTES.TXT", 300)}),
              Folder("WORK:\\UTIL", {File("ZIP.EXE", 14336), File("UNZIP.EXE", 12288)}),
              Folder("WORK:\\TOOLS.ARC", {File("A.COM", 1024), File("B.COM", 2048)})});
  work.attr = 0x18;
  return {work,
          Volume("GAMES:", 204800, {Folder("GAMES:", {File("DOOM.EXE", 90112, "Shareware")})}),
          Volume("BACKUP:", 0, {Folder("BACKUP:", {File("DISK1.ZIP", 1457664)})})};
}

class Printouts : public testing::PrintSession {
 protected:
  Printouts() {
    testing::LoadCatalog(catalog, Catalogue());
    testing::UseListingForm(Settings);
    Settings.Selected = {' ', '*', '*', '*', '*', '*', '*', '*'};
    Settings.Width[kOptComments] = 18;
    Settings.ArcPrint = true;
    // Emphasized on for every volume: the set-up string travels with the listing.
    Settings.SetupString.length = 2;
    Settings.SetupString.bytes[0] = 27;
    Settings.SetupString.bytes[1] = 'E';
  }

  // The dump of what the printer put on paper for the keys typed on the view screen.
  std::string Printed(std::initializer_list<int> keys) {
    console.Keys(keys);
    FindState find;
    OpenView(catalog, find);
    EXPECT_EQ(console.ScriptLeft(), 0u);
    std::string dump;
    int pages = 0;
    escp::Interpreter paper([&](escp::Page&& page) { dump += escp::DumpPage(page, ++pages); });
    paper.StartJob({Settings.FormWidthInches * 120 + Settings.FormWidthQuarters * 30,
                    Settings.FormLengthInches * 216 + Settings.FormLengthQuarters * 54});
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(printer.output.data());
    paper.Feed(std::span(bytes, printer.output.size()));
    paper.EndJob();
    return dump;
  }

  void ExpectGolden(const std::string& name, const std::string& dump) {
    const std::string path = std::string(CATPRINT_GOLDEN_DIR) + "/" + name;
    if (std::getenv("CATPRINT_UPDATE_GOLDEN") != nullptr) testing::PutFile(path, dump);
    EXPECT_EQ(dump, testing::FileText(path)) << "the printout differs from " << path;
  }
};

TEST_F(Printouts, ListingOfEveryVolumeWithPageHeaders) {
  Settings.PageHeader = true;
  Settings.FormLengthInches = 11;  // the 66 lines of the listing form
  Settings.FormWidthInches = 5;
  ExpectGolden("listing.txt", Printed({'P', 'Y', kEsc}));
}

TEST_F(Printouts, LabelsOfEveryVolume) {
  Settings.LinesPerForm() = 6;
  Settings.CharsPerLine() = 35;
  Settings.Selected[kOptComments] = ' ';
  ExpectGolden("labels.txt", Printed({'A', 'Y', kEsc}));
}

TEST_F(Printouts, InsertOfOneVolume) {
  Settings.LinesPerForm() = 30;
  Settings.CharsPerLine() = 50;
  ExpectGolden("insert.txt", Printed({0, 80, 'I', 'Y', kEsc}));
}

}  // namespace
}  // namespace catprint
