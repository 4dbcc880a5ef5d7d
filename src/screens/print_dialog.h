// The "Print Catalog" dialog and the print run it starts.
#pragma once

#include <cstdint>

#include "catalog/catalog.h"
#include "catalog/entry_list.h"
#include "print/print_run.h"

namespace catprint {

// list is the list on the view screen, of the catalogue, and index the item under the cursor
// (1 to Count); the run prints with the print command's flags.
void PrintDialog(const Catalog& catalog, const EntryList& list, int x, int y, std::int16_t index,
                 const PrintFlags& flags);

}  // namespace catprint
