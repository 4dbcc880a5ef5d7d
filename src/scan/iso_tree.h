// ISO 9660 CD images through libarchive: their Joliet names where the CD has them (the names
// Windows shows), else their Rock Ridge names (Unix's), else the ISO 9660 ones, read into an
// image tree with the members of their archives and the text of their DESCRIPT.ION files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scan/byte_source.h"
#include "scan/image_tree.h"

namespace catprint::scan {

// What the primary volume descriptor says of the CD.
struct IsoVolume {
  std::string id;           // the volume id, blanks at its end dropped
  std::uint16_t date = 0;   // the DOS date of its creation; 0 when it gives none
  std::uint64_t bytes = 0;  // its size: blocks times the block size
};

// The CD's descriptor; none when image holds no ISO 9660 volume.
std::optional<IsoVolume> ReadIsoVolume(ByteSource& image);

// where names the image in problems (where:/GAMES/CARDS.ZIP), one line for each damaged archive
// and for a CD that cannot be read to its end.
ImageTree ReadIsoTree(ByteSource& image, const std::string& where,
                      std::vector<std::string>& problems);

}  // namespace catprint::scan
