// Comparing catalogues from the command line: catprint --diff OLD NEW [--volume NAME], what
// changed from one to the other, and catprint --duplicates [--by KEYS] CATALOG..., the files
// that several disks hold. Both load every catalogue they compare at once.
#pragma once

#include "app/command_line.h"
#include "export/output.h"

namespace catprint {

inline constexpr int kDiffSame = 0;
inline constexpr int kDiffDifferent = 1;
inline constexpr int kDiffTrouble = 2;  // a catalogue that cannot be read, no such volume, output

inline constexpr int kDuplicatesFound = 0;
inline constexpr int kDuplicatesNone = 1;
inline constexpr int kDuplicatesTrouble = 2;

// Write their lines to out; the exit status, a message on standard error for trouble.
int RunDiff(const DiffRequest& request, OutputSink& out);
int RunDuplicates(const DuplicatesRequest& request, OutputSink& out);

}  // namespace catprint
