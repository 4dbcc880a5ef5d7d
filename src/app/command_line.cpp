#include "app/command_line.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "escp/interpreter.h"
#include "platform/install_paths.h"
#include "render/paper_size.h"
#include "sheets/sheet_library.h"
#include "targets/paper_choice.h"
#include "text/text.h"

namespace catprint {

namespace {

constexpr int kMaxWaitSeconds = 86400;

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number low, Number high) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> ParseSeconds(std::string_view text) {
  return ParseNumber(text, 0, kMaxWaitSeconds);
}

std::optional<std::uint32_t> ParseBytes(std::string_view text) {
  return ParseNumber(text, std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max());
}

std::optional<bool> ParseOnOff(std::string_view text) {
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}

// A number of bytes as the Find command's free-space prompt reads one, not below 0.
std::optional<double> ParseFreeBytes(std::string_view text) {
  double value = 0;
  if (!ParseFreeSpace(text, value) || value < 0) return std::nullopt;
  return value;
}

// A printer target: a |COMMAND needs a command.
platform::TakeOption StorePrinterTarget(std::optional<std::string>& target) {
  return [&target](const std::string& value) -> std::string {
    if (value.starts_with('|') && value.find_first_not_of(" \t", 1) == std::string::npos) {
      return "needs a command after '|'";
    }
    target = value;
    return {};
  };
}

// The options that each make the program do one thing instead of showing the screen: at most
// one of them, once. mode is the one given first.
platform::TakeOption OneMode(std::optional<std::string>& mode, std::string name,
                             platform::TakeOption take) {
  return [&mode, name, take](const std::string& value) -> std::string {
    if (mode) return *mode == name ? "may be given only once" : "cannot go with '" + *mode + "'";
    mode = name;
    return take(value);
  };
}

// What the options fill in while the command line is read.
struct Parsing {
  CommandLine options;
  std::optional<std::string> mode;
  std::optional<PrintCommand> command;
  std::optional<std::string> volume;
  std::optional<bool> page_header;
  std::optional<int> wait_seconds;
  std::optional<std::string> find_pattern;
  std::optional<std::string> comment;
  std::optional<double> free_bytes;
  std::optional<SizeRange> size;
  std::optional<DateRange> date;
  std::optional<ExportFormat> export_format;
  std::optional<std::string> output;
  bool diff = false;
  bool duplicates = false;
  std::optional<DuplicateKeys> by;
  bool list_sheets = false;
  std::optional<std::string> sheets_pattern;
  std::optional<std::pair<double, double>> label_size;
  bool raw = false;
};

std::optional<int> ParseLabelNumber(std::string_view text) {
  return ParseNumber(text, 1, 100000);
}

platform::TakeOption TakeSheetsPattern(Parsing& into) {
  return [&into](const std::string& value) -> std::string {
    into.list_sheets = true;
    if (!value.empty()) into.sheets_pattern = value;
    return {};
  };
}

// The names of all options, --help and --version included.
const std::vector<std::string>& OptionNames();

// A pattern is never one of the options: "--find --comment games" has left the pattern out.
platform::TakeOption TakePattern(Parsing& into) {
  return [&into](const std::string& value) -> std::string {
    for (const std::string& name : OptionNames()) {
      if (value == name || value.starts_with(name + "=")) {
        return "needs a PATTERN before '" + name + "' ('*' matches every name)";
      }
    }
    into.find_pattern = value;
    return {};
  };
}

platform::CommandSyntax Syntax(Parsing& into) {
  using platform::StoreParsed;
  using platform::StoreText;
  CommandLine& options = into.options;
  return {
      "catprint",
      {"[--memory BYTES] [--printer TARGET] [--paper SIZE] [--defaults FILE]\n"
       "                [SHEET OPTIONS] [--color auto|always|never] [--no-mouse] [CATALOG]",
       "--print WHAT [--volume NAME] [--page-header on|off] [--wait SECONDS]\n"
       "                [--defaults FILE] [--printer TARGET] [--paper SIZE] [--memory BYTES]\n"
       "                [SHEET OPTIONS] CATALOG",
       "--find PATTERN [--comment TEXT] [--free BYTES] [--size MIN..MAX]\n"
       "                [--date FROM..TO] [--memory BYTES] CATALOG...",
       "--export csv|json|html|text|ncdu [--output FILE] [--raw] [--memory BYTES]\n"
       "                CATALOG",
       "--diff OLD NEW [--volume NAME] [--memory BYTES]",
       "--duplicates [--by name,size,date] [--memory BYTES] CATALOG...",
       "--sheets [PATTERN] [--label-size WxH]"},
      {{"CATALOG", "catalogue file to load (default TARVO.CAT); --find searches\none or more"}},
      {
          {"--memory", "BYTES",
           "memory budget for the catalogue, 0 to 4294967295\n"
           "(default: the memory available at start-up)",
           StoreParsed(options.memory, ParseBytes, "a number from 0 to 4294967295")},
          {"--printer", "TARGET",
           "where printed output goes: a file (default LPT1.PRN, appended),\n"
           "a printer device such as /dev/usb/lp0, a FIFO, or |COMMAND;\n"
           "FILE.pdf or FILE.png (each job rendered to pages), cups:QUEUE\n"
           "or cups: (each job rendered and sent to CUPS)",
           StorePrinterTarget(options.printer)},
          {"--paper", "SIZE",
           "paper of FILE.pdf, FILE.png and cups: targets: form (the form\n"
           "size of the run) or a paper libpaper knows (a4, letter, legal,\n"
           "a5, ...: the form at its top left); default the machine's\n"
           "(PAPERSIZE, /etc/papersize; letter where none is set)",
           StoreParsed(options.paper, targets::ParsePaper, targets::kPaperNames)},
          {"--margin", "INCHES", "the margin of a fixed paper (default 0.25)",
           StoreParsed(options.margin, render::ParseMargin, "inches from 0 to 2")},
          {"--sheet", "NAME",
           "print each label, insert or page into the next label of a sheet\n"
           "of labels (FILE.pdf, FILE.png and cups: targets): a template of\n"
           "glabels-data by brand and part, e.g. avery-5196 or \"Avery 5196\"",
           StoreText(options.sheet_options.sheet)},
          {"--fit", "", "with --sheet: scale a form larger than the label down to it",
           platform::SetFlag(options.sheet_options.fit)},
          {"--first-label", "N", "with --sheet: start on label N of the first sheet",
           StoreParsed(options.sheet_options.first_label, ParseLabelNumber,
                       "a label number from 1")},
          {"--offset", "DX,DY",
           "move everything printed on rendered paper right and down, in\n"
           "inches or with mm or in: 0.05,-0.1 or 1,-2.5mm",
           StoreParsed(options.sheet_options.offset, targets::ParseOffset,
                       "DX,DY in inches, or with mm or in")},
          {"--pins", "9|24",
           "the printer of FILE.pdf, FILE.png and cups: targets: 9 pins\n"
           "(default) or 24, whose ESC 3, J and j count in 1/180 inch",
           StoreParsed(options.pins, escp::ParsePins, "9 or 24")},
          {"--outlines", "", "with --sheet: draw the labels' outlines (trials on plain paper)",
           platform::SetFlag(options.sheet_options.outlines)},
          {"--sheets", "[PATTERN]",
           "list the label sheets (name, paper, label size, labels a sheet,\n"
           "description), those matching PATTERN (--sheets=PATTERN or an\n"
           "operand; * and ? allowed) or --label-size, then exit",
           OneMode(into.mode, "--sheets", TakeSheetsPattern(into)), true},
          {"--label-size", "WxH",
           "with --sheets: only labels of that size, 1/32 inch either way\n"
           "(inches, or with mm: 2.75x2.75, 70x37mm)",
           StoreParsed(into.label_size, sheets::ParseLabelSize, "WxH in inches or mm")},
          {"--defaults", "FILE",
           "the defaults to start with and to save with W, instead of\n"
           "PRNDEF.DEF: e.g. one of the ready-made forms (listing-letter.def,\n"
           "label-3.5.def, label-5.25.def, insert-5x5.def) in\n" +
               platform::FormsFolder(),
           StoreText(options.defaults)},
          {"--print", "WHAT",
           "print without the screen, then exit; WHAT is listing (every\n"
           "volume, from --volume on), volume, labels (every volume's, from\n"
           "--volume on), label or insert (of --volume)",
           OneMode(into.mode, "--print",
                   StoreParsed(into.command, PrintCommandNamed,
                               "listing, volume, labels, label or insert"))},
          {"--volume", "NAME", "the volume to print or to compare, by its name in any case",
           StoreText(into.volume)},
          {"--page-header", "on|off", "page headers, instead of the saved setting",
           StoreParsed(into.page_header, ParseOnOff, "on or off")},
          {"--wait", "SECONDS", "how long to wait for a printer that is not ready (default 0)",
           StoreParsed(into.wait_seconds, ParseSeconds, "seconds, 0 to 86400")},
          {"--find", "PATTERN",
           "search the catalogues without the screen, then exit: a line for\n"
           "each volume, folder, file, archive or member whose name matches\n"
           "(* and ? as in the view screen's Find, letters in any case;\n"
           "'*' for every name): path, size, date and comment, separated\n"
           "by tabs, after the catalogue's name when there are several",
           OneMode(into.mode, "--find", TakePattern(into))},
          {"--comment", "TEXT", "with --find: only entries whose comment holds TEXT (any case)",
           StoreText(into.comment)},
          {"--free", "BYTES", "with --find: only volumes with at least BYTES free",
           StoreParsed(into.free_bytes, ParseFreeBytes, "a number of bytes, 0 or more")},
          {"--size", "MIN..MAX",
           "with --find: only files, archives and members of MIN to MAX\n"
           "bytes (K, M, G after a number: 1024, 1024², 1024³); either end\n"
           "may be left out (10M.., ..512)",
           StoreParsed(into.size, ParseSizeRange, "MIN..MAX (either end left out: 10M.., ..512K)")},
          {"--date", "FROM..TO",
           "with --find: only entries dated FROM to TO, each YYYY-MM-DD;\n"
           "either end may be left out (1995-01-01..)",
           StoreParsed(into.date, ParseDateRange,
                       "FROM..TO of YYYY-MM-DD (either end left out: 1995-01-01..)")},
          {"--export", "FORMAT",
           "write the whole catalogue to standard output, then exit: csv,\n"
           "json, html (a page for a browser), text (an indented tree) or\n"
           "ncdu (the JSON export that ncdu -f and gdu -f open)",
           OneMode(into.mode, "--export",
                   StoreParsed(into.export_format, ExportFormatNamed,
                               "csv, json, html, text or ncdu"))},
          {"--output", "FILE",
           "with --export: write FILE instead, replaced whole or not at all\n"
           "(a device, FIFO or /dev/stdout is written as it is open; the\n"
           "catalogue read is refused)",
           StoreText(into.output)},
          {"--raw", "",
           "with --export csv: every field exactly, without the ' put before\n"
           "a field that begins with =, +, -, @, TAB or CR (which a\n"
           "spreadsheet would read as a formula)",
           platform::SetFlag(into.raw)},
          {"--diff", "",
           "compare catalogue OLD with NEW, volume by volume (matched by name\n"
           "in any case), then exit: a line for each difference, + (only in\n"
           "NEW), - (only in OLD) or ~ (size or date changed), a tab, then the\n"
           "path, size and date as --find writes them (for ~ the old ones,\n"
           "then the new); a volume in one catalogue only is one line",
           OneMode(into.mode, "--diff", platform::SetFlag(into.diff))},
          {"--duplicates", "",
           "list the files and archive members that agree on name and size,\n"
           "across the catalogues, then exit: a group of lines (path, size and\n"
           "date; the catalogue's name first when there are several) for\n"
           "each, a blank line after it, the most bytes wasted first",
           OneMode(into.mode, "--duplicates", platform::SetFlag(into.duplicates))},
          {"--by", "KEYS",
           "with --duplicates: what copies agree on, name, size and date,\n"
           "joined by commas (default name,size)",
           StoreParsed(into.by, ParseDuplicateKeys,
                       "name, size or date, or several of them joined by commas")},
          {"--color", "WHEN",
           "auto (default: in colour unless NO_COLOR is set and not empty),\n"
           "always or never: without colour the selection is reversed and\n"
           "the highlights are bold",
           StoreParsed(options.color, platform::ParseColorChoice, "auto, always or never")},
          {"--no-mouse", "",
           "leave the mouse to the terminal (by default the wheel scrolls, a\n"
           "click selects and a double click opens; Shift keeps the\n"
           "terminal's own selection)",
           platform::SetFlag(options.no_mouse)},
      },
      "SHEET OPTIONS (for FILE.pdf, FILE.png and cups: targets): [--sheet NAME [--fit]\n"
      "[--first-label N] [--outlines]] [--offset DX,DY] [--pins 9|24]\n"
      "Exit status of --print: 0 printed; 1 the run failed or was refused (a device\n"
      "error, the width check, not enough memory, a catalogue that cannot be read),\n"
      "or the catalogue is cut short (what it holds whole is printed); 2 bad usage, a\n"
      "defaults file that cannot be read or an unknown volume; 3 the printer was not\n"
      "ready; 128 + N ended by signal N (SIGTERM, SIGINT, SIGHUP, SIGQUIT), the print\n"
      "command with it.\n"
      "Exit status of --find: 0 something matched; 1 nothing did; 2 bad usage, a\n"
      "catalogue that cannot be read or is cut short (what it holds whole is\n"
      "searched) or output that cannot be written; 128 + N ended by signal N (SIGINT,\n"
      "SIGTERM, SIGHUP, SIGQUIT; SIGPIPE when the reader of the output goes away).\n"
      "Exit status of --export: 0 written; 1 the output could not be written (an\n"
      "--output FILE is then as it was) or the catalogue is cut short (what it holds\n"
      "whole is written); 2 bad usage, a catalogue that cannot be read or an --output\n"
      "that is the catalogue; 128 + N ended by signal N (SIGINT, SIGTERM, SIGHUP,\n"
      "SIGQUIT, an --output FILE then as it was; SIGPIPE when the reader of the output\n"
      "goes away).\n"
      "Exit status of --diff: 0 the same; 1 different; 2 bad usage, a catalogue that\n"
      "cannot be read or is cut short, no such volume or output that cannot be written.\n"
      "Exit status of --duplicates: 0 copies found; 1 none; 2 bad usage, a catalogue\n"
      "that cannot be read or is cut short, or output that cannot be written.\n"
      "Exit status of --sheets: 0 sheets listed; 1 none matched.\n"
      "An unknown --sheet or a --first-label past the sheet is bad usage (2); a form\n"
      "larger than the labels is refused (1) unless --fit is given.\n"
      "Settings: $XDG_CONFIG_HOME/catprint/catprint.conf (~/.config/catprint/...) may\n"
      "set sheet, offset, paper, margin and printer, one 'key = value' a line; the\n"
      "command line wins.\n"};
}

const std::vector<std::string>& OptionNames() {
  static const std::vector<std::string> names = [] {
    Parsing unused;
    std::vector<std::string> all;
    for (const platform::Option& option : Syntax(unused).options) all.push_back(option.name);
    all.insert(all.end(), {"--help", "--version"});
    return all;
  }();
  return names;
}

}  // namespace

std::string UsageText() {
  Parsing unused;
  return platform::HelpText(Syntax(unused));
}

std::optional<int> AnswerCommandLine(const CommandLineResult& result) {
  Parsing unused;
  return platform::AnswerArguments(Syntax(unused), result.parsed);
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  Parsing into;
  CommandLineResult result;
  result.parsed = platform::ParseArguments(args, Syntax(into).options);
  platform::ParsedArguments& parsed = result.parsed;
  if (parsed.outcome != platform::ParseOutcome::kRun) return result;
  CommandLine& options = into.options;
  if (!parsed.operands.empty()) options.catalog = parsed.operands.front();
  if (!into.find_pattern && (into.comment || into.free_bytes)) {
    parsed.Refuse("--comment and --free go with --find");
  }
  if (!into.find_pattern && (into.size || into.date)) {
    parsed.Refuse("--size and --date go with --find");
  }
  if (!into.export_format && into.output) parsed.Refuse("--output goes with --export");
  if (into.raw && into.export_format != ExportFormat::kCsv) {
    parsed.Refuse("--raw goes with --export csv");
  }
  if (!into.list_sheets && into.label_size) parsed.Refuse("--label-size goes with --sheets");
  if (into.list_sheets) {
    if (parsed.operands.size() > 1 || (into.sheets_pattern && !parsed.operands.empty())) {
      parsed.Refuse("--sheets takes one PATTERN");
    }
    if (!into.sheets_pattern && !parsed.operands.empty()) {
      into.sheets_pattern = parsed.operands.front();
    }
    options.sheets_listing = SheetsListing{into.sheets_pattern, into.label_size};
  }
  if (into.find_pattern) {
    if (parsed.operands.empty()) parsed.Refuse("--find needs a CATALOG");
    options.find = FindRequest{
        {*into.find_pattern, into.comment, into.free_bytes, into.size, into.date}, parsed.operands};
  }
  if (into.export_format) {
    if (parsed.operands.size() != 1) {
      parsed.Refuse(parsed.operands.empty() ? "--export needs a CATALOG"
                                            : "--export takes one CATALOG, not " +
                                                  std::to_string(parsed.operands.size()));
    }
    options.export_request =
        ExportRequest{*into.export_format, into.output, options.catalog.value_or(""), into.raw};
  }
  if (into.diff) {
    if (parsed.operands.size() != 2) parsed.Refuse("--diff takes two catalogues, OLD and NEW");
    options.diff = DiffRequest{parsed.operands.empty() ? "" : parsed.operands.front(),
                               parsed.operands.size() < 2 ? "" : parsed.operands[1], into.volume};
  }
  if (!into.duplicates && into.by) parsed.Refuse("--by goes with --duplicates");
  if (into.duplicates) {
    if (parsed.operands.empty()) parsed.Refuse("--duplicates needs a CATALOG");
    options.duplicates = DuplicatesRequest{into.by.value_or(DuplicateKeys{}), parsed.operands};
  }
  if (!into.command) {
    if ((into.volume && !into.diff) || into.page_header || into.wait_seconds) {
      parsed.Refuse("--volume, --page-header and --wait go with --print");
    }
  } else if (PrintsOneVolume(*into.command) && !into.volume) {
    parsed.Refuse("--print " + std::string(PrintCommandName(*into.command)) +
                  " needs --volume NAME");
  } else if (!options.catalog) {
    parsed.Refuse("--print needs a CATALOG");
  } else {
    options.batch =
        BatchPrint{*into.command, into.volume, into.page_header, into.wait_seconds.value_or(0)};
  }
  if (parsed.outcome == platform::ParseOutcome::kRun) result.options = std::move(options);
  return result;
}

}  // namespace catprint
