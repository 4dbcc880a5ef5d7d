// Numbers as the DOS runtime reads them from text files: tokens of characters above 32, between
// characters of code 32 or less.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace catprint::formats {

// The longest number token a reader keeps; a longer one is no number.
inline constexpr std::size_t kLongestNumberToken = 255;

// Whether a character separates tokens: every one of code 32 or less, line ends included.
constexpr bool IsTokenBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// A whole number: decimal with an optional sign (and, with allow_hex, '$' and hex digits), in 32
// bits. False when the token is no such number.
bool ParseInteger(std::string_view token, bool allow_hex, std::int32_t& value);
// A real: optional sign, digits, fraction and exponent. False when the token is no such number.
bool ParseReal(std::string_view token, double& value);

}  // namespace catprint::formats
