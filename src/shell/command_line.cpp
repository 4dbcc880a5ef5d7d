#include "shell/command_line.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace catprint {

namespace {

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
         "  CATALOG           catalogue file to load (default TARVO.CAT)\n"
         "  --memory BYTES    memory budget for the catalogue, 0 to 4294967295\n"
         "                    (default: the memory available at start-up)\n"
         "  --printer TARGET  where printed output goes: a file (default LPT1.PRN, appended),\n"
         "                    a printer device such as /dev/usb/lp0, a FIFO, or |COMMAND;\n"
         "                    FILE.pdf or FILE.png (each job rendered to pages), cups:QUEUE\n"
         "                    or cups: (each job rendered and sent to CUPS)\n"
         "  --paper SIZE      paper of FILE.pdf, FILE.png and cups: targets: form (default,\n"
         "                    the form size of the run), a4 or letter (the form at its top left)\n"
         "  --help            show this help\n"
         "  --version         show the version\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult result;
  CommandLine& options = result.options;
  // Options take their value either as the next argument or after '='.
  auto value_of = [&](std::size_t& i, std::string_view name, std::string& value) {
    const std::string& arg = args[i];
    if (arg.size() > name.size() && arg[name.size()] == '=') {
      value = arg.substr(name.size() + 1);
      return true;
    }
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
  };
  bool options_done = false;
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
      if (!value_of(i, "--memory", value)) {
        result.error = "--memory needs a number of bytes";
      } else if (auto bytes = ParseBytes(value)) {
        options.memory = *bytes;
      } else {
        result.error = "bad value for --memory: '" + value + "' (a number from 0 to 4294967295)";
      }
    } else if (arg == "--printer" || arg.starts_with("--printer=")) {
      if (!value_of(i, "--printer", value) || value.empty()) {
        result.error = "--printer needs a target";
      } else {
        options.printer = value;
      }
    } else if (arg == "--paper" || arg.starts_with("--paper=")) {
      if (!value_of(i, "--paper", value)) {
        result.error = "--paper needs a size";
      } else if (auto paper = render::ParsePaperSize(value)) {
        options.paper = *paper;
      } else {
        result.error = "bad value for --paper: '" + value + "' (form, a4 or letter)";
      }
    } else {
      result.error = "unknown option '" + arg + "'";
    }
    if (!result.error.empty()) break;
  }
  return result;
}

}  // namespace catprint
