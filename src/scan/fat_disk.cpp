#include "scan/fat_disk.h"

#include "scan/partition_table.h"

namespace catprint::scan {

FatDisk OpenFatDisk(ByteSource& image, std::string& error) {
  FatDisk disk;
  // A floppy, or a disk formatted whole: its boot sector is the first sector.
  auto whole = std::make_unique<SliceBytes>(image, 0, image.Size());
  if (auto volume = FatVolume::Open(*whole, error)) {
    disk.parts.push_back({.partition = 0, .bytes = std::move(whole), .volume = std::move(volume)});
    return disk;
  }
  if (!error.empty()) return disk;
  for (const Partition& partition : ReadPartitions(image)) {
    const std::string named =
        "partition " + std::to_string(partition.number) + " (" + partition.type + ")";
    auto bytes = std::make_unique<SliceBytes>(image, partition.offset, partition.size);
    std::string why;
    auto volume = FatVolume::Open(*bytes, why);
    if (!volume) {
      disk.left_out.push_back(
          named + " left out: " + (why.empty() ? std::string("no FAT file system") : why));
      continue;
    }
    disk.parts.push_back(
        {.partition = partition.number, .bytes = std::move(bytes), .volume = std::move(volume)});
  }
  return disk;
}

}  // namespace catprint::scan
