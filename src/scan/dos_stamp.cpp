#include "scan/dos_stamp.h"

namespace catprint::scan {
namespace {

constexpr DosStamp kFirst = {(1 << 5) | 1, 0};
constexpr DosStamp kLast = {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};

}  // namespace

DosStamp DosStampOf(std::time_t seconds) {
  std::tm local{};
  // Only a time far outside any calendar has no local time.
  if (::localtime_r(&seconds, &local) == nullptr) return seconds < 0 ? kFirst : kLast;
  const int year = local.tm_year + 1900;
  if (year < 1980) return kFirst;
  if (year > 2107) return kLast;
  DosStamp stamp;
  stamp.date =
      static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  stamp.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                          (local.tm_sec > 59 ? 29 : local.tm_sec / 2));
  return stamp;
}

std::string TimeText(std::uint16_t time) {
  const unsigned value = time;
  const unsigned parts[] = {value >> 11, (value >> 5) & 0x3F, (value & 0x1F) * 2};
  std::string text;
  for (unsigned part : parts) {
    if (!text.empty()) text += ':';
    text += static_cast<char>('0' + part / 10 % 10);
    text += static_cast<char>('0' + part % 10);
  }
  return text + "  ";
}

}  // namespace catprint::scan
