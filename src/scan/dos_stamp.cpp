#include "scan/dos_stamp.h"

#include "formats/dos_date.h"

namespace catprint::scan {
namespace {

constexpr DosStamp kFirst = {
    .date = formats::PackDosDate({.year = formats::kFirstDosYear, .month = 1, .day = 1}),
    .time = 0};
constexpr DosStamp kLast = {
    .date = formats::PackDosDate({.year = formats::kLastDosYear, .month = 12, .day = 31}),
    .time = formats::PackDosTime({.hour = 23, .minute = 59, .second = 58})};

}  // namespace

DosStamp DosStampOf(std::time_t seconds) {
  std::tm local{};
  // Only a time far outside any calendar has no local time.
  if (::localtime_r(&seconds, &local) == nullptr) return seconds < 0 ? kFirst : kLast;
  const int year = local.tm_year + 1900;
  if (year < formats::kFirstDosYear) return kFirst;
  if (year > formats::kLastDosYear) return kLast;
  // A leap second is kept as the last even second of its minute.
  return {
      .date = formats::PackDosDate({.year = year, .month = local.tm_mon + 1, .day = local.tm_mday}),
      .time = formats::PackDosTime({.hour = local.tm_hour,
                                    .minute = local.tm_min,
                                    .second = local.tm_sec > 59 ? 58 : local.tm_sec})};
}

}  // namespace catprint::scan
