#include "formats/cp437.h"

#include <algorithm>
#include <utility>

namespace catprint::formats {
namespace {

struct Reverse {
  char32_t cp;
  std::uint8_t code;
};

// Look-alikes that keyboards produce for characters the PC set has under another name.
constexpr Reverse kAliases[] = {
    {U'\u03B2', 0xE1},  // Greek beta for ß
    {U'\u03BC', 0xE6},  // Greek mu for the micro sign
    {U'\u2126', 0xEA},  // ohm sign for Omega
    {U'\u2211', 0xE4},  // n-ary sum for Sigma
};
constexpr std::size_t kAliasCount = std::size(kAliases);

// Every glyph but the blank of code 0 (a blank is 32), plus the look-alikes, sorted by code point.
constexpr auto BuildReverse() {
  std::array<Reverse, 255 + kAliasCount> table{};
  std::size_t n = 0;
  for (int code = 1; code < 256; ++code) {
    table[n++] = {kCp437Glyphs[code], static_cast<std::uint8_t>(code)};
  }
  for (const Reverse& alias : kAliases) table[n++] = alias;
  std::sort(table.begin(), table.end(),
            [](const Reverse& a, const Reverse& b) { return a.cp < b.cp; });
  return table;
}

constexpr auto kReverse = BuildReverse();

constexpr bool NoDuplicates() {
  for (std::size_t i = 1; i < kReverse.size(); ++i) {
    if (kReverse[i - 1].cp == kReverse[i].cp) return false;
  }
  return true;
}
static_assert(NoDuplicates(), "two codes share a glyph: the reverse lookup would be ambiguous");

}  // namespace

std::optional<std::uint8_t> UnicodeToCp437(char32_t cp) {
  const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), cp,
                                   [](const Reverse& r, char32_t value) { return r.cp < value; });
  if (it == kReverse.end() || it->cp != cp) return std::nullopt;
  return it->code;
}

char Cp437Ascii(std::uint8_t code) {
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code == 0 || code == 0xFF) return ' ';
  switch (code) {
    case 0xC4:
    case 0xCD:
      return '-';  // horizontal lines
    case 0xB3:
    case 0xBA:
      return '|';  // vertical lines
    case 0xAE:
      return '<';
    case 0xAF:
      return '>';
    default:
      break;
  }
  if (code >= 0xB4 && code <= 0xDA) return '+';  // corners, tees and crosses
  if ((code >= 0xB0 && code <= 0xB2) || (code >= 0xDB && code <= 0xDF) || code == 0xFE) return '#';
  return '?';
}

void AppendCp437Utf8(std::string& out, std::uint8_t code) {
  AppendUtf8(out, Cp437Glyph(code));
}

std::optional<std::string> Utf8ToCp437(std::string_view text) {
  std::string bytes;
  for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length) {
    const long cp = DecodeUtf8(text, pos, length);
    if (cp < 0) return std::string(text);
    if (cp < 0x80) {
      bytes += static_cast<char>(cp);
      continue;
    }
    const auto code = UnicodeToCp437(static_cast<char32_t>(cp));
    if (!code) return std::nullopt;
    bytes += static_cast<char>(*code);
  }
  return bytes;
}

}  // namespace catprint::formats
