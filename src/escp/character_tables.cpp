#include "escp/character_tables.h"

#include <algorithm>
#include <string>

#include "formats/ascii_case.h"
#include "formats/cp437.h"

namespace catprint::escp {
namespace {

// Bytes 128 to 255 of each code page, as Unicode.
// clang-format off
// Code page 850, Western Europe (DOS Latin 1).
constexpr std::array<char32_t, 128> kCp850Upper = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 0x80
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'ø', U'£', U'Ø', U'×', U'ƒ',  // 0x90
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'®', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // 0xA0
    U'░', U'▒', U'▓', U'│', U'┤', U'Á', U'Â', U'À', U'©', U'╣', U'║', U'╗', U'╝', U'¢', U'¥', U'┐',  // 0xB0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'ã', U'Ã', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'¤',  // 0xC0
    U'ð', U'Ð', U'Ê', U'Ë', U'È', U'ı', U'Í', U'Î', U'Ï', U'┘', U'┌', U'█', U'▄', U'¦', U'Ì', U'▀',  // 0xD0
    U'Ó', U'ß', U'Ô', U'Ò', U'õ', U'Õ', U'µ', U'þ', U'Þ', U'Ú', U'Û', U'Ù', U'ý', U'Ý', U'¯', U'´',  // 0xE0
    U'\u00AD', U'±', U'‗', U'¾', U'¶', U'§', U'÷', U'¸', U'°', U'¨', U'·', U'¹', U'³', U'²', U'■', U'\u00A0',  // 0xF0
};
// Code page 852, Central Europe (DOS Latin 2).
constexpr std::array<char32_t, 128> kCp852Upper = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'ů', U'ć', U'ç', U'ł', U'ë', U'Ő', U'ő', U'î', U'Ź', U'Ä', U'Ć',  // 0x80
    U'É', U'Ĺ', U'ĺ', U'ô', U'ö', U'Ľ', U'ľ', U'Ś', U'ś', U'Ö', U'Ü', U'Ť', U'ť', U'Ł', U'×', U'č',  // 0x90
    U'á', U'í', U'ó', U'ú', U'Ą', U'ą', U'Ž', U'ž', U'Ę', U'ę', U'¬', U'ź', U'Č', U'ş', U'«', U'»',  // 0xA0
    U'░', U'▒', U'▓', U'│', U'┤', U'Á', U'Â', U'Ě', U'Ş', U'╣', U'║', U'╗', U'╝', U'Ż', U'ż', U'┐',  // 0xB0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'Ă', U'ă', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'¤',  // 0xC0
    U'đ', U'Đ', U'Ď', U'Ë', U'ď', U'Ň', U'Í', U'Î', U'ě', U'┘', U'┌', U'█', U'▄', U'Ţ', U'Ů', U'▀',  // 0xD0
    U'Ó', U'ß', U'Ô', U'Ń', U'ń', U'ň', U'Š', U'š', U'Ŕ', U'Ú', U'ŕ', U'Ű', U'ý', U'Ý', U'ţ', U'´',  // 0xE0
    U'\u00AD', U'˝', U'˛', U'ˇ', U'˘', U'§', U'÷', U'¸', U'°', U'¨', U'˙', U'ű', U'Ř', U'ř', U'■', U'\u00A0',  // 0xF0
};
// Code page 866, Cyrillic (DOS Russian).
constexpr std::array<char32_t, 128> kCp866Upper = {
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',  // 0x80
    U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',  // 0x90
    U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',  // 0xA0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // 0xB0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // 0xC0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // 0xD0
    U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',  // 0xE0
    U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0',  // 0xF0
};
// Kamenický (sometimes numbered 895), Czech and Slovak: code page 437 with its letters from 0x80 to 0xAD
// replaced.
constexpr std::array<char32_t, 128> kKamenickyUpper = {
    U'Č', U'ü', U'é', U'ď', U'ä', U'Ď', U'Ť', U'č', U'ě', U'Ě', U'Ĺ', U'Í', U'ľ', U'ĺ', U'Ä', U'Á',  // 0x80
    U'É', U'ž', U'Ž', U'ô', U'ö', U'Ó', U'ů', U'Ú', U'ý', U'Ö', U'Ü', U'Š', U'Ľ', U'Ý', U'Ř', U'ť',  // 0x90
    U'á', U'í', U'ó', U'ú', U'ň', U'Ň', U'Ů', U'Ô', U'š', U'ř', U'ŕ', U'Ŕ', U'¼', U'§', U'«', U'»',  // 0xA0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // 0xB0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // 0xC0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // 0xD0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // 0xE0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // 0xF0
};

// Epson's national character sets, the glyphs at kNationalPositions.
struct NationalSet {
  int n;  // of ESC R n
  std::array<char32_t, 12> glyphs;
};
constexpr NationalSet kNationalSets[] = {
    { 0, {U'#', U'$', U'@', U'[', U'\\', U']', U'^', U'`', U'{', U'|', U'}', U'~'}},  // USA
    { 1, {U'#', U'$', U'à', U'°', U'ç', U'§', U'^', U'`', U'é', U'ù', U'è', U'¨'}},  // France
    { 2, {U'#', U'$', U'§', U'Ä', U'Ö', U'Ü', U'^', U'`', U'ä', U'ö', U'ü', U'ß'}},  // Germany
    { 3, {U'£', U'$', U'@', U'[', U'\\', U']', U'^', U'`', U'{', U'|', U'}', U'~'}},  // United Kingdom
    { 4, {U'#', U'$', U'@', U'Æ', U'Ø', U'Å', U'^', U'`', U'æ', U'ø', U'å', U'~'}},  // Denmark I
    { 5, {U'#', U'¤', U'É', U'Ä', U'Ö', U'Å', U'Ü', U'é', U'ä', U'ö', U'å', U'ü'}},  // Sweden
    { 6, {U'#', U'$', U'@', U'°', U'\\', U'é', U'^', U'ù', U'à', U'ò', U'è', U'ì'}},  // Italy
    { 7, {U'₧', U'$', U'@', U'¡', U'Ñ', U'¿', U'^', U'`', U'¨', U'ñ', U'}', U'~'}},  // Spain I
    { 8, {U'#', U'$', U'@', U'[', U'¥', U']', U'^', U'`', U'{', U'|', U'}', U'~'}},  // Japan
    { 9, {U'#', U'¤', U'É', U'Æ', U'Ø', U'Å', U'Ü', U'é', U'æ', U'ø', U'å', U'ü'}},  // Norway
    {10, {U'#', U'$', U'É', U'Æ', U'Ø', U'Å', U'Ü', U'é', U'æ', U'ø', U'å', U'ü'}},  // Denmark II
    {11, {U'#', U'$', U'á', U'¡', U'Ñ', U'¿', U'é', U'`', U'í', U'ñ', U'ó', U'ú'}},  // Spain II
    {12, {U'#', U'$', U'á', U'¡', U'Ñ', U'¿', U'é', U'ü', U'í', U'ñ', U'ó', U'ú'}},  // Latin America
    {13, {U'#', U'$', U'@', U'[', U'₩', U']', U'^', U'`', U'{', U'|', U'}', U'~'}},  // Korea
    {64, {U'#', U'$', U'§', U'°', U'’', U'”', U'¶', U'`', U'©', U'®', U'†', U'™'}},  // Legal
};
// clang-format on

}  // namespace

std::optional<CodePage> ParseCodePage(std::string_view text) {
  constexpr std::pair<std::string_view, CodePage> kNames[] = {
      {"437", CodePage::k437},
      {"850", CodePage::k850},
      {"852", CodePage::k852},
      {"866", CodePage::k866},
      {"kamenicky", CodePage::kKamenicky},
      {"895", CodePage::kKamenicky},
  };
  for (const auto& [name, page] : kNames) {
    if (formats::SameInAnyCase(text, name)) return page;
  }
  return std::nullopt;
}

char32_t CodePageGlyph(CodePage page, std::uint8_t byte) {
  const std::size_t upper = static_cast<std::size_t>(byte & 0x7F);
  switch (page) {
    case CodePage::k850:
      return kCp850Upper[upper];
    case CodePage::k852:
      return kCp852Upper[upper];
    case CodePage::k866:
      return kCp866Upper[upper];
    case CodePage::kKamenicky:
      return kKamenickyUpper[upper];
    case CodePage::k437:
      break;
  }
  return formats::Cp437Glyph(static_cast<std::uint8_t>(0x80 | byte));
}

std::optional<int> NationalSetIndex(int n) {
  for (std::size_t i = 0; i < std::size(kNationalSets); ++i) {
    if (kNationalSets[i].n == n) return static_cast<int>(i);
  }
  return std::nullopt;
}

char32_t NationalGlyph(int set_index, std::uint8_t code) {
  const auto* at = std::find(kNationalPositions.begin(), kNationalPositions.end(), code);
  if (at == kNationalPositions.end()) return code;
  return kNationalSets[set_index].glyphs[static_cast<std::size_t>(at - kNationalPositions.begin())];
}

}  // namespace catprint::escp
