// Find: entries of a view window's list by filename pattern, comment text or free space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
std::int16_t FindPrompt(FindState& find, const EntryList& list, std::int16_t selection);
// Searches the items after start in the given mode; returns the new selection.
std::int16_t FindNext(FindState& find, const EntryList& list, std::int16_t start, char mode);
// Reads a free-space text as a real number: leading blanks, an optional sign, digits with an
// optional decimal point, an optional exponent. False (value untouched) for anything else.
bool ParseFreeSpace(std::string_view text, double& value);

}  // namespace catprint
