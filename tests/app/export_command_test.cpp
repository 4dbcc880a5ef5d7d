#include "app/export_command.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_writer.h"
#include "support/catalog_builder.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace catprint {
namespace {

using testing::File;
using testing::Folder;
using testing::Volume;

class ExportCommandTest : public testing::Session {
 protected:
  ExportCommandTest() : dir_("export-command") {
    std::vector<testing::TestEntry> files;
    for (int i = 0; i < 2000; ++i) files.push_back(File("FILE" + std::to_string(i) + ".TXT", i));
    testing::PutFile(dir_.PathOf("A.CAT"),
                     testing::CatalogFileText({Volume("A:", 5, {Folder("A:", files)})}));
  }

  int Export(const std::string& output, const std::string& catalog = "A.CAT") {
    return RunExport({ExportFormat::kCsv, dir_.PathOf(output), dir_.PathOf(catalog)});
  }

  testing::ScratchDir dir_;
};

TEST_F(ExportCommandTest, TheOutputFileIsReplacedWhole) {
  testing::PutFile(dir_.PathOf("out.csv"), "old text\n");
  EXPECT_EQ(Export("out.csv"), kExportWritten);
  const std::string csv = testing::FileText(dir_.PathOf("out.csv"));
  EXPECT_EQ(csv.substr(0, 52), "volume,path,name,kind,size,date,attributes,comment\r\n");
  EXPECT_NE(csv.find("A:,A:\\FILE1999.TXT,FILE1999.TXT,file,1999,1990-03-07,32,\r\n"),
            std::string::npos);
  EXPECT_EQ(testing::DirectoryNames(dir_.Path()), (std::vector<std::string>{"A.CAT", "out.csv"}));
}

// The disk fills up part way through the export (at the platform's write).
TEST_F(ExportCommandTest, AFullDiskLeavesTheOldFileAsItWas) {
  testing::PutFile(dir_.PathOf("out.csv"), "old text\n");
  platform::SetDiskSpaceForTesting(20000);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Export("out.csv"), kExportWriteFailed);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "catprint: cannot write " + dir_.PathOf("out.csv") +
                ": No space left on device (the file is as it was)\n");
  EXPECT_EQ(testing::FileText(dir_.PathOf("out.csv")), "old text\n");
  EXPECT_EQ(testing::DirectoryNames(dir_.Path()), (std::vector<std::string>{"A.CAT", "out.csv"}));
}

TEST_F(ExportCommandTest, NothingIsWrittenFromACatalogueThatCannotBeRead) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Export("out.csv", "NONE.CAT"), kExportUnreadable);
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "catprint: cannot read the catalogue " + dir_.PathOf("NONE.CAT") + ": File not found\n");
  EXPECT_EQ(testing::DirectoryNames(dir_.Path()), (std::vector<std::string>{"A.CAT"}));

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Export("no/such/dir/out.csv"), kExportWriteFailed);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "catprint: cannot write " + dir_.PathOf("no/such/dir/out.csv") +
                ": No such file or directory (the file is as it was)\n");
}

}  // namespace
}  // namespace catprint
