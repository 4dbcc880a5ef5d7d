// The FAT reader on boot sectors made byte by byte: which it takes for a FAT file system, and an
// image that ends right after one.
#include "scan/fat_volume.h"

#include <gtest/gtest.h>

#include <string>

namespace catprint::scan {
namespace {

// The boot sector of a 1.44 MB floppy as mkfs.fat writes it, but the fields a case changes.
std::string BootSector(int bytes_per_sector = 512, int sectors_per_cluster = 1, int reserved = 1,
                       int fats = 2, int fat_sectors = 9, int media = 0xF0,
                       int root_entries = 224) {
  std::string sector(512, '\0');
  const auto put = [&](int at, int value, int bytes) {
    for (int i = 0; i < bytes; ++i) sector[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(11, bytes_per_sector, 2);
  put(13, sectors_per_cluster, 1);
  put(14, reserved, 2);
  put(16, fats, 1);
  put(17, root_entries, 2);
  put(19, 2880, 2);  // sectors
  put(21, media, 1);
  put(22, fat_sectors, 2);
  put(510, 0xAA55, 2);
  return sector;
}

TEST(FatVolumeTest, ABootSectorIsTakenOnlyWithSoundFields) {
  struct Case {
    const char* what;
    std::string sector;
    bool taken;
  };
  const Case cases[] = {
      {"a 1.44 MB floppy", BootSector(), true},
      {"4096 bytes a sector", BootSector(4096), true},
      {"bytes a sector not a power of two from 512", BootSector(500), false},
      {"sectors a cluster not a power of two", BootSector(512, 3), false},
      {"no reserved sector", BootSector(512, 1, 0), false},
      {"no FAT", BootSector(512, 1, 1, 0), false},
      {"no FAT sectors, and so FAT32, of none either", BootSector(512, 1, 1, 2, 0), false},
      {"a media byte no disk has", BootSector(512, 1, 1, 2, 9, 0x12), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryBytes image(c.sector);
    EXPECT_EQ(FatVolume::StartsWithBootSector(image), c.taken);
  }
}

// A disk whose FAT or root folder cannot be read has no folder to list for sure: the scan
// refuses it rather than list it empty.
TEST(FatVolumeTest, ARootFolderIsNotReadWithoutItsFatAndEntries) {
  struct Case {
    const char* what;
    std::string image;
    std::string problem;
  };
  // 2,880 sectors of one cluster: a FAT12 of (2,849 * 12 + 7) / 8 bytes.
  const Case cases[] = {
      {"an image of its boot sector alone", BootSector(),
       "the image ends inside its FAT (0 of its 4274 bytes)"},
      {"an image cut inside its FAT", BootSector() + std::string(4000, '\0'),
       "the image ends inside its FAT (4000 of its 4274 bytes)"},
      {"an image cut before its root folder", BootSector() + std::string(18 * 512, '\0'),
       "the image ends inside it"},
      {"a root folder of no entries",
       BootSector(512, 1, 1, 2, 9, 0xF0, 0) + std::string(40 * 512, '\0'),
       "the boot sector gives it no entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryBytes image(c.image);
    std::string error;
    const auto fat = FatVolume::Open(image, error);
    ASSERT_NE(fat, nullptr) << error;
    EXPECT_TRUE(fat->Root().entries.empty());
    EXPECT_FALSE(fat->Root().read);
    EXPECT_EQ(fat->Root().problem, c.problem);
  }
}

// A FAT32 boot sector may claim a FAT of gigabytes; the reader takes no more than the clusters
// its sectors hold need, and the image holds.
TEST(FatVolumeTest, AFatIsReadNoFurtherThanItsClustersNeed) {
  std::string image = BootSector(512, 8, 32, 2, 0, 0xF8, 0);
  const auto put = [&](int at, unsigned value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  image[19] = image[20] = 0;
  // 8 GiB of sectors, of which two FATs of 3 GiB take 6: 524,284 clusters need 2 MiB of FAT,
  // all in the image, whose data then is past its end.
  put(32, 16u * 1024 * 1024);
  put(36, 6u * 1024 * 1024);
  put(44, 2);
  image.resize(3 * 1024 * 1024, '\0');
  MemoryBytes bytes(image);
  std::string error;
  const auto fat = FatVolume::Open(bytes, error);
  ASSERT_NE(fat, nullptr) << error;
  EXPECT_FALSE(fat->Root().read);
  EXPECT_EQ(fat->Root().problem, "the image ends inside it");
}

TEST(FatVolumeTest, AFolderIsReadNoFurtherThanAFatFolderCanHold) {
  // FAT16 of 8,192 sectors of one cluster each: boot sector, a FAT of 32 sectors, a root of one
  // sector, then the data, whose cluster 2 starts a folder chained through 4,200 clusters (more
  // than the 4,096 of 65,536 entries).
  std::string image = BootSector(512, 1, 1, 1, 32, 0xF8, 16);
  image.replace(19, 2, std::string("\x00\x20", 2));  // 8,192 sectors
  image.resize(8192 * 512, '\0');
  const std::size_t fat = 512, root = fat + 32 * 512;
  const auto set = [&](std::size_t at, unsigned value) {
    image[at] = static_cast<char>(value & 0xFF);
    image[at + 1] = static_cast<char>(value >> 8);
  };
  for (unsigned cluster = 2; cluster < 4202; ++cluster) set(fat + 2 * cluster, cluster + 1);
  set(fat + 2 * 4202, 0xFFFF);
  image.replace(root, 11, "BIG        ");
  image[root + 11] = 0x10;
  set(root + 26, 2);
  MemoryBytes bytes(image);
  std::string error;
  const auto volume = FatVolume::Open(bytes, error);
  ASSERT_NE(volume, nullptr) << error;
  ASSERT_EQ(volume->Root().entries.size(), 1u);
  const FatDirectory big = volume->ReadDirectory(volume->Root().entries[0]);
  EXPECT_TRUE(big.read);
  EXPECT_EQ(big.problem, "it goes on past the 65,536 entries a FAT folder can hold");
}

}  // namespace
}  // namespace catprint::scan
