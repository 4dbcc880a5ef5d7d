// Forms of a print run: the start of a form (empty lines, page header, the top of an insert's
// frame) and its end (the rest of the frame, the form feed), with the run's count of the lines
// used on the form and of the forms begun.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "print/print_run.h"
#include "settings/settings.h"

namespace catprint {

// Each returns false when a write was refused; the run then ends at once.
bool BeginPage(PrintRun& run, bool heading_pending);
bool PrintPageHeader(PrintRun& run, std::int32_t page_number);
bool EndPage(PrintRun& run);

// LinesPerForm + 1, the count that makes the next row begin a form.
std::int16_t FormFullCount(const SettingsRecord& settings);
// n copies of piece (none for n below 1).
std::string Copies(int n, std::string_view piece);
// Writes text into line from column col (1-based); characters outside the line are dropped.
void Place(std::string& line, long col, std::string_view text);
// "|", width - 2 blanks, "|".
std::string MakeFramedBlankLine(int width);

}  // namespace catprint
