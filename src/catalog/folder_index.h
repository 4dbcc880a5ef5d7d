// The folder entries of the catalogue by path, as FindFolder finds them: the table is built on
// the first lookup and dropped by every change of the tree (AppendEntry, SetComment, FreeEntry,
// NewCatalog).
#pragma once

#include <string_view>

#include "catalog/catalog.h"

namespace catprint {

// The first folder entry under root whose comment is path, under the first volume named by the
// path's VolumeKey; null when there is none.
CatalogEntry* IndexedFolder(const CatalogEntry* root, std::string_view path);

// Inline, as every entry made calls it.
namespace folder_index {
inline bool built = false;
void Drop();
}  // namespace folder_index
inline void DropFolderIndex() {
  if (folder_index::built) folder_index::Drop();
}

}  // namespace catprint
