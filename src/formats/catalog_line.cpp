#include "formats/catalog_line.h"

#include <charconv>

#include "formats/numbers.h"

namespace catprint::formats {
namespace line_parsing {
namespace {

// A number token: whole, with its value, when it is an optional '-' and 1 to 15 digits; any other
// goes to the general parsers.
struct NumberToken {
  std::string_view text;
  bool whole;
  SignedDigits number;
};

// The value of the digits at p, leaving p after them (the same as ReadDigitRun, but bounded).
std::uint64_t ReadDigits(const char*& p, const char* end) {
  std::uint64_t magnitude = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) magnitude = magnitude * 10 + unsigned(*p - '0');
  return magnitude;
}

// Skips the blanks at p and reads the token after them, leaving p after it; empty at the end.
NumberToken NextToken(const char*& p, const char* end) {
  while (p < end && IsTokenBlank(*p)) ++p;
  NumberToken token;
  const char* const start = p;
  token.number.negative = p < end && *p == '-';
  p += token.number.negative;
  const char* const digits = p;
  token.number.magnitude = ReadDigits(p, end);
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

// The numbers the general way: kNone with p after the last, or the fault, with the place of the
// first token and of the token at fault.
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

}  // namespace

LineParse ParseAnyEntryLine(std::string_view text, EntryLine& line) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const auto offset = [begin](const char* p) { return static_cast<std::size_t>(p - begin); };
  const char* p = begin;
  const char* first = begin;
  const char* at = begin;
  EntryNumbers numbers;
  LineParse parse;
  parse.fault = ReadAnyNumbers(p, end, numbers, first, at);
  if (parse.fault != LineFault::kNone) {
    parse.at = offset(at);
    return parse;
  }
  const char* const cr = FindCr(p, end);
  parse.end = offset(cr);
  if (cr - p < static_cast<long>(kLineFixedLength)) {
    parse.fault = LineFault::kTooShort;
    parse.at = offset(first);
    return parse;
  }
  parse.next_flag = TakeFields(text, numbers, p, cr, line);
  return parse;
}

}  // namespace line_parsing

namespace {

constexpr char kClear = 'F';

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

void AppendEntryLine(const EntryLine& line, std::string& out) {
  AppendNumber(line.lead, out);
  AppendNumber(line.attr, out);
  AppendSize(line.size, out);
  AppendNumber(line.date, out);
  out += line.extra_text;
  out += line.comment ? kFlagSet : kClear;
  out += line.next ? kFlagSet : kClear;
  out += line.child ? kFlagSet : kClear;
  out += line.name.substr(0, kNameLength);
  out += "\r\n";
}

void AppendCommentLine(std::string_view text, std::string& out) {
  out.append(text).append("\r\n");
}

}  // namespace catprint::formats
