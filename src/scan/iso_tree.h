// ISO 9660 CD images through libarchive: their Joliet names where the CD has them (the names
// Windows shows), else their Rock Ridge names (Unix's), else the ISO 9660 ones, told to a walk's
// sink with the members of their archives and the comments of their DESCRIPT.ION files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scan/byte_source.h"
#include "scan/walk_sink.h"

namespace catprint::scan {

// What the primary volume descriptor says of the CD.
struct IsoVolume {
  std::string id;           // the volume id, blanks at its end dropped
  std::uint16_t date = 0;   // the DOS date of its creation; 0 when it gives none
  std::uint64_t bytes = 0;  // its size: blocks times the block size
};

// The CD's descriptor; none when image holds no ISO 9660 volume.
std::optional<IsoVolume> ReadIsoVolume(ByteSource& image);

// where names the image in problems (where:/GAMES/CARDS.ZIP), all told with the top folder: one
// for each damaged archive and for a CD that cannot be read to its end. libarchive gives a CD's
// files in the order of their data, so the folders are told once the whole CD is read.
void ReadIsoTree(ByteSource& image, const std::string& where, WalkSink& sink);

}  // namespace catprint::scan
