// The members of the archives of today (ZIP, LZH, 7-Zip, RAR, CAB, TAR plain or compressed)
// through libarchive, from the archive's headers: member data is read only where an archive
// gives no size but its end.
#pragma once

#include "scan/archive_listing.h"
#include "scan/byte_source.h"

namespace catprint::scan {

ArchiveListing ReadArchiveMembers(ByteSource& bytes);

}  // namespace catprint::scan
