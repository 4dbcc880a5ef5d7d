#include "app/command_line.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "app/option_value.h"

namespace catprint {

namespace {

constexpr int kMaxWaitSeconds = 86400;

std::optional<int> ParseSeconds(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty() || value < 0 ||
      value > kMaxWaitSeconds) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::uint32_t> ParseBytes(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty() ||
      value > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string UsageText() {
  return "usage: catprint [--memory BYTES] [--printer TARGET] [--paper SIZE] [CATALOG]\n"
         "       catprint --print WHAT [--volume NAME] [--page-header on|off] [--wait SECONDS]\n"
         "                [--defaults FILE] [--printer TARGET] [--paper SIZE] [--memory BYTES]\n"
         "                CATALOG\n"
         "  CATALOG           catalogue file to load (default TARVO.CAT)\n"
         "  --memory BYTES    memory budget for the catalogue, 0 to 4294967295\n"
         "                    (default: the memory available at start-up)\n"
         "  --printer TARGET  where printed output goes: a file (default LPT1.PRN, appended),\n"
         "                    a printer device such as /dev/usb/lp0, a FIFO, or |COMMAND;\n"
         "                    FILE.pdf or FILE.png (each job rendered to pages), cups:QUEUE\n"
         "                    or cups: (each job rendered and sent to CUPS)\n"
         "  --paper SIZE      paper of FILE.pdf, FILE.png and cups: targets: form (default,\n"
         "                    the form size of the run), a4 or letter (the form at its top left)\n"
         "  --defaults FILE   the defaults to start with and to save with W, instead of\n"
         "                    PRNDEF.DEF: e.g. one of the ready-made forms in\n"
         "                    share/catprint/forms (listing-letter.def, label-3.5.def, ...)\n"
         "  --print WHAT      print without the screen, then exit; WHAT is listing (every\n"
         "                    volume, from --volume on), volume, labels (every volume's, from\n"
         "                    --volume on), label or insert (of --volume)\n"
         "  --volume NAME     the volume to print, by its name in any case\n"
         "  --page-header on|off  page headers, instead of the saved setting\n"
         "  --wait SECONDS    how long to wait for a printer that is not ready (default 0)\n"
         "  --help            show this help\n"
         "  --version         show the version\n"
         "exit status of --print: 0 printed; 1 the run failed or was refused (a device\n"
         "error, the width check, not enough memory, a catalogue that cannot be read);\n"
         "2 bad usage or an unknown volume; 3 the printer was not ready\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult result;
  CommandLine& options = result.options;
  bool options_done = false;
  std::optional<PrintCommand> command;
  std::optional<std::string> volume;
  std::optional<bool> page_header;
  std::optional<int> wait_seconds;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool is_option = !options_done && arg.size() > 1 && arg[0] == '-';
    if (!is_option) {
      if (!options.catalog) options.catalog = arg;
      continue;
    }
    std::string value;
    if (arg == "--") {
      options_done = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--memory" || arg.starts_with("--memory=")) {
      if (!OptionValue(args, i, "--memory", value)) {
        result.error = "--memory needs a number of bytes";
      } else if (auto bytes = ParseBytes(value)) {
        options.memory = *bytes;
      } else {
        result.error = "bad value for --memory: '" + value + "' (a number from 0 to 4294967295)";
      }
    } else if (arg == "--printer" || arg.starts_with("--printer=")) {
      if (!OptionValue(args, i, "--printer", value) || value.empty()) {
        result.error = "--printer needs a target";
      } else {
        options.printer = value;
      }
    } else if (arg == "--paper" || arg.starts_with("--paper=")) {
      if (!OptionValue(args, i, "--paper", value)) {
        result.error = "--paper needs a size";
      } else if (auto paper = render::ParsePaperSize(value)) {
        options.paper = *paper;
      } else {
        result.error = "bad value for --paper: '" + value + "' (form, a4 or letter)";
      }
    } else if (arg == "--defaults" || arg.starts_with("--defaults=")) {
      if (!OptionValue(args, i, "--defaults", value) || value.empty()) {
        result.error = "--defaults needs a file";
      } else {
        options.defaults = value;
      }
    } else if (arg == "--print" || arg.starts_with("--print=")) {
      if (!OptionValue(args, i, "--print", value)) {
        result.error = "--print needs what to print";
      } else if (!(command = PrintCommandNamed(value))) {
        result.error =
            "bad value for --print: '" + value + "' (listing, volume, labels, label or insert)";
      }
    } else if (arg == "--volume" || arg.starts_with("--volume=")) {
      if (!OptionValue(args, i, "--volume", value) || value.empty()) {
        result.error = "--volume needs a volume name";
      } else {
        volume = value;
      }
    } else if (arg == "--page-header" || arg.starts_with("--page-header=")) {
      if (!OptionValue(args, i, "--page-header", value) || (value != "on" && value != "off")) {
        result.error = "--page-header needs on or off";
      } else {
        page_header = value == "on";
      }
    } else if (arg == "--wait" || arg.starts_with("--wait=")) {
      if (!OptionValue(args, i, "--wait", value)) {
        result.error = "--wait needs a number of seconds";
      } else if (!(wait_seconds = ParseSeconds(value))) {
        result.error = "bad value for --wait: '" + value + "' (seconds, 0 to 86400)";
      }
    } else {
      result.error = "unknown option '" + arg + "'";
    }
    if (!result.error.empty()) return result;
  }
  if (!command) {
    if (volume || page_header || wait_seconds) {
      result.error = "--volume, --page-header and --wait go with --print";
    }
    return result;
  }
  if (PrintsOneVolume(*command) && !volume) {
    result.error = "--print " + std::string(PrintCommandName(*command)) + " needs --volume NAME";
  } else if (!options.catalog) {
    result.error = "--print needs a CATALOG";
  } else {
    options.batch = BatchPrint{*command, volume, page_header, wait_seconds.value_or(0)};
  }
  return result;
}

}  // namespace catprint
