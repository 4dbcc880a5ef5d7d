// Numbers as the PC's disks and archives store them: least significant byte first.
#pragma once

#include <cstdint>

namespace catprint::scan {

inline std::uint32_t Little(const unsigned char* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

}  // namespace catprint::scan
