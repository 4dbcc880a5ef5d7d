// The five print commands (the view screen's keys P, S, A, L and I, and catprint --print):
// each sets the print-run flags its way, tests the column settings, prints, and puts back the
// flags that hold only for its run. The same steps serve the screen and batch printing, so both
// send the same bytes.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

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

// Runs the command: the flags, the test, then print() when the test passes or refuse() with
// the reason when it does not, then the flags put back. False when it was refused.
bool RunPrintCommand(PrintCommand command, const std::function<void()>& print,
                     const std::function<void(std::string_view)>& refuse);

// Whether labels may be printed with the current column and archive settings.
bool LabelsTestPasses();
// Whether a listing may be printed with the current column, comment and archive settings.
bool ListingTestPasses();

}  // namespace catprint
