// The view screen: nested entry list windows over the catalogue, and the print commands.
#pragma once

#include "catalog/catalog.h"
#include "catalog/entry_list.h"
#include "screens/find.h"

namespace catprint {

// Windows nest at most this deep; a window of depth d has its origin at column d, row d.
inline constexpr int kMaxViewDepth = 7;

// The main menu's View command: the catalogue's volume list in the first window. Returns without
// a message when the list does not fit in memory. Find keeps its last search in find.
void OpenView(const Catalog& catalog, FindState& find);
// Runs one window over list, of the catalogue, until Esc, then clears its rectangle. The list
// stays the caller's.
void ViewScreen(const Catalog& catalog, FindState& find, const EntryList& list, int depth);

}  // namespace catprint
