// A disk image catalogued without mounting it: a FAT floppy, a hard-disk image (one volume for
// each FAT partition), or an ISO 9660 CD image, read from the image file (or a device) by this
// program alone.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scan/byte_source.h"
#include "scan/fat_disk.h"
#include "scan/iso_tree.h"
#include "scan/problem.h"
#include "scan/volume_tree.h"

namespace catprint::scan {

class DiskImage {
 public:
  // The image in the file open at fd, size bytes long and last changed at file_time (the
  // volume's date when the image gives none); the descriptor stays the caller's. Null, with the
  // reason, when the file is no image of either kind.
  static std::unique_ptr<DiskImage> Open(int fd, std::uint64_t size, std::time_t file_time,
                                         std::string& error);

  // The volumes it holds: a CD's or a floppy's one, or one for each FAT partition of a disk.
  std::size_t VolumeCount() const { return iso_ ? 1 : fat_.parts.size(); }
  // The number in the partition table of volume i; 0 when it is the whole image.
  int PartitionOf(std::size_t volume) const { return iso_ ? 0 : fat_.parts[volume].partition; }
  // The label the image gives volume i, in UTF-8; empty when it gives none.
  std::string Label(std::size_t volume) const;
  // One line for each partition left out, as it holds no FAT file system.
  const std::vector<std::string>& LeftOut() const { return fat_.left_out; }

  // Volume i, called name. where names it in problems. None, with the reason, when its root
  // folder cannot be read.
  std::optional<Volume> Scan(std::size_t volume, const std::string& where, const std::string& name,
                             std::vector<Problem>& problems, std::string& error);

 private:
  DiskImage(int fd, std::uint64_t size, std::time_t file_time);

  FileBytes bytes_;
  std::uint16_t file_date_;
  FatDisk fat_;
  std::optional<IsoVolume> iso_;
};

}  // namespace catprint::scan
