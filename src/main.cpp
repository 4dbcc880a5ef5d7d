// catprint: prints disk catalogues, full screen in a terminal, or from the command line with
// --print; searches them with --find and exports them with --export.
#include <memory>
#include <string>
#include <vector>

#include "app/batch_print.h"
#include "app/command_line.h"
#include "app/command_messages.h"
#include "app/compare_commands.h"
#include "app/export_command.h"
#include "app/find_command.h"
#include "app/output_sinks.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "platform/batch_console.h"
#include "platform/child_processes.h"
#include "platform/command_options.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "platform/printer_target.h"
#include "platform/terminal_console.h"
#include "preview/preview_pages.h"
#include "render/paper_size.h"
#include "settings/defaults_file.h"
#include "targets/open_printer.h"
#include "targets/paper_choice.h"
#include "targets/sheet_choice.h"
#include "ui/colors.h"

// Runs the modes in order of how much they need: immediate answers and the sheet listing, then the
// text-only commands, then batch printing, and the full screen last. Each returns its exit status
// before the setup of the next begins. The installed console and printer stay owned by this
// function, so they outlive the call that works with them.
int main(int argc, char** argv) {
  using namespace catprint;
  CommandLineResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // A status means the command line is already dealt with; without one the run goes on.
  if (const auto status = AnswerCommandLine(parsed)) return *status;
  CommandLine& options = parsed.options;
  if (options.sheets_listing) {
    std::vector<std::string> notes;
    const int status = targets::ListSheets(options.sheets_listing->pattern,
                                           options.sheets_listing->label_size, notes);
    for (const std::string& note : notes) Say(note);
    return status;
  }

  if (options.defaults) {
    UseDefaultsFile(*options.defaults);
    // Printing from a script stops here; the screen says so at start-up, and W can make the file.
    const auto unreadable = UnreadableDefaultsFile();
    if (unreadable && options.batch) {
      Say(*unreadable);
      return platform::kUsageExitStatus;
    }
  }
  // Set ahead of the branches below, so exports, searches, printing and the screen all run under
  // the same budget.
  platform::SetMemoryBudget(options.memory.value_or(platform::AvailableSystemMemory()));
  if (options.find || options.export_request || options.diff || options.duplicates) {
    // No terminal and no printer: the catalogue in, text out.
    platform::BatchConsole console;
    platform::InstallConsole(console);
    // With several requests set, the first tested wins. The last line reads options.find untested,
    // since the enclosing condition leaves no other possibility.
    if (options.export_request) return RunExport(*options.export_request);
    StandardOutputSink out;
    if (options.diff) return RunDiff(*options.diff, out);
    if (options.duplicates) return RunDuplicates(*options.duplicates, out);
    return RunFind(*options.find, out);
  }
  if (const auto bad = ApplySettingsFile(options)) {
    Say(*bad);
    return platform::kUsageExitStatus;
  }
  std::string paper_problem;
  // A paper named in the options skips the system lookup, so paper_problem stays empty and its
  // warning below is not given.
  const targets::PaperChoice paper =
      options.paper ? *options.paper : targets::SystemPaperChoice(paper_problem);
  targets::RenderSettings rendering(paper.sheet);
  rendering.pins = options.pins;
  rendering.sheet.margin = options.margin.value_or(render::kDefaultMarginInches);
  const targets::SheetChoice sheet =
      targets::ApplySheetOptions(options.sheet_options, rendering.sheet);
  for (const std::string& note : sheet.notes) Say(note);
  // Must follow the pins, margin and sheet options: the preview gets the settings as they stand
  // here, and OpenPrinter below gets the same object.
  preview::UseProgramRendering(rendering);
  const std::string target = options.printer.value_or(std::string(platform::kDefaultPrinterTarget));
  if (!paper_problem.empty() && targets::RendersPages(target)) Say("warning: " + paper_problem);
  // Notes and the paper warning are already out by now; a sheet error ends the run before a
  // printer is opened.
  if (!sheet.error.empty()) return platform::ReportUsageError("catprint", sheet.error);
  // Only a warning: the job still goes to the target, without the sheet layout.
  if (rendering.sheet.labels && !targets::RendersPages(target)) {
    Say("warning: --sheet goes with FILE.pdf, FILE.png and cups: targets; " + target +
        " gets the printer's bytes");
  } else if (rendering.sheet.labels) {
    if (const std::string warning = render::OffsetWarning(rendering.sheet, {}); !warning.empty()) {
      Say("warning: " + warning);
    }
  }
  // Declared before either console, so it is destroyed after them.
  std::unique_ptr<platform::PrinterPort> printer = targets::OpenPrinter(target, rendering);
  platform::InstallPrinterPort(*printer);

  if (options.batch) {
    // No terminal is touched: nothing is drawn and no key is read. A signal that ends the
    // program takes the print command with it.
    platform::EndOnTerminationSignals();
    platform::BatchConsole console;
    platform::InstallConsole(console);
    return RunBatchPrint(*options.catalog, *options.batch);
  }

  std::string error;
  const bool color = platform::DrawsInColor(options.color);
  std::unique_ptr<platform::Console> console =
      platform::OpenTerminalConsole(error, color, !options.no_mouse);
  // OpenTerminalConsole reports failure by a null pointer, with the reason in error.
  if (!console) {
    Say(error);
    return 1;
  }
  // Follows the same color decision the console was opened with, so the two agree.
  UseMonochrome(!color);
  platform::InstallConsole(*console);
  // Passed on without being dereferenced, unlike in the batch branch, which needs a catalogue to
  // print.
  return RunProgram(options.catalog);
}
