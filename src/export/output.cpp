#include "export/output.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <ctime>

#include "formats/cp437.h"
#include "formats/dos_date.h"
#include "formats/utf8.h"
#include "text/text.h"

namespace catprint {
namespace {

// value in width decimal digits at to.
void PutDigits(char* to, int value, int width) {
  for (int i = width - 1; i >= 0; --i, value /= 10) to[i] = static_cast<char>('0' + value % 10);
}

}  // namespace

bool OutputBuffer::Flush() {
  if (!failed_ && !text_.empty() && !sink_.Write(text_)) failed_ = true;
  text_.clear();
  return !failed_;
}

EscapeTable::EscapeTable(Controls controls) {
  for (int code = 0x80; code < 0x100; ++code) special_[code] = true;
  if (controls == Controls::kAsThey) return;
  for (int code = 0; code < 0x20; ++code) {
    formats::AppendCp437Utf8(text_[code], static_cast<std::uint8_t>(code));
    special_[code] = true;
  }
  formats::AppendCp437Utf8(text_[0x7F], 0x7F);
  special_[0x7F] = true;
}

EscapeTable EscapeTable::Escaping(char byte, std::string text) const {
  EscapeTable table = *this;
  const auto code = static_cast<std::uint8_t>(byte);
  table.text_[code] = std::move(text);
  table.special_[code] = true;
  return table;
}

EscapeTable JsonEscapes() {
  EscapeTable escapes;
  constexpr char kHex[] = "0123456789abcdef";
  for (int code = 0; code < 0x20; ++code) {
    escapes = escapes.Escaping(static_cast<char>(code),
                               std::string("\\u00") + kHex[code >> 4] + kHex[code & 15]);
  }
  return escapes.Escaping('\b', "\\b")
      .Escaping('\f', "\\f")
      .Escaping('\n', "\\n")
      .Escaping('\r', "\\r")
      .Escaping('\t', "\\t")
      .Escaping('"', "\\\"")
      .Escaping('\\', "\\\\");
}

bool AppendText(std::string& out, std::string_view cp437, const EscapeTable& escapes) {
  bool escaped = false;
  const char* const text = cp437.data();
  const std::size_t n = cp437.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Runs of bytes that stay as they are go in one piece; the scan writes nothing.
    const std::size_t run = i;
    while (i < n && !escapes.Special(static_cast<std::uint8_t>(text[i]))) ++i;
    out.append(text + run, i - run);
    if (i == n) break;
    const auto code = static_cast<std::uint8_t>(text[i]);
    if (code < 0x80) {
      out += escapes.EscapeOf(code);
      escaped = true;
    } else {
      formats::AppendCp437Utf8(out, code);
    }
  }
  return escaped;
}

void AppendUtf8Text(std::string& out, std::string_view utf8, const EscapeTable& escapes) {
  for (std::size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
    const long cp = formats::DecodeUtf8(utf8, pos, length);
    if (cp < 0) {
      formats::AppendUtf8(out, formats::kReplacementCharacter);
    } else if (cp < 0x80 && escapes.Special(static_cast<std::uint8_t>(cp))) {
      out += escapes.EscapeOf(static_cast<std::uint8_t>(cp));
    } else {
      out.append(utf8.substr(pos, length));
    }
  }
}

bool IsDay(int year, int month, int day) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}

bool IsDate(std::uint16_t dos_date) {
  const formats::DosDate date = formats::UnpackDosDate(dos_date);
  return IsDay(date.year, date.month, date.day);
}

void AppendDate(std::string& out, std::uint16_t dos_date) {
  if (!IsDate(dos_date)) return;
  char text[10] = {'0', '0', '0', '0', '-', '0', '0', '-', '0', '0'};
  const formats::DosDate date = formats::UnpackDosDate(dos_date);
  PutDigits(text, date.year, 4);
  PutDigits(text + 5, date.month, 2);
  PutDigits(text + 8, date.day, 2);
  out.append(text, sizeof text);
}

namespace {

std::int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local));
}

}  // namespace

std::optional<std::int64_t> UnixTimes::Of(std::uint16_t dos_date, std::string_view time_text) {
  if (!IsDate(dos_date)) return std::nullopt;
  const formats::DosTime time = formats::ParseDosTimeText(time_text).value_or(formats::DosTime{});
  const formats::DosDate date = formats::UnpackDosDate(dos_date);
  if (days_.empty()) days_.resize(UINT16_MAX + 1);
  Day& known = days_[dos_date];
  if (!known.known) {
    known.known = true;
    known.midnight = LocalSeconds(date.year, date.month, date.day, 0, 0, 0);
    known.whole =
        LocalSeconds(date.year, date.month, date.day + 1, 0, 0, 0) - known.midnight == 86400;
  }
  if (!known.whole) {
    return LocalSeconds(date.year, date.month, date.day, time.hour, time.minute, time.second);
  }
  return known.midnight + time.hour * 3600 + time.minute * 60 + time.second;
}

void AppendSize(std::string& out, double size) {
  if (HasSize(size)) AppendWholeNumber(out, size);
}

void AppendAttributes(std::string& out, std::uint8_t attr) {
  char digits[4];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, unsigned{attr}).ptr);
}

}  // namespace catprint
