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

TEST(FatVolumeTest, FoldersOfNoBytesAreEmpty) {
  struct Case {
    const char* what;
    std::string image;
    std::string problem;
    bool read;  // false: there is no root folder to list
  };
  const Case cases[] = {
      // Its FAT and root folder lie past its end.
      {"an image of its boot sector alone", BootSector(), "the image ends inside it", false},
      {"a root folder of no entries",
       BootSector(512, 1, 1, 2, 9, 0xF0, 0) + std::string(40 * 512, '\0'), "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryBytes image(c.image);
    std::string error;
    const auto fat = FatVolume::Open(image, error);
    ASSERT_NE(fat, nullptr) << error;
    EXPECT_TRUE(fat->Root().entries.empty());
    EXPECT_EQ(fat->Root().read, c.read);
    EXPECT_EQ(fat->Root().problem, c.problem);
  }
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
