// The folders and files of a FAT file system, read into an image tree with the members of its
// archives and the text of its DESCRIPT.ION files, all read from the image's own bytes.
#pragma once

#include <string>
#include <vector>

#include "scan/fat_volume.h"
#include "scan/image_tree.h"

namespace catprint::scan {

// where names the image in problems (where:/GAMES/CARDS.ZIP), one line for each folder that
// could not be read whole, each file whose cluster chain ends early and each damaged archive.
ImageTree ReadFatTree(FatVolume& fat, const std::string& where, std::vector<std::string>& problems);

}  // namespace catprint::scan
