// The members of ARC archives, read from the chain of member headers; the compressed data is
// skipped, never unpacked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/dos_stamp.h"

namespace catprint::scan {

struct ArcMember {
  std::string name;   // as the archive holds it, in upper case
  std::int64_t size;  // unpacked
  DosStamp stamp;
};

struct ArcListing {
  std::vector<ArcMember> members;  // those read before any damage
  std::string damage;              // what is wrong with the archive; empty when it is whole
};

// The archive open at fd, file_size bytes long.
ArcListing ReadArcMembers(int fd, std::uint64_t file_size);

}  // namespace catprint::scan
