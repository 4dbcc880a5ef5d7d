// What the catalogue in memory costs the memory budget, for the key-stream fuzzer and the soak,
// which check the figure the main menu shows against it.
#pragma once

#include <cstdint>
#include <optional>

#include "catalog/catalog.h"
#include "platform/memory.h"

namespace catprint::fuzz {

// Every entry and comment of the catalogue, the root's included. The walk gives up past
// most_entries entries, so links that run in a circle cannot hold it up: nullopt then.
inline std::optional<std::uint64_t> CatalogueCost(const Catalog& catalog,
                                                  std::uint64_t most_entries) {
  std::uint64_t cost = 0;
  std::uint64_t visited = 0;
  const CatalogEntry* e = catalog.CatalogRoot;
  while (e != nullptr) {
    if (++visited > most_entries) return std::nullopt;
    cost += platform::kEntryBytes + (e->HasComment() ? platform::kCommentBytes : 0);
    if (e->Child() != nullptr) {
      e = e->Child();
      continue;
    }
    while (e != nullptr && e->Next() == nullptr) e = e->Parent();
    if (e != nullptr) e = e->Next();
  }
  return cost;
}

}  // namespace catprint::fuzz
