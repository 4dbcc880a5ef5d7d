/*
 * Checks one token against a small number grammar and converts it, answering false for whatever
 * does not fit. Both parsers store the result only after the whole token has been accepted, so a
 * caller's value survives a failed parse. The integer parser bounds the digit count before it
 * accumulates; the real parser tries a cheap exact path first, then checks the syntax itself
 * before the standard library converts. Neither skips blanks, so the token must arrive already cut
 * out.
 */
#include "formats/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "formats/ascii_case.h"

namespace catprint::formats {

bool ParseInteger(std::string_view token, bool allow_hex, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  if (allow_hex && i < token.size() && token[i] == '$') {
    ++i;
    while (i + 1 < token.size() && token[i] == '0') ++i;
    // Eight hex digits fill 32 bits exactly, so the shift below loses nothing. Leading zeros are
    // gone by now, and a bare $ fails here.
    if (i == token.size() || token.size() - i > 8) return false;
    std::uint32_t bits = 0;
    for (; i < token.size(); ++i) {
      const char c = token[i];
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (LowerLetter(c) >= 'a' && LowerLetter(c) <= 'f') {
        digit = LowerLetter(c) - 'a' + 10;
      } else {
        return false;
      }
      bits = bits * 16 + static_cast<std::uint32_t>(digit);
    }
    // The bits are reread as signed: $FFFFFFFF gives -1. Negating while still unsigned wraps by
    // definition, so -$80000000 is fine too.
    value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return true;
  }
  // Up to 10 digits (after leading zeros) cannot overflow 64 bits; more never fit 32.
  while (i + 1 < token.size() && token[i] == '0') ++i;
  if (i == token.size() || token.size() - i > 10) return false;
  std::int64_t magnitude = 0;
  for (; i < token.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(token[i]) - unsigned{'0'};
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
  }
  // 2^31 itself passes here because -2147483648 is valid; the check after the sign rejects it when
  // positive.
  if (magnitude > std::int64_t{1} << 31) return false;
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value > INT32_MAX) return false;
  value = static_cast<std::int32_t>(signed_value);
  return true;
}

bool ParseReal(std::string_view token, double& value) {
  // Whole numbers of up to 15 digits, the sizes of nearly every entry, are exact as doubles.
  if (token.size() <= 16) {
    std::size_t i = token.size() > 0 && token[0] == '-' ? 1 : 0;
    if (i < token.size() && token.size() - i <= 15) {
      std::int64_t whole = 0;
      for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        whole = whole * 10 + (token[i] - '0');
      }
      // Stopping early, as at the dot of 1.5, is no failure yet: the full grammar below decides.
      if (i == token.size()) {
        value = token[0] == '-' ? -static_cast<double>(whole) : static_cast<double>(whole);
        return true;
      }
    }
  }
  // The grammar is checked here; from_chars would also take "inf", "nan" and hex forms.
  std::size_t i = 0;
  const bool negative = i < token.size() && token[i] == '-';
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  // from_chars takes no leading plus, so it starts after the sign, which is put back at the end.
  const std::size_t body = i;
  std::size_t digits = 0;
  while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i, ++digits;
  if (i < token.size() && token[i] == '.') {
    ++i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  if (i != token.size()) return false;
  double magnitude = 0;
  const auto [end, err] = std::from_chars(token.data() + body, token.data() + token.size(),
                                          magnitude, std::chars_format::general);
  // from_chars does not tell too small from too large; strtod does, giving about 0 for 1e-400 and
  // infinity for 1e400. It needs a closing zero, hence the copy.
  if (err == std::errc::result_out_of_range) {
    // Too small a value reads as 0 (or nearly), too large a one is not a number.
    char copy[kLongestNumberToken + 1];
    const std::size_t n = std::min(token.size() - body, kLongestNumberToken);
    std::memcpy(copy, token.data() + body, n);
    copy[n] = 0;
    magnitude = std::strtod(copy, nullptr);
    if (!std::isfinite(magnitude)) return false;
  } else if (err != std::errc() || end != token.data() + token.size()) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace catprint::formats
