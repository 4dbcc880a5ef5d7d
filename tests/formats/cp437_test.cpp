/*
 * Checks the conversion between PC code page 437 and Unicode. The _cp437 literals are converted
 * while compiling, so a wrong code there fails the build; the tests cover the lookups made at run
 * time, from code to glyph, back again, to and from UTF-8, and to plain ASCII. Code 0 is the
 * exception throughout: it shows as a blank, which belongs to code 32, so the round trips start at
 * 1.
 */
#include "formats/cp437.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace catprint::formats {
namespace {

// The literals are converted by the compiler, so these checks hold before any test runs.
static_assert("┌─┐»«"_cp437 == "\xDA\xC4\xBF\xAF\xAE");
// Control characters typed in a literal keep their own codes and are not taken for glyphs, so
// escape sequences and line ends pass through unchanged.
static_assert("Plain ASCII, ESC \x1b and CR \r\n"_cp437 == "Plain ASCII, ESC \x1b and CR \r\n");
static_assert("╔═╗║╚╝ · ░▒▓█ é ß µ ☺ ⌂ \u00A0"_cp437 ==
              "\xC9\xCD\xBB\xBA\xC8\xBC \xFA \xB0\xB1\xB2\xDB \x82 \xE1 \xE6 \x01 \x7F \xFF");
// The length comes from the literal and not from a search for a zero byte, so "a\0b" keeps its 3
// characters.
static_assert(""_cp437.empty() && "a\0b"_cp437.size() == 3);
static_assert(U'─'_cp437 == '\xC4' && U'A'_cp437 == 'A' && U'\x1b'_cp437 == '\x1b');

consteval bool EveryGlyphEncodesToItsCode() {
  for (int code = 1; code < 256; ++code) {
    // Both sides are compared as char. Where char is signed, codes from 128 up are negative and
    // would not equal the int.
    if (cp437_detail::CodeOf(kCp437Glyphs[code]) != static_cast<char>(code)) return false;
  }
  return true;
}
static_assert(EveryGlyphEncodesToItsCode());

TEST(Cp437, PcGlyphsOfTheControlCodes) {
  // These codes are control characters in ASCII but have pictures on a PC: 10 is a line feed there
  // and ◙ here.
  const std::map<int, char32_t> cases = {
      {0, U' '},  {1, U'☺'},  {2, U'☻'},  {3, U'♥'},  {4, U'♦'},  {7, U'•'},
      {10, U'◙'}, {13, U'♪'}, {16, U'►'}, {17, U'◄'}, {20, U'¶'}, {24, U'↑'},
      {25, U'↓'}, {26, U'→'}, {27, U'←'}, {30, U'▲'}, {31, U'▼'}, {127, U'⌂'},
  };
  for (const auto& [code, glyph] : cases) {
    EXPECT_EQ(Cp437Glyph(static_cast<std::uint8_t>(code)), glyph) << "code " << code;
  }
}

TEST(Cp437, BoxDrawingAndMarks) {
  const std::map<int, char32_t> cases = {
      {0xB3, U'│'}, {0xBA, U'║'}, {0xC4, U'─'}, {0xCD, U'═'}, {0xDA, U'┌'}, {0xBF, U'┐'},
      {0xC0, U'└'}, {0xD9, U'┘'}, {0xC9, U'╔'}, {0xBB, U'╗'}, {0xC8, U'╚'}, {0xBC, U'╝'},
      {0xC3, U'├'}, {0xB4, U'┤'}, {0xC2, U'┬'}, {0xC1, U'┴'}, {0xC5, U'┼'}, {0xCC, U'╠'},
      {0xB9, U'╣'}, {0xCB, U'╦'}, {0xCA, U'╩'}, {0xCE, U'╬'}, {0xD5, U'╒'}, {0xB8, U'╕'},
      {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'}, {0xDB, U'█'}, {0xDC, U'▄'}, {0xDF, U'▀'},
      {0xAE, U'«'}, {0xAF, U'»'}, {0x82, U'é'}, {0xE1, U'ß'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [code, glyph] : cases) {
    EXPECT_EQ(Cp437Glyph(static_cast<std::uint8_t>(code)), glyph) << "code " << code;
  }
}

TEST(Cp437, NoGlyphIsAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = Cp437Glyph(static_cast<std::uint8_t>(code));
    EXPECT_GE(glyph, U' ') << "code " << code;
    // 0x7F to 0x9F are DEL and the second block of Unicode controls. The no-break space of code
    // 255 is 0xA0, just past them.
    EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << "code " << code;
  }
}

TEST(Cp437, ReverseLookupRoundTripsEveryUniqueGlyph) {
  // Counts how many codes share each glyph, since a shared one cannot lead back to a single code.
  std::map<char32_t, int> uses;
  for (int code = 0; code < 256; ++code) ++uses[Cp437Glyph(static_cast<std::uint8_t>(code))];
  int checked = 0;
  for (int code = 32; code < 256; ++code) {
    const char32_t glyph = Cp437Glyph(static_cast<std::uint8_t>(code));
    if (uses[glyph] != 1) continue;
    EXPECT_EQ(UnicodeToCp437(glyph), std::optional<std::uint8_t>(code)) << "code " << code;
    ++checked;
  }
  EXPECT_EQ(checked, 223);  // 33..255: only the blank is shared, by codes 0 and 32
  // Of the two codes that show a blank, the lookup picks 32 and not 0.
  EXPECT_EQ(UnicodeToCp437(U' '), std::optional<std::uint8_t>(32));
}

TEST(Cp437, TypedCharacters) {
  // Greek beta and mu are accepted for their lookalikes: U+03B2 gives 225, the same code as ß. A
  // control character has no code even where its number has a glyph: code 7 shows •, but U+0007
  // gives nothing.
  const std::map<char32_t, std::optional<std::uint8_t>> cases = {
      {U'é', 130},
      {U'A', 65},
      {U'ü', 129},
      {U'ß', 225},
      {U'\u03B2', 225},
      {U'\u03BC', 230},
      {U'☺', 1},
      {U'€', std::nullopt},
      {U'\u0007', std::nullopt},
      {U'\u0000', std::nullopt},
      {U'中', std::nullopt},
      {U'\U0001F600', std::nullopt},
  };
  for (const auto& [cp, code] : cases) {
    EXPECT_EQ(UnicodeToCp437(cp), code) << "U+" << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(Cp437, EveryCodeToUtf8AndBack) {
  for (int code = 1; code < 256; ++code) {
    std::string utf8;
    AppendCp437Utf8(utf8, static_cast<std::uint8_t>(code));
    // Low codes travel as their glyphs: 1 becomes the UTF-8 of ☺, which leads back to 1.
    EXPECT_EQ(Utf8ToCp437(utf8), std::string(1, static_cast<char>(code))) << "code " << code;
  }
  // Code 0 is written as a plain blank, so it would come back as 32.
  std::string blank;
  AppendCp437Utf8(blank, 0);
  EXPECT_EQ(blank, " ");
  // Two bytes of UTF-8 for é and three for ─ each shrink to one PC byte.
  EXPECT_EQ(Utf8ToCp437("caf\xC3\xA9 \xE2\x94\x80"), "caf\x82 \xC4");
  EXPECT_EQ(Utf8ToCp437("caf\x82"), "caf\x82") << "no UTF-8: PC bytes already";
  EXPECT_EQ(Utf8ToCp437("\xE2\x82\xAC"), std::nullopt) << "the euro sign has no code";
}

TEST(Cp437, LiteralsServeAsStringsAndStringViews) {
  constexpr std::string_view top = "┌──┐"_cp437;
  EXPECT_EQ(top, std::string("\xDA\xC4\xC4\xBF"));
  // A character literal gives a plain char, so it can be repeated or appended like any other.
  EXPECT_EQ(std::string("│ x"_cp437) + std::string(2, U'─'_cp437) + U'│'_cp437,
            "\xB3 x\xC4\xC4\xB3");
}

TEST(Cp437, AsciiStandInsArePrintable) {
  // Box lines become -, | and +, whether single or double; a letter without an ASCII form becomes
  // a question mark.
  EXPECT_EQ(Cp437Ascii('A'), 'A');
  EXPECT_EQ(Cp437Ascii(0), ' ');
  EXPECT_EQ(Cp437Ascii(0xC4), '-');
  EXPECT_EQ(Cp437Ascii(0xBA), '|');
  EXPECT_EQ(Cp437Ascii(0xC9), '+');
  EXPECT_EQ(Cp437Ascii(0xAF), '>');
  EXPECT_EQ(Cp437Ascii(0xDB), '#');
  EXPECT_EQ(Cp437Ascii(0x82), '?');
  for (int code = 0; code < 256; ++code) {
    const char c = Cp437Ascii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(c >= 32 && c < 127) << "code " << code;
  }
}

}  // namespace
}  // namespace catprint::formats
