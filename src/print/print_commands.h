// The five print commands (the view screen's keys P, S, A, L and I, and catprint --print):
// each sets the settings and the flags of its run its way, tests the column settings and
// prints. The same steps serve the screen and batch printing, so both send the same bytes.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "print/print_run.h"
#include "settings/settings.h"

namespace catprint {

enum class PrintCommand {
  kListing,  // P: every volume from the selected one on
  kVolume,   // S: the selected volume
  kLabels,   // A: the labels of every volume from the selected one on
  kLabel,    // L: the selected volume's label
  kInsert,   // I: the selected volume's insert
};

// "listing", "volume", "labels", "label", "insert".
std::optional<PrintCommand> PrintCommandNamed(std::string_view name);
std::string_view PrintCommandName(PrintCommand command);
std::optional<PrintCommand> PrintCommandOfKey(int key);
// Whether the command prints a single volume (and so needs one named).
bool PrintsOneVolume(PrintCommand command);

// Runs the command: what it changes in the settings, the test, then print() with the flags of
// its run when the test passes or refuse() with the reason when it does not. False when it was
// refused.
bool RunPrintCommand(PrintCommand command, SettingsRecord& settings,
                     const std::function<void(const PrintFlags&)>& print,
                     const std::function<void(std::string_view)>& refuse);

// Whether labels may be printed with the column and archive settings.
bool LabelsTestPasses(const SettingsRecord& settings);
// Whether a listing may be printed with the column, comment and archive settings.
bool ListingTestPasses(const SettingsRecord& settings);

}  // namespace catprint
