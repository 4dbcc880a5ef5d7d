// Exporting from the command line (catprint --export FORMAT [--output FILE] CATALOG): the
// catalogue loaded and written whole, to standard output or into a file replaced whole.
#pragma once

#include "app/command_line.h"

namespace catprint {

inline constexpr int kExportWritten = 0;
inline constexpr int kExportWriteFailed = 1;  // an --output FILE is then as it was
inline constexpr int kExportUnreadable = 2;
inline constexpr int kExportRefused = 2;  // --output names the catalogue read
// The catalogue is cut short: what it holds whole is written, and a line says so.
inline constexpr int kExportCutShort = 1;

// The exit status; messages go to standard error, the progress too when it is a terminal.
int RunExport(const ExportRequest& request);

}  // namespace catprint
