// The partitions of a hard-disk image as its partition table gives them: an MBR's four primary
// ones and the logical ones in its extended partitions, or a GPT's. Read only, and bounded by
// the image: a chain of logical partitions that comes back on itself ends there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/byte_source.h"

namespace catprint::scan {

struct Partition {
  int number = 0;  // as Linux numbers them: 1 to 4 primary, 5 on logical; a GPT's from 1
  std::uint64_t offset = 0;
  std::uint64_t size = 0;  // in bytes, as the table says; the image may hold less
  std::string type;        // for people: "type 0x83", "Linux filesystem"
};

// The partitions in image's table, in their numbers' order; none when it has no table.
std::vector<Partition> ReadPartitions(ByteSource& image);

}  // namespace catprint::scan
