// The catalogue file reader: one depth-first listing of the tree, an entry line per entry, a
// comment line where the entry's flag says so, then its children, then its next sibling.
#include <cstdint>
#include <cstring>
#include <vector>

#include "catalog/catalog.h"
#include "formats/catalog_line.h"
#include "platform/io_result.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace catprint {
namespace {

// Below this many bytes free the reader stops before the next entry. Above it, the entry and
// the longest comment it can keep (a folder's path) are always paid for.
constexpr std::uint32_t kReserveBytes = 322;
constexpr std::uint32_t kLongestCommentBytes = platform::CommentBytes(formats::kFolderPathLength);
static_assert(platform::kEntryBytes + kLongestCommentBytes < kReserveBytes);
// Entries read between two chances for the display to catch up; the memory figure is drawn for
// each of them.
constexpr unsigned kIdleEvery = 1024;

struct LineFlags {
  bool comment = false;
  bool next = false;
  bool child = false;
};

enum class LineParse {
  kDone,
  kOther,     // not of the common shape: the field-by-field way reads it
  kNeedMore,  // the line runs past the buffered bytes
};

// The entry line at the start of text (the reader's buffered bytes), as formats::ParseEntryLine
// reads it. The line must be buffered up to its CR and the byte after it (or the file end), to
// tell whether an LF belongs to the line end; whole_file says that nothing follows text. Any line
// it does not take goes the field-by-field way, which gives the same result and reports what is
// wrong. used is the length of the line and its end.
LineParse ParseEntryLine(std::string_view text, bool whole_file, CatalogEntry& entry,
                         LineFlags& flags, std::size_t& used) {
  formats::EntryLine line;
  const formats::LineParse parse = formats::ParseEntryLine(text, line);
  if (parse.fault != formats::LineFault::kNone) return LineParse::kOther;
  if (parse.end == text.size() || (parse.end + 1 == text.size() && !whole_file)) {
    return whole_file ? LineParse::kOther : LineParse::kNeedMore;
  }
  entry.LeadNumber = line.lead;
  entry.Attr = static_cast<std::uint8_t>(line.attr);
  entry.Size = line.size;
  entry.Date = static_cast<std::uint16_t>(line.date);
  // Of a known length, so the copy is a move of ten bytes.
  entry.ExtraText.Assign(std::string_view(line.extra_text.data(), formats::kExtraTextLength));
  flags.comment = line.comment;
  flags.next = line.next;
  flags.child = line.child;
  entry.Name.Assign(line.name);
  used = parse.end + 1;
  if (used < text.size() && text[used] == '\n') ++used;
  return LineParse::kDone;
}

// The general way, field by field in the line's order: the numbers, the separator, the extra
// text, the three flags and the name. False when the file ends before the line does.
bool ReadEntryLine(platform::TextReader& file, CatalogEntry& entry, LineFlags& flags) {
  for (;;) {
    std::size_t used = 0;
    const LineParse parse = ParseEntryLine(file.Buffered(), file.AllBuffered(), entry, flags, used);
    if (parse == LineParse::kDone) {
      file.Consume(used);
      return true;
    }
    if (parse == LineParse::kOther || !file.BufferMore()) break;
  }
  entry.LeadNumber = file.ReadInteger();
  entry.Attr = static_cast<std::uint8_t>(file.ReadInteger());
  entry.Size = file.ReadReal();
  entry.Date = static_cast<std::uint16_t>(file.ReadInteger());
  file.ReadChar();  // the separator
  char text[formats::kNameLength];
  entry.ExtraText.Assign(std::string_view(text, file.ReadText(text, formats::kExtraTextLength)));
  flags.comment = file.ReadChar() == formats::kFlagSet;
  flags.next = file.ReadChar() == formats::kFlagSet;
  flags.child = file.ReadChar() == formats::kFlagSet;
  entry.Name.Assign(std::string_view(text, file.ReadText(text, formats::kNameLength)));
  return file.SkipLine();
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
  char text[formats::kFolderPathLength];
  const std::size_t length = file.ReadText(text, capacity);
  const bool whole = file.SkipLine();
  // A message about the line shows the memory figure as it stood before the comment.
  if (platform::PeekIoResult() != 0) reports.MemoryFigure();
  SetComment(&entry, std::string_view(text, length), capacity);
  return whole;
}

// The entry line just read came to no line end: whether the file ended there, a cut. A number
// cut there reads as invalid, which is the cut's doing, so that result is taken back; an invalid
// number on a line that ends after all, or any other failure, stays pending.
bool LineCutByTheEnd(platform::TextReader& file) {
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
  // A file of no bytes is the empty catalogue (where memory is short, the load stops for that
  // first). Anywhere else the end of the file where a line is due leaves the line without its
  // end: a cut.
  if (platform::FreeMemory() > kReserveBytes && file.AtEof()) {
    if (platform::PeekIoResult() != 0) ReadFailed(reports, read_error);
    return {read_error, out_of_memory};
  }
  std::vector<bool> open_levels_next;
  CatalogEntry* level_parent = parent;
  std::size_t comment_capacity = CommentCapacityUnder(*parent);
  CatalogEntry* previous = nullptr;
  bool next = true;
  unsigned until_idle = kIdleEvery;
  for (;;) {
    while (next) {
      if (platform::FreeMemory() <= kReserveBytes || read_error || out_of_memory) {
        break;
      }
      CatalogEntry* entry = AppendEntry(level_parent, previous);
      LineFlags flags;
      if (!ReadEntryLine(file, *entry, flags) && LineCutByTheEnd(file)) {
        // Without the end of its line the entry is not known whole: it goes, and the load
        // stops at every level with what was read whole.
        FreeEntry(entry);
        return {.CutShort = true};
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
          return {.CutShort = true};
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
    if (level_parent == parent) return {read_error, out_of_memory};
    previous = level_parent;
    level_parent = level_parent->Parent();
    comment_capacity = CommentCapacityUnder(*level_parent);
    next = open_levels_next.back();
    open_levels_next.pop_back();
  }
}

}  // namespace catprint
