#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/io_result.h"
#include "platform/state_reset.h"
#include "platform/text_writer.h"
#include "scan/catalog_append.h"
#include "support/scratch_dir.h"

namespace catprint::scan {
namespace {

// Two volumes: WORK: with a folder entry of two files, then EMPTY: alone.
const std::string kTwoVolumes =
    "3 24 1000 6247           TTTWORK:\r\n"
    "Office disk\r\n"
    "3 16 -1 6247           TFTWORK:\r\n"
    "WORK:\r\n"
    "3 32 10 6247 12:00:00  FTFA.TXT\r\n"
    "3 32 20 6247 12:00:00  FFFB.TXT\r\n"
    "7 24 0 6247           FFFEMPTY:\r\n";

std::string Blocks(std::string_view text) {
  std::vector<VolumeBlock> blocks;
  std::string error;
  if (!SplitVolumes(text, blocks, error)) return "error: " + error;
  std::string out;
  for (const VolumeBlock& block : blocks) {
    out += block.name + " lead " + std::to_string(block.lead) + " lines " +
           std::to_string(std::count(block.text.begin(), block.text.end(), '\r')) + " next " +
           block.text[block.next_flag] + "; ";
  }
  return out;
}

TEST(CatalogAppendTest, SplitsTheFileIntoVolumes) {
  struct Case {
    const char* what;
    std::string text;
    std::string blocks;
  };
  const Case cases[] = {
      {"two volumes", kTwoVolumes, "WORK: lead 3 lines 6 next T; EMPTY: lead 7 lines 1 next F; "},
      {"an empty file", "", ""},
      {"bytes after the top level", kTwoVolumes + "\x1A",
       "WORK: lead 3 lines 6 next T; EMPTY: lead 7 lines 1 next F; "},
      {"no line end after the last line", "1 24 0 0           FFFA:", "A: lead 1 lines 0 next F; "},
      {"a long name as the reader keeps it", "1 24 0 0           FFFABCDEFGHIJKLMNO\r",
       "ABCDEFGHIJKL lead 1 lines 1 next F; "},
      {"a child level ending in a child level",
       "1 24 0 0           FFTA:\r1 16 -1 0           FFTA:\r1 32 1 0 12:00:00  FFFX\r"
       "2 24 0 0           FFFB:\r",
       "A: lead 1 lines 3 next F; "},
      {"a number that is none", "1 24 x 0           FFFA:\r",
       "error: not a catalogue (line 1: a number of an entry line is not a number)"},
      {"a short entry line", "1 24 0 0 FFFA:\r",
       "error: not a catalogue (line 1: an entry line is too short)"},
      {"the children missing", "1 24 0 0           FFTA:\r",
       "error: not a catalogue (line 2: it ends where an entry should follow)"},
      {"the next volume missing", kTwoVolumes.substr(0, kTwoVolumes.size() - 33),
       "error: not a catalogue (line 7: it ends where an entry should follow)"},
      {"the comment line missing", "1 24 0 0           TFFA:\r",
       "error: not a catalogue (it ends where a comment line should follow)"},
      {"text", "Dear Sir,\r\n",
       "error: not a catalogue (line 1: a number of an entry line is not a number)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Blocks(c.text), c.blocks);
  }
}

class CatalogWriteTest : public ::testing::Test {
 protected:
  ~CatalogWriteTest() override { platform::ResetAllState(); }
  testing::ScratchDir dir_{"catprint-append"};
};

TEST_F(CatalogWriteTest, KeepsOldVolumesAndReplacesOneOfTheSameName) {
  const std::string path = dir_.PathOf("OLD.CAT");
  testing::PutFile(path, kTwoVolumes);
  OldCatalog old;
  std::string error;
  ASSERT_TRUE(ReadOldCatalog(path, old, error)) << error;
  EXPECT_EQ(LastLead(old.volumes), 7);
  const std::vector<NewVolume> added = {{"WORK:", "8 24 5 0           FTFWORK:\r\n"},
                                        {"NEW:", "9 24 5 0           FFFNEW:\r\n"}};
  ASSERT_TRUE(WriteCatalog(path, old.volumes, added, error)) << error;
  // EMPTY: was the last volume: another follows it now.
  EXPECT_EQ(testing::FileText(path),
            "7 24 0 6247           FTFEMPTY:\r\n" + added[0].text + added[1].text);
}

TEST_F(CatalogWriteTest, ACatalogueWithLfLineEndsIsKeptAsReadWithCrLf) {
  // As catprint reads a file without any CR: each LF ends a line. A lone LF in a file with CRs
  // is an ordinary character.
  std::string lf_only = kTwoVolumes;
  for (std::size_t at; (at = lf_only.find("\r\n")) != std::string::npos;) lf_only.erase(at, 1);
  const std::string path = dir_.PathOf("OLD.CAT");
  testing::PutFile(path, lf_only);
  OldCatalog old;
  std::string error;
  ASSERT_TRUE(ReadOldCatalog(path, old, error)) << error;
  ASSERT_EQ(old.volumes.size(), 2u);
  const std::vector<NewVolume> added = {{"NEW:", "9 24 5 0           FFFNEW:\r\n"}};
  ASSERT_TRUE(WriteCatalog(path, old.volumes, added, error)) << error;
  std::string expected = kTwoVolumes;
  expected.replace(expected.find("FFFEMPTY:"), 3, "FTF");
  EXPECT_EQ(testing::FileText(path), expected + added[0].text);
}

TEST_F(CatalogWriteTest, AFullDiskLeavesTheOldCatalogueWhole) {
  const std::string path = dir_.PathOf("OLD.CAT");
  testing::PutFile(path, kTwoVolumes);
  OldCatalog old;
  std::string error;
  ASSERT_TRUE(ReadOldCatalog(path, old, error)) << error;
  platform::SetDiskSpaceForTesting(100);
  const std::vector<NewVolume> added = {{"BIG:", std::string(5000, 'x')}};
  EXPECT_FALSE(WriteCatalog(path, old.volumes, added, error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_EQ(testing::FileText(path), kTwoVolumes);
  EXPECT_EQ(testing::DirectoryNames(dir_.Path()), std::vector<std::string>{"OLD.CAT"});
  EXPECT_EQ(platform::PeekIoResult(), 0);
}

TEST_F(CatalogWriteTest, OldCatalogueThatCannotBeRead) {
  OldCatalog old;
  std::string error;
  EXPECT_TRUE(ReadOldCatalog(dir_.PathOf("MISSING.CAT"), old, error));
  EXPECT_TRUE(old.volumes.empty());
  EXPECT_FALSE(ReadOldCatalog(dir_.Path(), old, error));
  EXPECT_EQ(error, "is a directory");
}

}  // namespace
}  // namespace catprint::scan
