// catprint: prints disk catalogues, full screen in a terminal, or from the command line with
// --print.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_print.h"
#include "platform/batch_console.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "platform/printer_target.h"
#include "platform/terminal_console.h"
#include "settings/defaults_file.h"
#include "app/command_line.h"
#include "app/startup.h"
#include "targets/open_printer.h"

int main(int argc, char** argv) {
  using namespace catprint;
  const CommandLineResult parsed =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "catprint: %s\n%s", parsed.error.c_str(), UsageText().c_str());
    return 2;
  }
  const CommandLine& options = parsed.options;
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("catprint " CATPRINT_VERSION);
    return 0;
  }

  if (options.defaults) UseDefaultsFile(*options.defaults);
  platform::SetMemoryBudget(options.memory.value_or(platform::AvailableSystemMemory()));
  std::unique_ptr<platform::PrinterPort> printer = targets::OpenPrinter(
      options.printer.value_or(std::string(platform::kDefaultPrinterTarget)), options.paper);
  platform::InstallPrinterPort(*printer);

  if (options.batch) {
    // No terminal is touched: nothing is drawn and no key is read.
    platform::BatchConsole console;
    platform::InstallConsole(console);
    return RunBatchPrint(*options.catalog, *options.batch);
  }

  std::string error;
  std::unique_ptr<platform::Console> console = platform::OpenTerminalConsole(error);
  if (!console) {
    std::fprintf(stderr, "catprint: %s\n", error.c_str());
    return 1;
  }
  platform::InstallConsole(*console);
  return RunProgram(options.catalog);
}
