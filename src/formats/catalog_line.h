// The lines of a catalogue file. An entry line holds four numbers (lead, attribute, size, date),
// each a token after blanks, then, up to the line's CR, a separator, ten characters of extra text
// (a file's time, or blanks), the three flags (T or F: a comment line follows, another entry of
// the level follows, the entry's children follow) and the name. A comment line is the comment.
// Lines end in CR LF; a reader takes an LF after a CR as part of the line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace catprint::formats {

// What an entry holds: the name, the extra text and a comment field's characters.
inline constexpr std::size_t kNameLength = 12;
inline constexpr std::size_t kExtraTextLength = 10;
inline constexpr std::size_t kCommentLength = 80;
// A folder entry's comment is the folder's path, kept whole up to the longest a comment's length
// byte can say; a folder is found by that path.
inline constexpr std::size_t kFolderPathLength = 255;

// The extra text of an entry without a time: a folder, a volume.
inline constexpr std::string_view kBlankExtraText = "          ";
static_assert(kBlankExtraText.size() == kExtraTextLength);

// The part of an entry line after its numbers that comes before the name.
inline constexpr std::size_t kLineFixedLength = 1 + kExtraTextLength + 3;
// A flag that is set; any other character is a flag that is not.
inline constexpr char kFlagSet = 'T';

struct EntryLine {
  std::int32_t lead = 0;
  std::int32_t attr = 0;
  double size = 0;  // -1: no value
  std::int32_t date = 0;
  std::string_view extra_text;  // kExtraTextLength characters
  bool comment = false;         // a comment line follows
  bool next = false;            // another entry of the level follows, after the children
  bool child = false;           // the entry's children follow
  std::string_view name;        // at most kNameLength characters
};

enum class LineFault {
  kNone,
  kNoNumber,    // the text ends where a number should follow
  kNotANumber,  // a number token is no number
  kTooShort,    // the line ends before its fixed part does
};

struct LineParse {
  LineFault fault = LineFault::kNone;
  std::size_t at = 0;         // where the fault is: the token, or the line's first number
  std::size_t end = 0;        // where the line ends: its CR, or the end of the text
  std::size_t next_flag = 0;  // where the line's next flag stands
};

// The entry line at the start of text, whose line ends at the first CR after its numbers (the
// numbers, tokens after characters of code 32 or less, may stand on lines of their own), or at
// the end of text. Of the name, the first kNameLength characters; the views point into text.
LineParse ParseEntryLine(std::string_view text, EntryLine& line);

// The entry line, as the cataloguing program writes it: each number followed by a blank (the
// date's is the separator), the size rounded to whole digits, the extra text, the flags and the
// name, then CR LF.
void AppendEntryLine(const EntryLine& line, std::string& out);
// A comment line: the text, then CR LF.
void AppendCommentLine(std::string_view text, std::string& out);

}  // namespace catprint::formats
