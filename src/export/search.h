// The search from the command line (catprint --find): every entry of the catalogue, volumes,
// folders, files, archives and their members, tested as the view screen's Find tests the
// entries of a window, and each match written as one line of tab-separated fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "export/outline.h"
#include "export/output.h"

namespace catprint {

// Sizes from min to max bytes, both included; an end not given is open.
struct SizeRange {
  std::optional<double> min;
  std::optional<double> max;
};
// Days from first to last, both included, as DOS dates; an end not given is open.
struct DateRange {
  std::optional<std::uint16_t> first;
  std::optional<std::uint16_t> last;
};

// "MIN..MAX", either end left out ("10K..", "..1M"), each a whole number of bytes with K, M or
// G (1024, 1024², 1024³) after it if it likes; none when the text is no such range.
std::optional<SizeRange> ParseSizeRange(std::string_view text);
// "FROM..TO", either end left out, each YYYY-MM-DD and a day that exists; none when the text is
// no such range. Days before 1980 and after 2107, which no DOS date names, are taken as far as
// they reach into those years.
std::optional<DateRange> ParseDateRange(std::string_view text);

// What to look for, as typed (UTF-8); an entry matches when every part given holds.
struct FindQuery {
  // The name, by the filename search's wildcards ('*' and '?'), letters in any case.
  std::string pattern = "*";
  // Text the comment holds, letters in any case.
  std::optional<std::string> comment;
  // A volume with at least this many bytes free.
  std::optional<double> free_bytes;
  // A file, archive or member of a size in the range (no volume: its size is its free space).
  std::optional<SizeRange> size = std::nullopt;
  // An entry dated in the range.
  std::optional<DateRange> date = std::nullopt;
};

// The query made ready: its texts in the PC character set and in upper case.
class FindMatcher {
 public:
  explicit FindMatcher(const FindQuery& query);
  bool Matches(const OutlineItem& item) const;

 private:
  // None when the text holds a character no catalogue can hold: nothing matches then.
  std::optional<std::string> pattern_;
  std::optional<std::string> comment_;
  bool comment_given_ = false;
  std::optional<double> free_bytes_;
  std::optional<SizeRange> size_;
  std::optional<DateRange> date_;
  char first_ = 0;  // the pattern's first character when it is no wildcard
};

struct FindResult {
  std::uint64_t matches = 0;
  bool write_failed = false;
};

// Writes PATH TAB SIZE TAB DATE TAB COMMENT and a line feed for each match, in the order of the
// outline, each line after line_prefix (the catalogue's name and a tab, or nothing).
FindResult FindEntries(const CatalogEntry& root, const FindQuery& query,
                       std::string_view line_prefix, OutputSink& sink);
// The line prefix of a catalogue's matches: its name as given, in UTF-8 (bytes that are no UTF-8
// as U+FFFD) with control characters as the screen's pictures, so a line never breaks, and a tab.
std::string CatalogueLinePrefix(std::string_view catalog_name);

}  // namespace catprint
