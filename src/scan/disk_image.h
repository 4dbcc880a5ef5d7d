// A disk image catalogued as one volume without mounting it: a FAT floppy or hard-disk image, or
// an ISO 9660 CD image, read from the image file (or a device) by this program alone.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scan/byte_source.h"
#include "scan/fat_volume.h"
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

  // The label the image gives its volume, in UTF-8; empty when it gives none.
  std::string Label() const;

  // The volume called name. where names the image in problems. None, with the reason, when
  // the image's root folder cannot be read.
  std::optional<Volume> Scan(const std::string& where, const std::string& name,
                             std::vector<Problem>& problems, std::string& error);

 private:
  DiskImage(int fd, std::uint64_t size, std::time_t file_time);

  FileBytes bytes_;
  std::uint16_t file_date_;
  std::unique_ptr<FatVolume> fat_;
  std::optional<IsoVolume> iso_;
};

}  // namespace catprint::scan
