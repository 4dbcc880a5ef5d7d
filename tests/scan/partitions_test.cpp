// Partitioned disk images made with the real tools (sfdisk, sgdisk, mkfs.fat --offset, mcopy into
// IMAGE@@OFFSET): every FAT partition a volume, the others named as left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media_tools.h"
#include "scan_run.h"

namespace catprint::scan {
namespace {

class PartitionsTest : public ScanTest {
 protected:
  // Formats the partition of sectors at start (in sectors) of image with a FAT file system of
  // options and copies a file called file_name into it.
  void Format(const std::string& image, int start, int sectors, const std::string& options,
              const std::string& file_name) {
    MakeFile(file_name, "in " + file_name);
    ASSERT_EQ(RunIn(dir_.Path(), "mkfs.fat " + options + " --offset=" + std::to_string(start) +
                                     " " + image + " " + std::to_string(sectors / 2) +
                                     " >/dev/null 2>&1 && mcopy -m -i " + image + "@@" +
                                     std::to_string(start * 512) + " " + file_name + " ::"),
              "");
  }

  // The volume lines of the catalogue: their names.
  std::vector<std::string> Volumes(const std::string& tree) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < tree.size();) {
      const std::size_t end = tree.find('\n', at);
      const std::string line = tree.substr(at, end - at);
      if (!line.starts_with(" ")) names.push_back(line.substr(line.find("] ") + 2));
      at = end == std::string::npos ? tree.size() : end + 1;
    }
    return names;
  }
};

TEST_F(PartitionsTest, EveryFatPartitionOfAnMbrDiskIsAVolume) {
  SKIP_WITHOUT("sfdisk", "mkfs.fat", "mcopy");
  // Two primary partitions, FAT and Linux, then an extended one of two logical FAT partitions.
  ASSERT_EQ(RunIn(dir_.Path(),
                  "truncate -s 20M disk.img && printf 'label: dos\\n"
                  "start=2048, size=8192, type=6\\n"
                  "start=10240, size=4096, type=83\\n"
                  "start=14336, size=26624, type=5\\n"
                  "start=16384, size=8192, type=1\\n"
                  "start=26624, size=8192, type=6\\n' | sfdisk -q disk.img"),
            "");
  Format("disk.img", 2048, 8192, "-n FIRST", "ONE.TXT");
  Format("disk.img", 16384, 8192, "", "FIVE.TXT");
  Format("disk.img", 26624, 8192, "-n LOGICAL", "SIX.TXT");
  const std::string image = dir_.PathOf("disk.img");
  const std::string catalog = outputs_.PathOf("DISK.CAT");
  const ScanRun run = RunScan({catalog, image});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err,
            "catprint-scan: " + image + ": partition 2 (type 0x83) left out: no FAT file system\n");
  const std::string tree = LoadedTree(catalog);
  // Named by their labels, the one without by the image and its number.
  EXPECT_EQ(Volumes(tree), (std::vector<std::string>{"FIRST:", "DISK-5:", "LOGICAL:"})) << tree;
  for (const char* file : {"] ONE.TXT", "] FIVE.TXT", "] SIX.TXT"}) {
    EXPECT_NE(tree.find(file), std::string::npos) << file << "\n" << tree;
  }
  // Given a name, the partitions are numbered after it.
  const ScanRun named = RunScan({"--label", "backup", catalog, image});
  EXPECT_EQ(named.code, 0) << named.err;
  EXPECT_EQ(Volumes(LoadedTree(catalog)),
            (std::vector<std::string>{"BACKUP-1:", "BACKUP-5:", "BACKUP-6:"}));
}

TEST_F(PartitionsTest, EveryFatPartitionOfAGptDiskIsAVolume) {
  SKIP_WITHOUT("sgdisk", "mkfs.fat", "mcopy");
  ASSERT_EQ(RunIn(dir_.Path(),
                  "truncate -s 20M stick.img && sgdisk -n 1:2048:+4M -t 1:ef00 "
                  "-n 2:0:+2M -t 2:8300 -n 3:0:+4M -t 3:0700 stick.img >/dev/null"),
            "");
  Format("stick.img", 2048, 8192, "-n EFI", "BOOT.TXT");
  Format("stick.img", 14336, 8192, "", "DATA.TXT");
  const std::string image = dir_.PathOf("stick.img");
  const std::string catalog = outputs_.PathOf("STICK.CAT");
  const ScanRun run = RunScan({catalog, image});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "catprint-scan: " + image +
                         ": partition 2 (Linux filesystem) left out: no FAT file system\n");
  const std::string tree = LoadedTree(catalog);
  EXPECT_EQ(Volumes(tree), (std::vector<std::string>{"EFI:", "STICK-3:"})) << tree;
  EXPECT_NE(tree.find("] BOOT.TXT"), std::string::npos) << tree;
  EXPECT_NE(tree.find("] DATA.TXT"), std::string::npos) << tree;

  // A disk of no FAT partition at all is no image to catalogue.
  ASSERT_EQ(RunIn(dir_.Path(),
                  "truncate -s 4M linux.img && sgdisk -n 1:2048:0 -t 1:8300 "
                  "linux.img >/dev/null"),
            "");
  const ScanRun none = RunScan({catalog, dir_.PathOf("linux.img")});
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.err, "catprint-scan: " + dir_.PathOf("linux.img") +
                          ": not a disk image (no FAT partition: partition 1 (Linux filesystem) "
                          "left out: no FAT file system)\n");
}

}  // namespace
}  // namespace catprint::scan
