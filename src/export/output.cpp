#include "export/output.h"

#include <charconv>

#include "platform/cp437.h"
#include "ui/text.h"

namespace catprint {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

void AppendDigits(std::string& out, int value, int width) {
  char digits[4];
  for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  out.append(digits, static_cast<std::size_t>(width));
}

}  // namespace

bool OutputBuffer::Flush() {
  if (!failed_ && !text_.empty() && !sink_.Write(text_)) failed_ = true;
  text_.clear();
  return !failed_;
}

const EscapeTable& NoEscapes() {
  static const EscapeTable table{};
  return table;
}

const EscapeTable& ShownControls() {
  static const EscapeTable table = [] {
    EscapeTable shown;
    for (int code = 0; code < 0x20; ++code) {
      platform::AppendCp437Utf8(shown[code], static_cast<std::uint8_t>(code));
    }
    platform::AppendCp437Utf8(shown[0x7F], 0x7F);
    return shown;
  }();
  return table;
}

void AppendText(std::string& out, std::string_view cp437, const EscapeTable& escapes) {
  // Runs of bytes that stay as they are go in one piece.
  std::size_t run = 0;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(cp437[i]);
    if (code < 0x80 && escapes[code].empty()) continue;
    out.append(cp437.data() + run, i - run);
    if (code < 0x80) {
      out += escapes[code];
    } else {
      platform::AppendCp437Utf8(out, code);
    }
    run = i + 1;
  }
  out.append(cp437.data() + run, cp437.size() - run);
}

void AppendUtf8Text(std::string& out, std::string_view utf8, const EscapeTable& escapes) {
  for (std::size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
    const long cp = platform::DecodeUtf8(utf8, pos, length);
    if (cp < 0) {
      out += kReplacement;
    } else if (cp < 0x80 && !escapes[cp].empty()) {
      out += escapes[cp];
    } else {
      out.append(utf8.substr(pos, length));
    }
  }
}

bool IsDate(std::uint16_t dos_date) {
  const int month = (dos_date >> 5) & 0x0F;
  const int day = dos_date & 0x1F;
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(1980 + (dos_date >> 9), month);
}

void AppendDate(std::string& out, std::uint16_t dos_date) {
  if (!IsDate(dos_date)) return;
  const int year = 1980 + (dos_date >> 9);
  const int month = (dos_date >> 5) & 0x0F;
  const int day = dos_date & 0x1F;
  AppendDigits(out, year, 4);
  out += '-';
  AppendDigits(out, month, 2);
  out += '-';
  AppendDigits(out, day, 2);
}

void AppendSize(std::string& out, double size) {
  if (HasSize(size)) out += WholeNumber(size);
}

void AppendAttributes(std::string& out, std::uint8_t attr) {
  char digits[4];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, unsigned{attr}).ptr);
}

}  // namespace catprint
