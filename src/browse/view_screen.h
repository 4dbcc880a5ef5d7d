// The view screen: nested entry list windows over the catalogue, and the print commands.
#pragma once

#include "catalog/entry_list.h"

namespace catprint {

// Windows nest at most this deep; a window of depth d has its origin at column d, row d.
inline constexpr int kMaxViewDepth = 7;

// The main menu's View command: the volume list in the first window. Returns without a message
// when the list does not fit in memory.
void OpenView();
// Runs one window over list until Esc, then clears its rectangle. The list stays the caller's.
void ViewScreen(const EntryList& list, int depth);

}  // namespace catprint
