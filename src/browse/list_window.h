// The entry list window: one EntryList as a framed box of twelve numbered lines with a
// highlight bar, paged and moved with the cursor keys.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/entry_list.h"

namespace catprint {

inline constexpr int kPageLines = 12;
// A name starting with this character (the » of the PC character set) marks a marker entry:
// drawn like any other, but the bar never rests on it.
inline constexpr unsigned char kMarkerChar = 0xAF;
// LastShown set to this forces the next ShowSelection to draw its page.
inline constexpr std::int32_t kForceRedraw = -12;
inline constexpr std::size_t kEntryLineWidth = 20;

// The index of the item last drawn with the bar, shared by every window.
extern std::int32_t LastShown;

// The first index of the page that holds index (division truncates toward zero, so 0 falls in
// the first page and -12 in no real page).
int PageStart(int index);
bool IsMarkerEntry(const EntryList& list, int index);
// The 20-character line of an item: its number right-aligned in 5, ". ", the name in 12, a blank.
// A number of more digits takes the blank at the end, then the one after its full stop, so every
// name shows whole up to item 9,999,999.
std::string EntryLineText(const EntryList& list, int index);

// Draws the line of the item in TextAttr; nothing when index <= 0.
void DrawEntryLine(const EntryList& list, int x, int y, int index);
// Draws the "Entries:" line, the free-memory figure and the box with the page that starts at
// first. Stops after any row when a key is waiting.
void DrawListPage(const EntryList& list, int x, int y, int first);
// Brings the selection into range and off marker entries, draws its page if LastShown is on
// another one, and draws the bar.
void ShowSelection(int x, int y, const EntryList& list, std::int32_t& selection);
// Moves the bar until a key comes that is not a movement key, removes the bar and returns that
// key: letters upper-cased, other extended keys as scan code + 128. A negative selection on
// entry redraws the page first and selects its absolute value.
int ListWindowKey(const EntryList& list, int x, int y, std::int32_t& selection);

}  // namespace catprint
