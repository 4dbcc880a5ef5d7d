// DOS packed dates and times, as the catalogue and ARC archives hold them.
#pragma once

#include <cstdint>
#include <ctime>

namespace catprint::scan {

struct DosStamp {
  std::uint16_t date = 0;  // formats::PackDosDate
  std::uint16_t time = 0;  // formats::PackDosTime
};

// The local date and time of a Linux time stamp; times before 1980 or after 2107, which DOS
// cannot show, are clamped to the first or last moment it can.
DosStamp DosStampOf(std::time_t seconds);

}  // namespace catprint::scan
