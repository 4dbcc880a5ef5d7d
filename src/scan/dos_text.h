// Linux names and texts as DOS shows them: UTF-8 decoded into code page 437, the PC character
// set every name, label and comment of a catalogue is written in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace catprint::scan {

// What a character becomes when it has no code page 437 code or its bytes are no UTF-8.
inline constexpr int kNoCode = -1;

// The code page 437 code of the UTF-8 character at text[pos], or kNoCode, and how many bytes it
// takes (1 for a byte that starts no valid sequence, so each such byte counts as a character).
int NextCp437(std::string_view text, std::size_t pos, std::size_t& length);

// Letters in upper case: ASCII, and the accented letters whose capital the PC set also has.
std::uint8_t UpperCp437(std::uint8_t code);

// A text for a comment: UTF-8 (when the whole text is) or already PC bytes, control characters
// as blanks, at most max characters.
std::string CommentText(std::string_view text, bool utf8, std::size_t max);

// PC bytes as the UTF-8 text of their glyphs, for names read from DOS disks.
std::string Cp437ToUtf8(std::string_view pc_text);

}  // namespace catprint::scan
