#include "formats/catalog_line.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "formats/numbers.h"

namespace catprint::formats {
namespace {

// The separator before the extra text, and the flags after it.
constexpr std::size_t kExtraTextOffset = 1;
constexpr std::size_t kFlagsOffset = kExtraTextOffset + kExtraTextLength;
static_assert(kFlagsOffset + 3 == kLineFixedLength);
constexpr char kSet = kFlagSet;
constexpr char kClear = 'F';

// The four numbers of an entry line.
struct EntryNumbers {
  std::int32_t lead;
  std::int32_t attr;
  double size;
  std::int32_t date;
};

// The value of the digits at p, leaving p after them. Unsigned, so a long run of digits wraps
// harmlessly: past 15 digits the value is not used.
std::uint64_t ReadDigitRun(const char*& p, const char* end) {
  std::uint64_t magnitude = 0;
  for (unsigned digit; p < end && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9;
       ++p) {
    magnitude = magnitude * 10 + digit;
  }
  return magnitude;
}

// A number of an optional '-' and 1 to 15 digits, as both ways of reading a line find it: its sign
// and the value of its digits.
struct SignedDigits {
  bool negative = false;
  std::uint64_t magnitude = 0;

  bool ToInteger(std::int32_t& value) const {
    const auto whole = static_cast<std::int64_t>(magnitude);
    const std::int64_t signed_value = negative ? -whole : whole;
    if (signed_value < INT32_MIN || signed_value > INT32_MAX) return false;
    value = static_cast<std::int32_t>(signed_value);
    return true;
  }
  // Negated as a double, so "-0" keeps its sign as the general parser keeps it.
  double ToReal() const {
    const auto whole = static_cast<double>(magnitude);
    return negative ? -whole : whole;
  }
};

// The spaces before a number and its sign.
void ReadPlainSign(const char*& p, const char* end, SignedDigits& number) {
  while (p < end && *p == ' ') ++p;
  number.negative = p < end && *p == '-';
  p += number.negative;
}

// The digits at p and the space after them.
bool ReadPlainDigits(const char*& p, const char* end, SignedDigits& number) {
  const char* const digits = p;
  number.magnitude = ReadDigitRun(p, end);
  return p > digits && p - digits <= 15 && p < end && *p == ' ';
}

// A number as the cataloguing program writes it: after one or more spaces (none before the
// first), an optional '-' and 1 to 15 digits, then a space. Nearly every line has its numbers so,
// and they are read with the least work per byte; false for anything else, which the general
// way reads instead.
bool ReadPlainNumber(const char*& p, const char* end, SignedDigits& number) {
  ReadPlainSign(p, end, number);
  return ReadPlainDigits(p, end, number);
}

// The same with up to seven digits found and converted eight bytes at a time, without a branch
// on their number: for the size, whose length varies from line to line. A line of the common
// shape always has eight bytes after its size's first digit.
bool ReadPlainSize(const char*& p, const char* end, SignedDigits& number) {
  ReadPlainSign(p, end, number);
  std::uint64_t bytes;
  if (end - p < static_cast<long>(sizeof bytes)) return ReadPlainDigits(p, end, number);
  std::memcpy(&bytes, p, sizeof bytes);
  // Only the lowest bytes up to the first that is not a digit count: a borrow or carry between
  // bytes can only reach the bytes above it.
  const std::uint64_t values = bytes - 0x3030303030303030;
  const std::uint64_t not_digit = ((values + 0x7676767676767676) | values) & 0x8080808080808080;
  if (not_digit == 0) return ReadPlainDigits(p, end, number);  // eight digits or more
  const int count = std::countr_zero(not_digit) / 8;
  if (count == 0) return false;
  // The digits moved to the top, below them zeros: then pairs, fours and eight combined.
  std::uint64_t v = values << (64 - 8 * count);
  v = v * 10 + (v >> 8);
  v = ((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
       ((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
      32;
  number.magnitude = v;
  p += count;
  return *p == ' ';  // count < 8, so p is before end
}

bool ReadPlainNumbers(const char*& p, const char* end, EntryNumbers& numbers) {
  SignedDigits lead, attr, size, date;
  if (!ReadPlainNumber(p, end, lead) || !ReadPlainNumber(p, end, attr) ||
      !ReadPlainSize(p, end, size) || !ReadPlainNumber(p, end, date)) {
    return false;
  }
  numbers.size = size.ToReal();
  return lead.ToInteger(numbers.lead) && attr.ToInteger(numbers.attr) &&
         date.ToInteger(numbers.date);
}

// A number token: whole, with its value, when it is an optional '-' and 1 to 15 digits; any other
// goes to the general parsers.
struct NumberToken {
  std::string_view text;
  bool whole;
  SignedDigits number;
};

// Skips the blanks at p and reads the token after them, leaving p after it; empty at the end.
NumberToken NextToken(const char*& p, const char* end) {
  while (p < end && IsTokenBlank(*p)) ++p;
  NumberToken token;
  const char* const start = p;
  token.number.negative = p < end && *p == '-';
  p += token.number.negative;
  const char* const digits = p;
  token.number.magnitude = ReadDigitRun(p, end);
  token.whole = p > digits && p - digits <= 15 && (p == end || IsTokenBlank(*p));
  while (p < end && !IsTokenBlank(*p)) ++p;
  token.text = std::string_view(start, static_cast<std::size_t>(p - start));
  return token;
}

bool TokenInteger(const NumberToken& token, std::int32_t& value) {
  if (token.whole && token.number.ToInteger(value)) return true;
  return ParseInteger(token.text, false, value);
}

bool TokenReal(const NumberToken& token, double& value) {
  if (token.whole) {
    value = token.number.ToReal();
    return true;
  }
  return ParseReal(token.text, value);
}

// The numbers the general way, from p at the start of the text: kNone with p after the last, or
// the fault and the place of the token.
LineFault ReadAnyNumbers(const char*& p, const char* end, EntryNumbers& numbers, const char*& first,
                         const char*& at) {
  for (int field = 0; field < 4; ++field) {
    const NumberToken token = NextToken(p, end);
    at = token.text.data();
    if (field == 0) first = at;
    if (token.text.empty()) return LineFault::kNoNumber;
    const bool number = token.text.size() <= kLongestNumberToken &&
                        (field == 0   ? TokenInteger(token, numbers.lead)
                         : field == 1 ? TokenInteger(token, numbers.attr)
                         : field == 2 ? TokenReal(token, numbers.size)
                                      : TokenInteger(token, numbers.date));
    if (!number) return LineFault::kNotANumber;
  }
  return LineFault::kNone;
}

void AppendNumber(std::int32_t value, std::string& out) {
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  out += ' ';
}

// A size in whole digits, however large (the largest double has 309).
void AppendSize(double value, std::string& out) {
  char digits[320];
  out.append(digits,
             std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 0).ptr);
  out += ' ';
}

}  // namespace

LineParse ParseEntryLine(std::string_view text, EntryLine& line) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const auto offset = [begin](const char* p) { return static_cast<std::size_t>(p - begin); };
  LineParse parse;
  const char* p = begin;
  const char* first = begin;
  EntryNumbers numbers;
  if (!ReadPlainNumbers(p, end, numbers)) {
    p = begin;
    const char* at = begin;
    parse.fault = ReadAnyNumbers(p, end, numbers, first, at);
    if (parse.fault != LineFault::kNone) {
      parse.at = offset(at);
      return parse;
    }
  }
  const void* const cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
  const char* const line_end = cr != nullptr ? static_cast<const char*>(cr) : end;
  parse.end = offset(line_end);
  if (line_end - p < static_cast<long>(kLineFixedLength)) {
    parse.fault = LineFault::kTooShort;
    parse.at = offset(first);
    return parse;
  }
  const char* const flags = p + kFlagsOffset;
  const char* const name = p + kLineFixedLength;
  const auto name_length = static_cast<std::size_t>(line_end - name);
  line.lead = numbers.lead;
  line.attr = numbers.attr;
  line.size = numbers.size;
  line.date = numbers.date;
  line.extra_text = std::string_view(p + kExtraTextOffset, kExtraTextLength);
  line.comment = flags[0] == kSet;
  line.next = flags[1] == kSet;
  line.child = flags[2] == kSet;
  line.name = std::string_view(name, name_length < kNameLength ? name_length : kNameLength);
  parse.next_flag = offset(flags + 1);
  return parse;
}

void AppendEntryLine(const EntryLine& line, std::string& out) {
  AppendNumber(line.lead, out);
  AppendNumber(line.attr, out);
  AppendSize(line.size, out);
  AppendNumber(line.date, out);
  out += line.extra_text;
  out += line.comment ? kSet : kClear;
  out += line.next ? kSet : kClear;
  out += line.child ? kSet : kClear;
  out += line.name.substr(0, kNameLength);
  out += "\r\n";
}

void AppendCommentLine(std::string_view text, std::string& out) {
  out.append(text).append("\r\n");
}

}  // namespace catprint::formats
