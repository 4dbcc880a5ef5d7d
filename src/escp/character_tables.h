// The characters the printer prints. A code page gives the glyphs of bytes 128 to 255 (the
// printer's graphics table, chosen when the printer is set up); the national character sets of
// ESC R give 12 characters of ASCII another glyph. Bytes 0 to 127 are code page 437 in every
// code page: ASCII, and the PC's pictures for the control codes that can be printed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace catprint::escp {

enum class CodePage : std::uint8_t { k437, k850, k852, k866, kKamenicky };

// "437", "850", "852", "866", "kamenicky" or "895" (Kamenický's other name), in any case.
std::optional<CodePage> ParseCodePage(std::string_view text);

// The glyph of a byte from 128 to 255 in the code page.
char32_t CodePageGlyph(CodePage page, std::uint8_t byte);

// The positions in ASCII that a national character set replaces: # $ @ [ \ ] ^ ` { | } ~
inline constexpr std::array<std::uint8_t, 12> kNationalPositions = {
    0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};

// The sets of ESC R n, as Epson's table gives them: n from 0 to 13, and 64 (legal). Their index
// here, or none for an n the printer ignores.
std::optional<int> NationalSetIndex(int n);
// The glyph of an ASCII code (32 to 126) in the set of that index.
char32_t NationalGlyph(int set_index, std::uint8_t code);

}  // namespace catprint::escp
