#include "settings/code_notation.h"

#include <string>

#include "formats/numbers.h"

namespace catprint {
namespace {
constexpr std::size_t kNumberChars = 10;
}  // namespace

bool ConvertCodeText(std::string_view text, std::uint8_t* bytes, std::uint8_t& length,
                     std::size_t capacity) {
  length = 0;
  for (std::size_t k = 0; k < 5 && k < capacity; ++k) bytes[k] = 0;
  bool error = false;
  std::size_t i = 0;
  while (i < text.size() && length < capacity) {
    const char c = text[i];
    if (c == '~') {
      ++i;
      if (i < text.size()) bytes[length++] = static_cast<std::uint8_t>(text[i]);
    } else if (c == '#') {
      ++i;
      const std::size_t start = i;
      while (i < text.size() && text[i] != ' ' && text[i] != '+') ++i;
      std::string_view number = text.substr(start, i - start);
      if (number.size() > kNumberChars) number = number.substr(0, kNumberChars);
      // Decimal with an optional minus, or '$' and hex digits ('+' ends the text, never in it).
      std::int32_t value = 0;
      if (!formats::ParseInteger(number, /*allow_hex=*/true, value) || value < 0 || value > 255) {
        error = true;
      } else {
        bytes[length++] = static_cast<std::uint8_t>(value);
      }
    } else if (c != ' ' && c != '+') {
      bytes[length++] = static_cast<std::uint8_t>(c);
    }
    ++i;
  }
  return error;
}

}  // namespace catprint
