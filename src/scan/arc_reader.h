// The members of ARC archives, read from the chain of member headers; the compressed data is
// skipped, never unpacked.
#pragma once

#include "scan/archive_listing.h"
#include "scan/byte_source.h"

namespace catprint::scan {

// The members of the ARC archive in bytes, their names in upper case.
ArchiveListing ReadArcMembers(ByteSource& bytes);

}  // namespace catprint::scan
