// Finding entries in a view window's list by filename pattern, comment text or free space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/entry_list.h"

namespace catprint {

// Search state, shared by all view windows for the whole run.
extern char LastFindMode;  // 'F', 'C', 'S', 27 after an invalid free-space entry, 0 before any
extern std::string SearchString;
extern std::string FreeSpaceText;
extern double FreeSpaceValue;

// Asks for the kind of search and its text, then searches from the first item; returns the new
// selection (0 lets the window select its first selectable item).
std::int16_t FindPrompt(const EntryList& list, std::int16_t selection);
// Searches the items after start in the given mode; returns the new selection.
std::int16_t FindNext(const EntryList& list, std::int16_t start, char mode);
// Reads a free-space text as a real number: leading blanks, an optional sign, digits with an
// optional decimal point, an optional exponent. False (value untouched) for anything else.
bool ParseFreeSpace(std::string_view text, double& value);
// The comment search's test of one entry: it has a comment that holds text (already in upper
// case) once the comment is upper-cased too. An empty text is held by no comment.
bool CommentHolds(const CatalogEntry& entry, std::string_view upper_text);

}  // namespace catprint
