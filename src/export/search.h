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

// What to look for, as typed (UTF-8); an entry matches when every part given holds.
struct FindQuery {
  // The name, by the filename search's wildcards ('*' and '?'), letters in any case.
  std::string pattern = "*";
  // Text the comment holds, letters in any case.
  std::optional<std::string> comment;
  // A volume with at least this many bytes free.
  std::optional<double> free_bytes;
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
