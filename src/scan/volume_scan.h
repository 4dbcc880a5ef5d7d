// Walks a folder of the Linux file system (a mounted disk or any folder) into a volume: every
// file, directory and ARC archive with its DOS name, size, date and DESCRIPT.ION comment.
// Symbolic links are listed as files and never followed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scan/volume_tree.h"

namespace catprint::scan {

// The folder open at dir_fd as the volume name; linux_path names it in problems, one line for
// each folder that cannot be read or whose path would pass what a catalogue holds (left out with
// all it holds), each DESCRIPT.ION that cannot be read and each damaged archive (listed as far as
// it can be read). None, with the reason, when the folder itself cannot be read.
std::optional<Volume> ScanVolume(int dir_fd, const std::string& linux_path, const std::string& name,
                                 std::vector<std::string>& problems, std::string& error);

}  // namespace catprint::scan
