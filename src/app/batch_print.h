// Printing from the command line (catprint --print WHAT ... CATALOG): one print run of the view
// screen's commands without the screen. The settings come from PRNDEF.DEF as at start-up, the
// catalogue is loaded as the Read dialog loads it, and the run sends the bytes the same command
// sends from the screens. Messages go to standard error, one line each; nothing is drawn.
#pragma once

#include <string>

#include "app/command_line.h"

namespace catprint {

// Exit statuses of a batch print.
inline constexpr int kBatchPrinted = 0;
inline constexpr int kBatchFailed = 1;  // a device error, a refusal, no memory, no catalogue
inline constexpr int kBatchUsage = 2;   // bad usage or an unknown volume
inline constexpr int kBatchNotReady = 3;

// Runs the print; the console and the printer port are the installed ones.
int RunBatchPrint(const std::string& catalog_name, const BatchPrint& batch);

}  // namespace catprint
