// The folders and files of a FAT file system, told to a walk's sink with the members of its
// archives and the comments of its DESCRIPT.ION files, all read from the image's own bytes.
#pragma once

#include <string>

#include "scan/fat_volume.h"
#include "scan/walk_sink.h"

namespace catprint::scan {

// where names the image in problems (where:/GAMES/CARDS.ZIP), all told with the top folder in the
// order they are met: one for each folder that could not be read whole, each file whose cluster
// chain ends early and each damaged archive. Folders and archives whose paths in the volume
// called name would pass what a catalogue holds are not read.
void ReadFatTree(FatVolume& fat, const std::string& where, const std::string& name, WalkSink& sink);

}  // namespace catprint::scan
