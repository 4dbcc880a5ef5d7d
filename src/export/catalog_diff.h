// Two catalogues compared volume by volume (catprint --diff): each difference one line, "+" an
// entry only the new one has, "-" one only the old one has, "~" one whose size or date changed,
// then its path, size and date as the search writes them (for "~" the old size and date, then
// the new). Volumes are matched by name in any case; a volume in one catalogue only is one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "catalog/catalog.h"
#include "export/output.h"

namespace catprint {

struct DiffResult {
  std::uint64_t differences = 0;
  bool write_failed = false;
  bool volume_missing = false;  // the volume asked for is in neither catalogue
};

// Writes the differences from old_root to new_root; with volume, of that volume only (its name
// in any case, the ":" that ends it may be left out).
DiffResult DiffCatalogs(const CatalogEntry& old_root, const CatalogEntry& new_root,
                        std::optional<std::string_view> volume, OutputSink& sink);

}  // namespace catprint
