// An ncdu export (ncdu -o FILE, on this machine or any other) catalogued as one volume: its root
// folder's folders and files named, dated and listed as a folder of the file system is. An
// export that catprint wrote of a catalogue of one volume is that volume again, with the
// comments, attributes and free space it carried (x-comment, x-attr, x-free), and archives as
// archives with their members.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scan/byte_source.h"
#include "scan/problem.h"
#include "scan/volume_tree.h"

namespace catprint::scan {

class NcduVolume {
 public:
  // The export in the file open at fd, size bytes long and last changed at file_time (the
  // volume's date when the export gives none); the descriptor stays the caller's. Null when the
  // file does not start as an ncdu export; null with the reason when it starts as one but is
  // not one catprint-scan reads (another major version, ncdu 2's binary form, damage).
  static std::unique_ptr<NcduVolume> Open(int fd, std::uint64_t size, std::time_t file_time,
                                          std::string& error);

  // The name its root gives the volume (its last part, for a path), or catprint's volume's.
  const std::string& Label() const { return label_; }

  // The volume called name; where names the export in problems. None, with the reason, when
  // the export cannot be read to its end.
  std::optional<Volume> Scan(const std::string& where, const std::string& name,
                             std::vector<Problem>& problems, std::string& error);

 private:
  NcduVolume(int fd, std::uint64_t size, std::time_t file_time);

  FileBytes bytes_;
  std::uint16_t file_date_;
  std::string label_;
  // catprint's export of one volume: the root is the catalogue and its one folder the volume.
  bool catprint_volume_ = false;
};

}  // namespace catprint::scan
