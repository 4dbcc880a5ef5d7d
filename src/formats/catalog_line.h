// The lines of a catalogue file. An entry line holds four numbers (lead, attribute, size, date),
// each a token after blanks, then, up to the line's CR, a separator, ten characters of extra text
// (a file's time, or blanks), the three flags (T or F: a comment line follows, another entry of
// the level follows, the entry's children follow) and the name. A comment line is the comment.
// Lines end in CR LF; a reader takes an LF after a CR as part of the line end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace catprint::formats {

// What an entry holds: the name, the extra text and a comment field's characters.
inline constexpr std::size_t kNameLength = 12;
inline constexpr std::size_t kExtraTextLength = 10;
inline constexpr std::size_t kCommentLength = 80;
// A folder entry's comment is the folder's path, kept whole up to the longest a comment's length
// byte can say; a folder is found by that path.
inline constexpr std::size_t kFolderPathLength = 255;

// The extra text of an entry without a time: a folder, a volume.
inline constexpr std::string_view kBlankExtraText = "          ";
static_assert(kBlankExtraText.size() == kExtraTextLength);

// The part of an entry line after its numbers that comes before the name.
inline constexpr std::size_t kLineFixedLength = 1 + kExtraTextLength + 3;
// A flag that is set; any other character is a flag that is not.
inline constexpr char kFlagSet = 'T';

struct EntryLine {
  std::int32_t lead = 0;
  std::int32_t attr = 0;
  double size = 0;  // -1: no value
  std::int32_t date = 0;
  std::string_view extra_text = {};  // kExtraTextLength characters
  bool comment = false;              // a comment line follows
  bool next = false;                 // another entry of the level follows, after the children
  bool child = false;                // the entry's children follow
  std::string_view name = {};        // at most kNameLength characters
};

enum class LineFault {
  kNone,
  kNoNumber,    // the text ends where a number should follow
  kNotANumber,  // a number token is no number
  kTooShort,    // the line ends before its fixed part does
};

struct LineParse {
  LineFault fault = LineFault::kNone;
  std::size_t at = 0;         // where the fault is: the token, or the line's first number
  std::size_t end = 0;        // where the line ends: its CR, or the end of the text
  std::size_t next_flag = 0;  // where the line's next flag stands
};

// The first CR at or after p, or end when there is none before it: 32 bytes at a time, an entry
// line's length.
inline const char* FindCr(const char* p, const char* end) {
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8('\r');
  const auto crs = [&cr](const char* at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
  };
  for (; end - p >= 32; p += 32) {
    const unsigned found = crs(p) | crs(p + 16) << 16;
    if (found != 0) return p + std::countr_zero(found);
  }
  if (end - p >= 16) {
    const unsigned found = crs(p);
    if (found != 0) return p + std::countr_zero(found);
    p += 16;
  }
#endif
  while (p < end && *p != '\r') ++p;
  return p;
}

// The entry line is read on every load, line by line, so its common shape is read inline.
namespace line_parsing {

// The separator before the extra text, and the flags after it.
inline constexpr std::size_t kExtraTextOffset = 1;
inline constexpr std::size_t kFlagsOffset = kExtraTextOffset + kExtraTextLength;
static_assert(kFlagsOffset + 3 == kLineFixedLength);

// The four numbers of an entry line.
struct EntryNumbers {
  std::int32_t lead;
  std::int32_t attr;
  double size;
  std::int32_t date;
};

// The value of the digits at p, leaving p after them. Unsigned, so a long run of digits wraps
// harmlessly: past 15 digits the value is not used. The line's CR stops every scan of the common
// shape, so its loops need no other bound.
inline std::uint64_t ReadDigitRun(const char*& p) {
  std::uint64_t magnitude = 0;
  for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p) {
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
inline void ReadPlainSign(const char*& p, SignedDigits& number) {
  while (*p == ' ') ++p;
  number.negative = *p == '-';
  p += number.negative;
}

// The digits at p and the space after them.
inline bool ReadPlainDigits(const char*& p, SignedDigits& number) {
  const char* const digits = p;
  number.magnitude = ReadDigitRun(p);
  return p > digits && p - digits <= 15 && *p == ' ';
}

// A number as the cataloguing program writes it: after one or more spaces (none before the
// first), an optional '-' and 1 to 15 digits, then a space. Nearly every line has its numbers so,
// and they are read with the least work per byte; false for anything else, which the general
// way reads instead.
inline bool ReadPlainNumber(const char*& p, SignedDigits& number) {
  ReadPlainSign(p, number);
  return ReadPlainDigits(p, number);
}

// The same with up to seven digits found and converted eight bytes at a time, without a branch
// on their number: for the size, whose length varies from line to line. The eight bytes must lie
// before end.
inline bool ReadPlainSize(const char*& p, const char* end, SignedDigits& number) {
  ReadPlainSign(p, number);
  std::uint64_t bytes;
  if (end - p < static_cast<long>(sizeof bytes)) return ReadPlainDigits(p, number);
  std::memcpy(&bytes, p, sizeof bytes);
  // Only the lowest bytes up to the first that is not a digit count: a borrow or carry between
  // bytes can only reach the bytes above it.
  const std::uint64_t values = bytes - 0x3030303030303030;
  const std::uint64_t not_digit = ((values + 0x7676767676767676) | values) & 0x8080808080808080;
  if (not_digit == 0) return ReadPlainDigits(p, number);  // eight digits or more: the long way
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
  return *p == ' ';
}

// The four numbers of the common shape, on a line that ends in a CR before end.
inline bool ReadPlainNumbers(const char*& p, const char* end, EntryNumbers& numbers) {
  SignedDigits lead, attr, size, date;
  if (!ReadPlainNumber(p, lead) || !ReadPlainNumber(p, attr) || !ReadPlainSize(p, end, size) ||
      !ReadPlainNumber(p, date)) {
    return false;
  }
  numbers.size = size.ToReal();
  return lead.ToInteger(numbers.lead) && attr.ToInteger(numbers.attr) &&
         date.ToInteger(numbers.date);
}

// The fields after the numbers, p at the separator and cr at the line's CR (at least
// kLineFixedLength after it): the line's next flag's place in text.
inline std::size_t TakeFields(std::string_view text, const EntryNumbers& numbers, const char* p,
                              const char* cr, EntryLine& line) {
  const char* const flags = p + kFlagsOffset;
  const char* const name = p + kLineFixedLength;
  const auto name_length = static_cast<std::size_t>(cr - name);
  line.lead = numbers.lead;
  line.attr = numbers.attr;
  line.size = numbers.size;
  line.date = numbers.date;
  line.extra_text = std::string_view(p + kExtraTextOffset, kExtraTextLength);
  line.comment = flags[0] == kFlagSet;
  line.next = flags[1] == kFlagSet;
  line.child = flags[2] == kFlagSet;
  line.name = std::string_view(name, name_length < kNameLength ? name_length : kNameLength);
  return static_cast<std::size_t>(flags + 1 - text.data());
}

// Every line the common shape does not take: numbers of any form, on lines of their own too,
// and the faults.
LineParse ParseAnyEntryLine(std::string_view text, EntryLine& line);

}  // namespace line_parsing

// The entry line at the start of text, whose line ends at the first CR after its numbers (the
// numbers, tokens after characters of code 32 or less, may stand on lines of their own), or at
// the end of text. Of the name, the first kNameLength characters; the views point into text.
inline LineParse ParseEntryLine(std::string_view text, EntryLine& line) {
  const char* const end = text.data() + text.size();
  const char* const cr = FindCr(text.data(), end);
  const char* p = text.data();
  line_parsing::EntryNumbers numbers;
  if (cr == end || !line_parsing::ReadPlainNumbers(p, end, numbers) ||
      cr - p < static_cast<long>(kLineFixedLength)) {
    return line_parsing::ParseAnyEntryLine(text, line);
  }
  return {.fault = LineFault::kNone,
          .at = 0,
          .end = static_cast<std::size_t>(cr - text.data()),
          .next_flag = line_parsing::TakeFields(text, numbers, p, cr, line)};
}

// The entry line, as the cataloguing program writes it: each number followed by a blank (the
// date's is the separator), the size rounded to whole digits, the extra text, the flags and the
// name, then CR LF.
void AppendEntryLine(const EntryLine& line, std::string& out);
// A comment line: the text, then CR LF.
void AppendCommentLine(std::string_view text, std::string& out);

}  // namespace catprint::formats
