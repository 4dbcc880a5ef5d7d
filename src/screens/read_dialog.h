// The "Read Catalog from disk" dialog, and the catalogue's reports answered on the screen.
#pragma once

#include "catalog/catalog.h"

namespace catprint {

// The reports of a load on the screen: the memory figure, a message box for a failed read or a
// shortage of memory, "...one moment please..." while the tree is released.
CatalogReports& ScreenCatalogReports();

// The dialog with its top-left corner at column x, row y: asks for a catalogue name and loads
// that file into catalog, or accepts a name that cannot be opened as a new, empty catalogue.
void ReadCatalogDialog(Catalog& catalog, int x, int y);

}  // namespace catprint
