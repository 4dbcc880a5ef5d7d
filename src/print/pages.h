// Forms of a print run: the lines used on the current form, the forms begun, the start of a form
// (empty lines, page header, the top of an insert's frame) and its end (the rest of the frame,
// the form feed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace catprint {

// Forms begun in the current run; the print dialog sets it to 0 when a run starts.
extern std::int16_t PageNumber;
// Lines used on the current form; LinesPerForm + 1 makes the next row start a new form.
extern std::int16_t LineCount;
// The empty line of an insert: "|", CharsPerLine - 2 blanks, "|"; rebuilt by every listing.
extern std::string FramedBlankLine;
// CharsPerLine - 2 rule characters; rebuilt for every insert form.
extern std::string RuleLine;

// Each returns false when a write was refused; the run then ends at once.
bool BeginPage(bool heading_pending);
bool PrintPageHeader(std::int16_t page_number);
bool EndPage();

// LinesPerForm + 1, the count that makes the next row begin a form.
std::int16_t FormFullCount();
// n copies of piece (none for n below 1).
std::string Copies(int n, std::string_view piece);
// Writes text into line from column col (1-based); characters outside the line are dropped.
void Place(std::string& line, long col, std::string_view text);
// "|", width - 2 blanks, "|".
std::string MakeFramedBlankLine(int width);

}  // namespace catprint
