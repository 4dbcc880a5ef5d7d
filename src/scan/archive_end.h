// Whether an archive that libarchive read without a fault ends where its format says it ends.
// libarchive reads members' headers and skips their data, so an archive cut between two members
// (an LZH, a TAR) or after its directory (a CAB, a ZIP) reads as a whole, shorter one.
#pragma once

#include <string>

#include "scan/byte_source.h"

namespace catprint::scan {

// What shows the archive cut short, for an archive of libarchive's format code whose bytes no
// filter unpacked (a compressor tells a cut of its own); empty when nothing does.
std::string ArchiveCutShort(ByteSource& bytes, int format);

}  // namespace catprint::scan
