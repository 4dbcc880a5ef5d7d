#include "app/export_command.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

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
            "catprint: cannot write " + dir_.PathOf("no/such/dir/out.csv") + ": the folder " +
                dir_.PathOf("no/such/dir") +
                ": No such file or directory (the file is as it was)\n");
}

// By its own name or another, the catalogue read is never the file written.
TEST_F(ExportCommandTest, TheCatalogueReadIsNeverReplacedByItsExport) {
  const std::string catalogue = testing::FileText(dir_.PathOf("A.CAT"));
  std::filesystem::create_symlink("A.CAT", dir_.PathOf("LINK.CAT"));
  std::filesystem::create_hard_link(dir_.PathOf("A.CAT"), dir_.PathOf("HARD.CAT"));
  for (const std::string output : {"A.CAT", "LINK.CAT", "HARD.CAT"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Export(output), kExportRefused) << output;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "catprint: refusing to write the export over the catalogue it reads: " +
                  dir_.PathOf(output) + "\n");
    EXPECT_EQ(testing::FileText(dir_.PathOf("A.CAT")), catalogue);
  }
}

// A FIFO is written as it is, not replaced by a plain file.
TEST_F(ExportCommandTest, AFifoIsWrittenDirectly) {
  ASSERT_EQ(::mkfifo(dir_.PathOf("fifo").c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = testing::FileText(dir_.PathOf("fifo")); });
  EXPECT_EQ(Export("fifo"), kExportWritten);
  reader.join();
  EXPECT_NE(read.find("A:,A:\\FILE1999.TXT,FILE1999.TXT,file,1999,"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(dir_.PathOf("fifo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(testing::DirectoryNames(dir_.Path()), (std::vector<std::string>{"A.CAT", "fifo"}));
}

}  // namespace
}  // namespace catprint
