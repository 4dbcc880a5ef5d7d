// The "Print Catalog" dialog and the print run it starts.
#pragma once

#include <cstdint>

#include "catalog/entry_list.h"

namespace catprint {

// list is the list on the view screen, index the item under the cursor (1 to Count).
void PrintDialog(const EntryList& list, int x, int y, std::int16_t index);

// The print run that the dialog's Y starts, without the dialog: the volume at index and, unless
// SingleVolume, every one after it; then the end of the printer job. False when a write was
// refused or the job failed at its end.
bool PrintVolumes(const EntryList& list, std::int16_t index);

}  // namespace catprint
