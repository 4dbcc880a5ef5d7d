// The FAT file systems of a floppy or hard-disk image: the image's own, or one for each partition
// of its table (MBR, primary and logical, or GPT) that holds one. A partition of another file
// system is named as left out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scan/byte_source.h"
#include "scan/fat_volume.h"

namespace catprint::scan {

struct FatPart {
  int partition = 0;  // its number in the table; 0: the image is one file system, no table
  std::unique_ptr<SliceBytes> bytes;
  std::unique_ptr<FatVolume> volume;
};

struct FatDisk {
  std::vector<FatPart> parts;
  // One for each partition that is not read: "partition 2 (type 0x83) left out: no FAT file
  // system".
  std::vector<std::string> left_out;
};

// The file systems of image, which must outlive them. None when it holds no FAT file system, and
// then error says why when it starts with one that cannot be read.
FatDisk OpenFatDisk(ByteSource& image, std::string& error);

}  // namespace catprint::scan
