// Find: entries of a view window's list by filename pattern, comment text or free space.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/entry_list.h"

namespace catprint {

// The search state: the last search, which Next-find repeats in any view window.
struct FindState {
  char LastFindMode = 0;  // 'F', 'C', 'S', 27 after an invalid free-space entry, 0 before any
  std::string SearchString;
  std::string FreeSpaceText;
  double FreeSpaceValue = 0;
};

// Asks for the kind of search and its text, then searches from the first item; returns the new
// selection (0 lets the window select its first selectable item).
std::int32_t FindPrompt(FindState& find, const EntryList& list, std::int32_t selection);
// Searches the items after start in the given mode; returns the new selection.
std::int32_t FindNext(FindState& find, const EntryList& list, std::int32_t start, char mode);

}  // namespace catprint
