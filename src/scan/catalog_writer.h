// The catalogue file's text for a scanned volume, in the format and shape catprint reads.
#pragma once

#include <cstdint>
#include <string>

#include "scan/volume_tree.h"

namespace catprint::scan {

// Appends the volume to out: its entry line, then its folder entries in order, each with its
// listing. Every line starts with lead; more says another volume follows this one. Folder paths
// are written whole: the scan keeps them within the 255 characters a catalogue holds.
void AppendVolumeText(const Volume& volume, std::int32_t lead, bool more, std::string& out);

}  // namespace catprint::scan
