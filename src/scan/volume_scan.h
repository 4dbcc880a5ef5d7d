// Walks a folder of the file system (a mounted disk or any folder) into a volume: every file,
// directory and archive with its DOS name, size, date and DESCRIPT.ION comment. Symbolic links
// are listed as files and never followed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/folder_tree.h"
#include "scan/problem.h"
#include "scan/volume_tree.h"

namespace catprint::scan {

// The folder open at top in folders as the volume name; linux_path names it in problems, one
// for each folder that cannot be read or whose path would pass what a catalogue holds (left out
// with all it holds), each name that cannot be looked at, each DESCRIPT.ION that cannot be read
// and each damaged archive (listed as far as it can be read). None, with the reason, when the
// folder itself cannot be read.
std::optional<Volume> ScanVolume(platform::FolderTree& folders, int top,
                                 const std::string& linux_path, const std::string& name,
                                 std::vector<Problem>& problems, std::string& error);

}  // namespace catprint::scan
