// The files and archive members that several disks hold (catprint --duplicates): groups of
// entries that agree on the keys chosen, the group that wastes the most bytes first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "export/output.h"

namespace catprint {

// What entries must agree on to be copies of one another.
struct DuplicateKeys {
  bool name = true;  // in any case
  bool size = true;
  bool date = false;
};

// "name,size,date" or any of them, each once; none for any other text.
std::optional<DuplicateKeys> ParseDuplicateKeys(std::string_view text);

struct NamedCatalog {
  std::string_view name;  // as the user gave it
  const CatalogEntry* root;
};

struct DuplicatesResult {
  std::uint64_t groups = 0;
  bool write_failed = false;
};

// Writes each group of two or more files and members that agree on the keys: a line for each,
// PATH TAB SIZE TAB DATE (after the catalogue's name and a tab when there are several), a blank
// line after each group. The groups go by the bytes the copies waste (all of their sizes but the
// largest), most first, then by where their first entry stands; each group's entries in the
// order of the catalogues and their outlines.
DuplicatesResult FindDuplicates(const std::vector<NamedCatalog>& catalogs,
                                const DuplicateKeys& keys, OutputSink& sink);

}  // namespace catprint
