#include "platform/cp437.h"

#include <algorithm>
#include <utility>

namespace catprint::platform {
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
  const char32_t cp = Cp437Glyph(code);  // every glyph lies below U+10000
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int Utf8ContinuationCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;
}

bool IsUtf8CodePoint(long cp, int more) {
  constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  return cp >= kSmallest[more] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

long DecodeUtf8(std::string_view text, std::size_t pos, std::size_t& length) {
  length = 1;
  const auto lead = static_cast<unsigned char>(text[pos]);
  const int more = Utf8ContinuationCount(lead);
  if (more <= 0) return more == 0 ? lead : -1;
  if (pos + static_cast<std::size_t>(more) >= text.size()) return -1;
  long cp = lead & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    const auto byte = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(k)]);
    if ((byte & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (byte & 0x3F);
  }
  if (!IsUtf8CodePoint(cp, more)) return -1;
  length = static_cast<std::size_t>(more) + 1;
  return cp;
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

}  // namespace catprint::platform
