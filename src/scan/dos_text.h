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

// Whether name is upper, an upper-case name, with its ASCII letters in any case, as DOS compares
// names: "Descript.ion" is "DESCRIPT.ION".
bool MatchesInAnyCase(std::string_view name, std::string_view upper);

bool IsUtf8(std::string_view text);

// Whether bytes given block by block are UTF-8 as a whole, as IsUtf8 says of them in one piece:
// a sequence may be split between blocks.
class Utf8Check {
 public:
  void Feed(std::string_view bytes);
  // All the bytes so far are UTF-8, and no sequence is left open.
  bool Valid() const { return !broken_ && more_ == 0; }

 private:
  bool broken_ = false;
  int more_ = 0;    // continuation bytes still to come
  int length_ = 0;  // continuation bytes of the sequence
  long cp_ = 0;
};

// The characters a comment in a catalogue holds.
inline constexpr std::size_t kCommentLength = 80;

// A text for a comment: UTF-8 (when the whole text is) or already PC bytes, control characters
// as blanks, at most max characters.
std::string CommentText(std::string_view text, bool utf8, std::size_t max);

// A character appended to out as UTF-8; a lone surrogate as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// PC bytes as the UTF-8 text of their glyphs, for names read from DOS disks.
std::string Cp437ToUtf8(std::string_view pc_text);

}  // namespace catprint::scan
