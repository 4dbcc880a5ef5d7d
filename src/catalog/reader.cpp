// The catalogue file reader: one depth-first listing of the tree, an entry line per entry, a
// comment line where the entry's flag says so, then its children, then its next sibling.
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "catalog/catalog.h"
#include "platform/io_result.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace catprint {
namespace {

// Below this many bytes free the reader stops before the next entry. Above it, the entry and
// the longest comment it can keep (a folder's path) are always paid for.
constexpr std::uint32_t kReserveBytes = 322;
constexpr std::uint32_t kLongestCommentBytes = platform::CommentBytes(kFolderPathCapacity);
static_assert(platform::kEntryBytes + kLongestCommentBytes < kReserveBytes);
// Entries read between two chances for the display to catch up; the memory figure is drawn for
// each of them.
constexpr unsigned kIdleEvery = 1024;

struct LineFlags {
  bool comment = false;
  bool next = false;
  bool child = false;
  bool whole = true;  // the line was there up to its line end
};

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// The four numbers of an entry line.
struct EntryNumbers {
  std::int32_t lead;
  std::int32_t attr;
  double size;
  std::int32_t date;
};

// The value of the digits at p, leaving p after them. Unsigned, so a long run of digits wraps
// harmlessly: past 15 digits the value is not used.
std::uint64_t ReadDigitRun(const char*& p) {
  std::uint64_t magnitude = 0;
  for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p) {
    magnitude = magnitude * 10 + digit;
  }
  return magnitude;
}

// A number of an optional '-' and 1 to 15 digits, as both ways of reading a line find it: its sign
// and the value of its digits.
struct SignedDigits {
  bool negative = false;
  std::uint64_t magnitude = 0;

  bool ToInteger(std::int32_t& value) const {
    const auto whole = static_cast<std::int64_t>(magnitude);
    const std::int64_t signed_value = negative ? -whole : whole;
    if (signed_value < INT32_MIN || signed_value > INT32_MAX) return false;
    value = static_cast<std::int32_t>(signed_value);
    return true;
  }
  // Negated as a double, so "-0" keeps its sign as the general parser keeps it.
  double ToReal() const {
    const auto whole = static_cast<double>(magnitude);
    return negative ? -whole : whole;
  }
};

// A number token as the general way reads it: whole, with its value, when it is an optional '-'
// and 1 to 15 digits; any other goes to the general parsers.
struct NumberToken {
  std::string_view text;
  bool whole;
  SignedDigits number;
};

// Skips the blanks at p and reads the token after them, leaving p after it; false when a CR
// comes first (p is then at it). The buffer ends in a CR, so no scan runs past it.
bool NextToken(const char*& p, NumberToken& token) {
  while (IsBlank(*p)) {
    if (*p == '\r') return false;
    ++p;
  }
  const char* const start = p;
  token.number.negative = *p == '-';
  p += token.number.negative;
  const char* const digits = p;
  token.number.magnitude = ReadDigitRun(p);
  token.whole = p > digits && p - digits <= 15 && IsBlank(*p);
  while (!IsBlank(*p)) ++p;
  token.text = std::string_view(start, static_cast<std::size_t>(p - start));
  return true;
}

bool ParseInteger(const NumberToken& token, std::int32_t& value) {
  if (token.whole && token.number.ToInteger(value)) return true;
  return platform::TextReader::ParseInteger(token.text, false, value);
}

bool ParseReal(const NumberToken& token, double& value) {
  if (token.whole) {
    value = token.number.ToReal();
    return true;
  }
  return platform::TextReader::ParseReal(token.text, value);
}

// The spaces before a number and its sign.
void ReadPlainSign(const char*& p, SignedDigits& number) {
  while (*p == ' ') ++p;
  number.negative = *p == '-';
  p += number.negative;
}

// The digits at p and the space after them.
bool ReadPlainDigits(const char*& p, SignedDigits& number) {
  const char* const digits = p;
  number.magnitude = ReadDigitRun(p);
  return p > digits && p - digits <= 15 && *p == ' ';
}

// A number as the cataloguing program writes it: after one or more spaces (none before the
// first), an optional '-' and 1 to 15 digits, then a space. Nearly every line has its numbers so,
// and they are read with the least work per byte; false for anything else, which the general
// way reads instead.
bool ReadPlainNumber(const char*& p, SignedDigits& number) {
  ReadPlainSign(p, number);
  return ReadPlainDigits(p, number);
}

// The same with up to seven digits found and converted eight bytes at a time, without a branch
// on their number: for the size, whose length varies from line to line.
bool ReadPlainSize(const char*& p, SignedDigits& number) {
  ReadPlainSign(p, number);
  std::uint64_t bytes;
  // p is at most at the CR after the buffered bytes, and readable bytes follow that.
  static_assert(platform::TextReader::kScanSlack >= sizeof bytes - 1);
  std::memcpy(&bytes, p, sizeof bytes);
  // Only the lowest bytes up to the first that is not a digit count: a borrow or carry between
  // bytes can only reach the bytes above it.
  const std::uint64_t values = bytes - 0x3030303030303030;
  const std::uint64_t not_digit = ((values + 0x7676767676767676) | values) & 0x8080808080808080;
  if (not_digit == 0) return ReadPlainDigits(p, number);  // eight digits or more: the long way
  const int count = std::countr_zero(not_digit) / 8;
  if (count == 0) return false;
  // The digits moved to the top, below them zeros: then pairs, fours and eight combined.
  std::uint64_t v = values << (64 - 8 * count);
  v = v * 10 + (v >> 8);
  v = ((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
       ((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
      32;
  number.magnitude = v;
  p += count;
  return *p == ' ';
}

bool ReadPlainNumbers(const char*& p, EntryNumbers& numbers) {
  SignedDigits lead, attr, size, date;
  if (!ReadPlainNumber(p, lead) || !ReadPlainNumber(p, attr) || !ReadPlainSize(p, size) ||
      !ReadPlainNumber(p, date)) {
    return false;
  }
  numbers.size = size.ToReal();
  return lead.ToInteger(numbers.lead) && attr.ToInteger(numbers.attr) &&
         date.ToInteger(numbers.date);
}

enum class LineParse {
  kDone,
  kOther,     // not of the common shape: the field-by-field way reads it
  kNeedMore,  // the line runs past the buffered bytes
};

// The numbers the general way, from p at the start of the line: kDone with p after the last;
// short_text when the line runs past the buffered bytes.
LineParse ReadAnyNumbers(const char*& p, const char* end, LineParse short_text,
                         EntryNumbers& numbers) {
  NumberToken tokens[4];
  for (NumberToken& token : tokens) {
    const bool read = NextToken(p, token);
    if (p == end) return short_text;
    if (!read || token.text.size() > platform::TextReader::kMaxToken) return LineParse::kOther;
  }
  if (!ParseInteger(tokens[0], numbers.lead) || !ParseInteger(tokens[1], numbers.attr) ||
      !ParseReal(tokens[2], numbers.size) || !ParseInteger(tokens[3], numbers.date)) {
    return LineParse::kOther;
  }
  return LineParse::kDone;
}

// The entry line of the common shape, at the start of text (the reader's buffered bytes): four
// numbers, then at least the separator, ten characters and three flags before the line's CR. The
// line must be buffered up to its CR and the byte after it (or the file end), to tell whether an LF
// belongs to the line end; whole_file says that nothing follows text. Anything else goes the
// field-by-field way, which gives the same result and reports what is wrong. used is the length of
// the line and its end.
LineParse ParseEntryLine(std::string_view text, bool whole_file, CatalogEntry& entry,
                         LineFlags& flags, std::size_t& used) {
  const LineParse short_text = whole_file ? LineParse::kOther : LineParse::kNeedMore;
  const char* const end = text.data() + text.size();
  if (text.empty()) return short_text;
  const char* p = text.data();
  EntryNumbers numbers;
  if (!ReadPlainNumbers(p, numbers)) {
    p = text.data();
    const LineParse parse = ReadAnyNumbers(p, end, short_text, numbers);
    if (parse != LineParse::kDone) return parse;
  }
  // The separator, ten characters and three flags, then the name up to the CR.
  constexpr std::size_t kFixed = 1 + kExtraTextCapacity + 3;
  const char* const cr = platform::TextReader::NextCr(p);
  if (cr != end && cr - p < static_cast<long>(kFixed)) return LineParse::kOther;
  if (cr == end || (cr + 1 == end && !whole_file)) return short_text;
  ++p;  // the separator
  const char* const extra = p;
  p += kExtraTextCapacity;
  const char* const flag_chars = p;
  p += 3;
  const char* const name = p;
  entry.LeadNumber = numbers.lead;
  entry.Attr = static_cast<std::uint8_t>(numbers.attr);
  entry.Size = numbers.size;
  entry.Date = static_cast<std::uint16_t>(numbers.date);
  entry.ExtraText.Assign(std::string_view(extra, kExtraTextCapacity));
  flags.comment = flag_chars[0] == 'T';
  flags.next = flag_chars[1] == 'T';
  flags.child = flag_chars[2] == 'T';
  const std::size_t name_length = static_cast<std::size_t>(cr - name);
  entry.Name.Assign(
      std::string_view(name, name_length < kNameCapacity ? name_length : kNameCapacity));
  used = static_cast<std::size_t>(cr + 1 - text.data());
  if (cr + 1 < end && cr[1] == '\n') ++used;
  return LineParse::kDone;
}

LineFlags ReadEntryLine(platform::TextReader& file, CatalogEntry& entry) {
  LineFlags flags;
  for (;;) {
    std::size_t used = 0;
    const LineParse parse = ParseEntryLine(file.Buffered(), file.AllBuffered(), entry, flags, used);
    if (parse == LineParse::kDone) {
      file.Consume(used);
      return flags;
    }
    if (parse == LineParse::kOther || !file.BufferMore()) break;
  }
  entry.LeadNumber = file.ReadInteger();
  entry.Attr = static_cast<std::uint8_t>(file.ReadInteger());
  entry.Size = file.ReadReal();
  entry.Date = static_cast<std::uint16_t>(file.ReadInteger());
  file.ReadChar();  // the separator
  char text[kNameCapacity];
  entry.ExtraText.Assign(std::string_view(text, file.ReadText(text, kExtraTextCapacity)));
  flags.comment = file.ReadChar() == 'T';
  flags.next = file.ReadChar() == 'T';
  flags.child = file.ReadChar() == 'T';
  entry.Name.Assign(std::string_view(text, file.ReadText(text, kNameCapacity)));
  flags.whole = file.SkipLine();
  return flags;
}

// The comment line, when it is buffered up to its CR and the byte after it (or the file end):
// the line, and in used its length with its line end.
bool BufferedCommentLine(platform::TextReader& file, std::string_view& line, std::size_t& used) {
  for (;;) {
    const std::string_view text = file.Buffered();
    const char* const end = text.data() + text.size();
    const char* const cr = text.empty() ? end : platform::TextReader::NextCr(text.data());
    if (cr != end && (cr + 1 < end || file.AllBuffered())) {
      line = text.substr(0, static_cast<std::size_t>(cr - text.data()));
      used = line.size() + 1;
      if (used < text.size() && text[used] == '\n') ++used;
      return true;
    }
    if (!file.BufferMore()) return false;
  }
}

// The comment line, of which the entry keeps its first capacity characters; false when the file
// ends before its line end.
bool ReadCommentLine(platform::TextReader& file, CatalogEntry& entry, std::size_t capacity,
                     CatalogReports& reports) {
  std::string_view line;
  std::size_t used = 0;
  if (BufferedCommentLine(file, line, used)) {
    SetComment(&entry, line, capacity);
    file.Consume(used);
    return true;
  }
  char text[kFolderPathCapacity];
  const std::size_t length = file.ReadText(text, capacity);
  const bool whole = file.SkipLine();
  // A message about the line shows the memory figure as it stood before the comment.
  if (platform::PeekIoResult() != 0) reports.MemoryFigure();
  SetComment(&entry, std::string_view(text, length), capacity);
  return whole;
}

// Whether the entry line just read ended the file before its line end: a cut. A number cut
// there reads as invalid, which is the cut's doing, so that result is taken back; an invalid
// number on a line that ends, or any other failure, stays pending.
bool LineCutByTheEnd(platform::TextReader& file, const LineFlags& flags) {
  if (flags.whole) return false;
  const int pending = platform::PeekIoResult();
  if (pending == 0) return true;
  if (pending != platform::io::kInvalidNumber) return false;
  platform::TakeIoResult();
  if (!file.SkipLine()) return true;
  platform::SetIoResult(pending);
  return false;
}

// Takes the pending result of a read that failed and reports it; the load stops.
void ReadFailed(CatalogReports& reports, bool& read_error) {
  reports.ReadFailed(platform::TakeIoResult());
  read_error = true;
}

}  // namespace

// Each level of the file is read in turn; instead of a call per level, the reader keeps the
// NextFlag of every open level on a stack and finds its way back up through the Parent links,
// so a file nested however deep cannot exhaust the call stack.
ReadOutcome ReadCatalog(CatalogEntry* parent, platform::TextReader& file, CatalogReports& reports) {
  // Locals, not fields of the outcome: kept in the returned value, which the calls of the loop
  // might reach, the two stops made the load a quarter slower.
  bool read_error = false;
  bool out_of_memory = false;
  bool cut_short = false;
  std::vector<bool> open_levels_next;
  CatalogEntry* level_parent = parent;
  std::size_t comment_capacity = CommentCapacityUnder(*parent);
  CatalogEntry* previous = nullptr;
  bool next = true;
  unsigned until_idle = kIdleEvery;
  for (;;) {
    while (next) {
      if (platform::FreeMemory() <= kReserveBytes || read_error || out_of_memory || cut_short) {
        break;
      }
      if (file.AtEof()) {
        // A line is due: the file is cut short, unless it holds no line at all (an empty
        // catalogue).
        if (platform::PeekIoResult() != 0) {
          ReadFailed(reports, read_error);
        } else {
          cut_short = level_parent != parent || previous != nullptr;
        }
        break;
      }
      CatalogEntry* entry = AppendEntry(level_parent, previous);
      const LineFlags flags = ReadEntryLine(file, *entry);
      if (LineCutByTheEnd(file, flags)) {
        // Without the end of its line the entry is not known whole: it goes, and the load
        // stops with what was read whole.
        FreeEntry(entry);
        cut_short = true;
        break;
      }
      // The figure is the one after the newest entry, given only where it can be seen before the
      // next: when the display catches up, with a message, and where the load may stop.
      const bool idle = --until_idle == 0;
      const bool failed = platform::PeekIoResult() != 0;
      if (idle || failed || platform::FreeMemory() <= kReserveBytes + kLongestCommentBytes) {
        reports.MemoryFigure();
      }
      if (failed) ReadFailed(reports, read_error);
      if (flags.comment && !read_error) {
        const bool whole = ReadCommentLine(file, *entry, comment_capacity, reports);
        if (platform::PeekIoResult() != 0) ReadFailed(reports, read_error);
        if (!whole && !read_error) {
          // Nor without its comment's.
          FreeEntry(entry);
          cut_short = true;
          break;
        }
      }
      if (idle) {
        until_idle = kIdleEvery;
        platform::TheConsole().Idle();
      }
      previous = entry;
      next = flags.next;
      if (flags.child && !read_error && !out_of_memory) {
        open_levels_next.push_back(next);
        level_parent = entry;
        comment_capacity = CommentCapacityUnder(*entry);
        previous = nullptr;
        next = true;
      }
    }
    // The level has ended; every level open when memory ran short says so.
    if (platform::FreeMemory() <= kReserveBytes) {
      out_of_memory = true;
      reports.NotEnoughMemory();
    }
    if (level_parent == parent) return {read_error, out_of_memory, cut_short};
    previous = level_parent;
    level_parent = level_parent->Parent();
    comment_capacity = CommentCapacityUnder(*level_parent);
    next = open_levels_next.back();
    open_levels_next.pop_back();
  }
}

}  // namespace catprint
