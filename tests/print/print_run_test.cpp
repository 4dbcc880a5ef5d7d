#include "print/print_run.h"

#include <string>
#include <vector>

#include "catalog/entry_list.h"
#include "support/catalog_builder.h"
#include "support/print_session.h"

namespace catprint {
namespace {

using testing::File;
using testing::Folder;
using testing::TestEntry;
using testing::Volume;

// Three volumes V1: to V3:, each with one file.
class Volumes : public testing::PrintSession {
 protected:
  Volumes() {
    testing::UseListingForm(settings);
    std::vector<TestEntry> volumes;
    for (int n = 1; n <= 3; ++n) {
      const std::string name = "V" + std::to_string(n) + ":";
      volumes.push_back(Volume(name, 100, {Folder(name, {File("A.TXT", n)})}));
    }
    testing::LoadCatalog(catalog, volumes);
    const CatalogEntry* root = catalog.CatalogRoot;
    list.reset(BuildEntryList(root, CountVisibleChildren(root, masks), masks));
  }

  EntryListHandle list;
};

TEST_F(Volumes, EachRunKeepsItsFormsInItsOwnRecord) {
  PrintRun all = Run();
  EXPECT_TRUE(PrintVolumes(all, *list, 2));
  EXPECT_EQ(all.PageNumber, 1);  // both volumes on one form
  EXPECT_FALSE(all.Stopped);
  EXPECT_EQ(printer.jobs_ended, 1);

  // A volume fed after it leaves the next row due on a new form; the run began at its own
  // first form, whatever the run before left.
  PrintRun single = Run({.SingleVolume = true, .FormfeedAfterVolume = true});
  EXPECT_TRUE(PrintVolumes(single, *list, 1));
  EXPECT_EQ(single.PageNumber, 1);
  EXPECT_EQ(single.LineCount, 67);
  EXPECT_EQ(printer.jobs_ended, 2);
}

}  // namespace
}  // namespace catprint
