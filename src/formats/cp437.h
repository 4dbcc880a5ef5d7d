// Code page 437, the PC character set: every byte of a screen cell is one of its 256 glyphs. The
// terminal shows a cell by its Unicode glyph, so no byte ever reaches it as a control character;
// typed characters come back the other way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/utf8.h"

namespace catprint::formats {

// The glyph of each code as a Unicode code point. Codes 1 to 31 and 127 are the PC's pictures
// (smileys, card suits, arrows, the house); code 0 is a blank, like the zero fill of the screen.
// clang-format off
inline constexpr std::array<char32_t, 256> kCp437Glyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',  // 0x00
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',  // 0x10
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',  // 0x20
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  // 0x30
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  // 0x40
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  // 0x50
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  // 0x60
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',  // 0x70
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 0x80
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  // 0x90
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // 0xA0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // 0xB0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // 0xC0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // 0xD0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // 0xE0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // 0xF0
};
// clang-format on

constexpr char32_t Cp437Glyph(std::uint8_t code) {
  return kCp437Glyphs[code];
}

// The code whose glyph is cp, for typed input: é gives 130. A few look-alikes typed on modern
// keyboards (Greek beta and mu, the ohm and n-ary sum signs) give the PC character they stand
// for. A blank gives 32. Characters without a code give none.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

// A plain ASCII stand-in for terminals that cannot show Unicode: box lines as - | +, shades and
// blocks as #, the marks « » as < >, anything else outside 32..126 as ?.
char Cp437Ascii(std::uint8_t code);

// The glyph of a code, appended to out as UTF-8 (one to three bytes): for text a reader of a
// printout sees.
void AppendCp437Utf8(std::string& out, std::uint8_t code);

// Text typed in UTF-8 as the PC bytes that hold it; text that is no UTF-8 is taken as PC bytes
// already. None when it holds a character the PC set has no code for.
std::optional<std::string> Utf8ToCp437(std::string_view text);

}  // namespace catprint::formats

// Screen texts are written in the source as they look, "┌──┐"_cp437, and stored as the PC bytes
// the screen holds (DA C4 C4 BF). The conversion runs in the compiler: a character without a code
// stops the build instead of showing up wrong on the screen. ASCII, control bytes included, passes
// through unchanged. U'─'_cp437 gives the one byte of a single character, for repeats. The
// operators live in namespace catprint, so every subsystem finds them without a using.
namespace catprint {
inline namespace cp437_literals {
namespace cp437_detail {

// Not constexpr: a compile-time call stops the build, and the compiler names the function.
inline void CharacterHasNoCp437Code() {}
inline void TextIsNotUtf8() {}

consteval char CodeOf(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  for (int code = 1; code < 256; ++code) {
    if (formats::kCp437Glyphs[code] == cp) return static_cast<char>(code);
  }
  CharacterHasNoCp437Code();
  return '?';
}

// The UTF-8 string literal, as a template argument; N counts its closing zero.
template <std::size_t N>
struct Utf8Literal {
  char text[N];
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// Never more bytes than the UTF-8 text has.
template <std::size_t N>
struct Cp437Bytes {
  char bytes[N]{};
  std::size_t size = 0;
};

template <std::size_t N>
consteval Cp437Bytes<N> Encode(const Utf8Literal<N>& literal) {
  Cp437Bytes<N> out;
  const std::string_view text(literal.text, N - 1);
  for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
    const long cp = formats::DecodeUtf8(text, i, length);
    if (cp < 0) TextIsNotUtf8();
    out.bytes[out.size++] = CodeOf(static_cast<char32_t>(cp));
  }
  return out;
}

template <Utf8Literal L>
inline constexpr Cp437Bytes kEncoded = Encode(L);

}  // namespace cp437_detail

template <cp437_detail::Utf8Literal L>
consteval std::string_view operator""_cp437() {
  return {cp437_detail::kEncoded<L>.bytes, cp437_detail::kEncoded<L>.size};
}

consteval char operator""_cp437(char32_t cp) {
  return cp437_detail::CodeOf(cp);
}

}  // namespace cp437_literals
}  // namespace catprint
