#include "scan/dos_names.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "formats/cp437.h"
#include "formats/utf8.h"
#include "scan/dos_text.h"

namespace catprint::scan {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

// The capital ASCII letter each Latin letter from U+00C0 to U+017F is made of, its accents
// dropped ('_' where there is none): for the letters code page 437 has no code for.
constexpr char32_t kFirstLatinLetter = 0xC0;
constexpr std::string_view kLatinLetters =
    "AAAAAAACEEEEIIIIDNOOOOO_OUUUUY_S"   // U+00C0
    "AAAAAAACEEEEIIIIDNOOOOO_OUUUUY_Y"   // U+00E0
    "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGG"   // U+0100
    "GGGGHHHHIIIIIIIIIIIIJJKKKLLLLLLL"   // U+0120
    "LLLNNNNNNNNNOOOOOOOORRRRRRSSSSSS"   // U+0140
    "SSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";  // U+0160

std::uint8_t NearestLetter(long cp) {
  const long at = cp - static_cast<long>(kFirstLatinLetter);
  if (at < 0 || at >= static_cast<long>(kLatinLetters.size())) return '_';
  return static_cast<std::uint8_t>(kLatinLetters[static_cast<std::size_t>(at)]);
}

// The capital a name takes for a PC code, as Windows takes it: the letter in upper case, and
// where code page 437 has no code for the capital (à, ï, ó: À, Ï, Ó), its nearest letter; lossy
// tells the second.
std::uint8_t CapitalOf(std::uint8_t code, bool& lossy) {
  const std::uint8_t upper = UpperCp437(code);
  const char32_t glyph = formats::Cp437Glyph(code);
  if (upper != code || glyph < U'\u00E0' || glyph > U'\u00FF') return upper;
  const std::uint8_t letter = NearestLetter(static_cast<long>(glyph));
  if (letter == '_') return upper;  // ÷ is no letter
  lossy = true;
  return letter;
}

// Converts part into out, blanks and (with drop_dots) dots left out, at most max characters;
// true when more than letter case was lost.
bool ConvertPart(std::string_view part, bool drop_dots, std::size_t max, std::string& out) {
  bool lossy = false;
  for (std::size_t pos = 0, length = 1; pos < part.size(); pos += length) {
    if (part[pos] == ' ' || (drop_dots && part[pos] == '.')) {
      length = 1;
      lossy = true;
      continue;
    }
    const int cp437 = NextCp437(part, pos, length);
    std::uint8_t code = cp437 == kNoCode ? 0 : CapitalOf(static_cast<std::uint8_t>(cp437), lossy);
    if (cp437 == kNoCode || !AllowedInName(code)) {
      std::size_t same_length;
      code = cp437 == kNoCode ? NearestLetter(formats::DecodeUtf8(part, pos, same_length)) : '_';
      lossy = true;
    }
    if (out.size() == max) return true;
    out += static_cast<char>(code);
  }
  return lossy;
}

std::string Joined(std::string_view base, std::string_view extension) {
  std::string name(base);
  if (!extension.empty()) name.append(".").append(extension);
  return name;
}

}  // namespace

bool AllowedInName(std::uint8_t code) {
  if (code >= 128) return true;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return true;
  static constexpr std::string_view kMarks = "!#$%&'()-@^_`{}~";
  return kMarks.find(static_cast<char>(code)) != std::string_view::npos;
}

DosNameForm DosNameFormOf(std::string_view long_name) {
  DosNameForm form;
  const std::size_t end = long_name.find_last_not_of(". ");
  const std::string_view kept = end == std::string_view::npos ? "" : long_name.substr(0, end + 1);
  const std::size_t start = kept.find_first_not_of(". ");
  const std::string_view rest = start == std::string_view::npos ? "" : kept.substr(start);
  const std::size_t dot = rest.rfind('.');
  form.lossy = start != 0 && !kept.empty();
  if (dot == std::string_view::npos) {
    form.lossy = ConvertPart(rest, false, kBaseLength, form.base) || form.lossy;
  } else {
    form.lossy = ConvertPart(rest.substr(0, dot), true, kBaseLength, form.base) || form.lossy;
    form.lossy =
        ConvertPart(rest.substr(dot + 1), false, kExtensionLength, form.extension) || form.lossy;
  }
  if (form.base.empty()) {
    form.base = kNamelessBase;
    form.lossy = true;
  }
  form.exact = !form.lossy && kept.size() == long_name.size();
  return form;
}

std::vector<std::string> ShortNames(const std::vector<std::string_view>& long_names) {
  std::vector<std::string> names(long_names.size());
  std::vector<DosNameForm> forms;
  forms.reserve(long_names.size());
  std::unordered_set<std::string> taken;
  for (std::size_t i = 0; i < long_names.size(); ++i) {
    forms.push_back(DosNameFormOf(long_names[i]));
    const DosNameForm& form = forms.back();
    if (form.lossy) continue;
    std::string name = Joined(form.base, form.extension);
    if (taken.insert(name).second) names[i] = std::move(name);
  }
  // The next number to try for each cut base, extension and count of digits (LONGNA~ and .TXT
  // with one digit; LONGN~ and .TXT with two), so a folder of many similar long names does not
  // try every number again for each of them: all below it are taken.
  std::unordered_map<std::string, unsigned> next_number;
  for (std::size_t i = 0; i < long_names.size(); ++i) {
    if (!names[i].empty()) continue;
    const DosNameForm& form = forms[i];
    unsigned first = 1;  // the first number of that many digits
    for (std::size_t digits = 1; names[i].empty(); ++digits, first *= 10) {
      const std::size_t keep = kBaseLength > digits + 1 ? kBaseLength - digits - 1 : 0;
      const std::string cut = form.base.substr(0, keep);
      unsigned& number =
          next_number.try_emplace(Joined(cut, form.extension) + std::to_string(digits), first)
              .first->second;
      for (; number < first * 10; ++number) {
        std::string name = Joined(cut + "~" + std::to_string(number), form.extension);
        if (taken.insert(name).second) {
          names[i] = std::move(name);
          ++number;
          break;
        }
      }
    }
  }
  return names;
}

bool IsNameInAnyCase(std::string_view short_name, std::string_view long_name) {
  const DosNameForm form = DosNameFormOf(long_name);
  return form.exact && Joined(form.base, form.extension) == short_name;
}

}  // namespace catprint::scan
