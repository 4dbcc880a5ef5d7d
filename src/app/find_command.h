// Searching from the command line (catprint --find PATTERN ... CATALOG...): every catalogue
// loaded in turn, searched whole, and each match a line of the output.
#pragma once

#include "app/command_line.h"
#include "export/output.h"

namespace catprint {

inline constexpr int kFindMatched = 0;
inline constexpr int kFindNothing = 1;
inline constexpr int kFindFailed = 2;  // a catalogue that cannot be read, output not written

// Writes the matches to out; the exit status. A catalogue that cannot be read is reported on
// standard error and the others are still searched.
int RunFind(const FindRequest& request, OutputSink& out);

}  // namespace catprint
