// The catalogue file reader: one depth-first listing of the tree, an entry line per entry, a
// comment line where the entry's flag says so, then its children, then its next sibling.
#include <cstdint>
#include <vector>

#include "catalog/catalog.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/text_file.h"
#include "shell/messages.h"
#include "shell/screen_ops.h"

namespace catprint {
namespace {

// Below this many bytes free the reader stops before the next entry.
constexpr std::uint32_t kReserveBytes = 322;
// Entries read between two chances for the display to catch up.
constexpr unsigned kIdleEvery = 1024;

struct LineFlags {
  bool comment = false;
  bool next = false;
  bool child = false;
};

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// The common number token, an optional '-' and 1 to 15 digits, read here where it can be
// inlined; any other token goes to the general parsers.
bool ShortWholeNumber(std::string_view token, std::int64_t& value) {
  std::size_t i = !token.empty() && token[0] == '-' ? 1 : 0;
  if (i == token.size() || token.size() - i > 15) return false;
  std::int64_t whole = 0;
  for (; i < token.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(token[i]) - unsigned{'0'};
    if (digit > 9) return false;
    whole = whole * 10 + digit;
  }
  value = token[0] == '-' ? -whole : whole;
  return true;
}

bool ParseInteger(std::string_view token, std::int32_t& value) {
  std::int64_t whole;
  if (ShortWholeNumber(token, whole) && whole >= INT32_MIN && whole <= INT32_MAX) {
    value = static_cast<std::int32_t>(whole);
    return true;
  }
  return platform::TextReader::ParseInteger(token, false, value);
}

bool ParseReal(std::string_view token, double& value) {
  std::int64_t whole;
  // Zero goes the general way, which keeps the sign of "-0".
  if (ShortWholeNumber(token, whole) && whole != 0) {
    value = static_cast<double>(whole);
    return true;
  }
  return platform::TextReader::ParseReal(token, value);
}

// The entry line of the common shape, when all of it is buffered: four valid numbers, then at
// least the separator, ten characters and three flags before the line end. Anything else goes
// the field-by-field way, which gives the same result and reports what is wrong.
bool ParseBufferedLine(std::string_view line, CatalogEntry& entry, LineFlags& flags) {
  const char* p = line.data();
  const char* const end = p + line.size();
  std::string_view tokens[4];
  for (std::string_view& token : tokens) {
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) return false;
    const char* start = p;
    while (p < end && !IsBlank(*p)) ++p;
    token = std::string_view(start, static_cast<std::size_t>(p - start));
    if (token.size() > platform::TextReader::kMaxToken) return false;
  }
  if (end - p < 1 + static_cast<long>(kExtraTextCapacity) + 3) return false;
  std::int32_t lead, attr, date;
  double size;
  if (!ParseInteger(tokens[0], lead) || !ParseInteger(tokens[1], attr) ||
      !ParseReal(tokens[2], size) || !ParseInteger(tokens[3], date)) {
    return false;
  }
  entry.LeadNumber = lead;
  entry.Attr = static_cast<std::uint8_t>(attr);
  entry.Size = size;
  entry.Date = static_cast<std::uint16_t>(date);
  ++p;  // the separator
  entry.ExtraText.Assign(std::string_view(p, kExtraTextCapacity));
  p += kExtraTextCapacity;
  flags.comment = p[0] == 'T';
  flags.next = p[1] == 'T';
  flags.child = p[2] == 'T';
  p += 3;
  const std::size_t rest = static_cast<std::size_t>(end - p);
  entry.Name.Assign(std::string_view(p, rest < kNameCapacity ? rest : kNameCapacity));
  return true;
}

LineFlags ReadEntryLine(platform::TextReader& file, CatalogEntry& entry) {
  LineFlags flags;
  std::string_view line;
  if (file.PeekLine(line) && ParseBufferedLine(line, entry, flags)) {
    file.ConsumeLine(line);
    return flags;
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
  file.SkipLine();
  return flags;
}

void ReadCommentLine(platform::TextReader& file, CatalogEntry& entry) {
  std::string_view line;
  if (file.PeekLine(line)) {
    SetComment(&entry, line.substr(0, kCommentCapacity));
    file.ConsumeLine(line);
    return;
  }
  char text[kCommentCapacity];
  SetComment(&entry, std::string_view(text, file.ReadText(text, kCommentCapacity)));
  file.SkipLine();
}

}  // namespace

// Each level of the file is read in turn; instead of a call per level, the reader keeps the
// NextFlag of every open level on a stack and finds its way back up through the Parent links,
// so a file nested however deep cannot exhaust the call stack.
void ReadCatalog(CatalogEntry* parent, platform::TextReader& file) {
  std::vector<bool> open_levels_next;
  CatalogEntry* level_parent = parent;
  CatalogEntry* previous = nullptr;
  bool next = true;
  unsigned until_idle = kIdleEvery;
  for (;;) {
    while (next) {
      if (platform::FreeMemory() <= kReserveBytes || ReadError || OutOfMemory) break;
      CatalogEntry* entry = AppendEntry(level_parent, previous);
      ShowMemFree();
      const LineFlags flags = ReadEntryLine(file, *entry);
      if (CheckIOError()) ReadError = true;
      if (flags.comment && !ReadError) {
        ReadCommentLine(file, *entry);
        if (CheckIOError()) ReadError = true;
      }
      if (--until_idle == 0) {
        until_idle = kIdleEvery;
        platform::TheConsole().Idle();
      }
      previous = entry;
      next = flags.next;
      if (flags.child && !ReadError && !OutOfMemory) {
        open_levels_next.push_back(next);
        level_parent = entry;
        previous = nullptr;
        next = true;
      }
    }
    // The level has ended; every level open when memory ran short says so.
    if (platform::FreeMemory() <= kReserveBytes) {
      OutOfMemory = true;
      MessageBox(" NOT ENOUGH MEMORY TO READ THIS CATALOG ");
    }
    if (level_parent == parent) return;
    previous = level_parent;
    level_parent = level_parent->Parent;
    next = open_levels_next.back();
    open_levels_next.pop_back();
  }
}

}  // namespace catprint
