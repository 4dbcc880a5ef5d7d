// What an archive reader found in an archive: its members as the archive names them, and what
// kept it from reading the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/dos_stamp.h"

namespace catprint::scan {

struct ArchiveMember {
  std::string path;   // as the archive holds it: a name, or folders and a name
  std::int64_t size;  // unpacked
  DosStamp stamp;
};

struct ArchiveListing {
  std::vector<ArchiveMember> members;  // in the archive's order, those read before any damage
  std::string damage;                  // what is wrong with the archive; empty when it is whole
  bool encrypted = false;              // members or headers are encrypted
};

}  // namespace catprint::scan
