// DOS packed dates and times, as catalogues, FAT directories and ARC archives hold them: a date
// word of day (bits 0-4), month (5-8) and years since 1980 (9-15), a time word of seconds / 2
// (0-4), minutes (5-10) and hours (11-15).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace catprint::formats {

inline constexpr int kFirstDosYear = 1980;
inline constexpr int kLastDosYear = kFirstDosYear + 127;

struct DosDate {
  int year = kFirstDosYear;
  int month = 0;  // 1 to 12 in a date that names a day
  int day = 0;
};

struct DosTime {
  int hour = 0;
  int minute = 0;
  int second = 0;  // even: the word holds seconds / 2
};

constexpr DosDate UnpackDosDate(std::uint16_t word) {
  return {.year = kFirstDosYear + (word >> 9), .month = (word >> 5) & 0x0F, .day = word & 0x1F};
}

// The word of a date from 1980 to 2107.
constexpr std::uint16_t PackDosDate(const DosDate& date) {
  return static_cast<std::uint16_t>(((date.year - kFirstDosYear) << 9) | (date.month << 5) |
                                    date.day);
}

constexpr DosTime UnpackDosTime(std::uint16_t word) {
  return {.hour = word >> 11, .minute = (word >> 5) & 0x3F, .second = (word & 0x1F) * 2};
}

// The word of a time; an odd second is kept as the even one before it.
constexpr std::uint16_t PackDosTime(const DosTime& time) {
  return static_cast<std::uint16_t>((time.hour << 11) | (time.minute << 5) | (time.second / 2));
}

// The time as a file's entry line carries it beside its date, in its ten characters of extra
// text: "HH:MM:SS  ".
inline std::string DosTimeText(std::uint16_t word) {
  const DosTime time = UnpackDosTime(word);
  std::string text;
  for (const int part : {time.hour, time.minute, time.second}) {
    if (!text.empty()) text += ':';
    text += static_cast<char>('0' + part / 10 % 10);
    text += static_cast<char>('0' + part % 10);
  }
  return text + "  ";
}

// The time such a text gives; none when it holds none (the blanks of a folder, or anything else
// that is not a time of day).
inline std::optional<DosTime> ParseDosTimeText(std::string_view text) {
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    const char tens = text[3 * i], ones = text[3 * i + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    parts[i] = (tens - '0') * 10 + (ones - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return DosTime{.hour = parts[0], .minute = parts[1], .second = parts[2]};
}

}  // namespace catprint::formats
