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
  // Why its root folder cannot be read (it lies past the image's end or the CD's own size);
  // empty when it can.
  std::string root_problem;
};

// The CD's descriptor; none when image holds no ISO 9660 volume.
std::optional<IsoVolume> ReadIsoVolume(ByteSource& image);

// where names the image in problems (where:/GAMES/CARDS.ZIP), all told with the top folder: one
// for each damaged archive and for a CD that cannot be read to its end. libarchive gives a CD's
// files in the order of their data, so the folders are told once the whole CD is read. False,
// with the reason, when not even the root folder could be read; nothing is told then.
// An image cut short is read to its own size (image gives the zeros past the cut); held is how
// much of it the file holds, and each archive and DESCRIPT.ION of which a part lies past it is
// named.
bool ReadIsoTree(ByteSource& image, std::uint64_t held, const std::string& where, WalkSink& sink,
                 std::string& error);

}  // namespace catprint::scan
