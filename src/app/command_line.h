// The command line: catprint [OPTION]... [CATALOG], and for printing without the screen
// catprint --print WHAT [--volume NAME] [--page-header on|off] [--wait SECONDS] ... CATALOG;
// for searching catprint --find PATTERN [--comment TEXT] [--free BYTES] CATALOG..., and for
// exporting catprint --export FORMAT [--output FILE] CATALOG; for comparing catprint --diff OLD
// NEW [--volume NAME] and catprint --duplicates [--by KEYS] CATALOG...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "escp/interpreter.h"
#include "export/duplicates.h"
#include "export/exports.h"
#include "export/search.h"
#include "platform/command_options.h"
#include "platform/terminal_console.h"
#include "print/print_commands.h"
#include "render/render.h"
#include "targets/paper_choice.h"
#include "targets/sheet_choice.h"

namespace catprint {

// catprint --print: one print run without the screen.
struct BatchPrint {
  PrintCommand command = PrintCommand::kListing;
  // The volume, by name; without it a run of every volume starts at the first.
  std::optional<std::string> volume;
  // Overrides the saved page-header switch (what H changes on the view screen).
  std::optional<bool> page_header;
  // How long a printer that is not ready is waited for.
  int wait_seconds = 0;
};

// catprint --find: the search of one or more catalogues without the screen.
struct FindRequest {
  FindQuery query;
  std::vector<std::string> catalogs;
};

// catprint --export: the whole catalogue for other programs.
struct ExportRequest {
  ExportFormat format = ExportFormat::kCsv;
  // The file to replace whole; standard output without it.
  std::optional<std::string> output;
  std::string catalog;
  // CSV fields exactly, without the ' that keeps a spreadsheet from reading a formula.
  bool raw = false;
};

// catprint --diff: what changed from one catalogue to another.
struct DiffRequest {
  std::string old_catalog;
  std::string new_catalog;
  // The volume to compare, by its name in any case; every volume without it.
  std::optional<std::string> volume;
};

// catprint --duplicates: the files and members that agree on the keys, across the catalogues.
struct DuplicatesRequest {
  DuplicateKeys keys;
  std::vector<std::string> catalogs;
};

// catprint --sheets: the label sheets the machine knows, listed.
struct SheetsListing {
  std::optional<std::string> pattern;
  std::optional<std::pair<double, double>> label_size;  // points
};

struct CommandLine {
  std::optional<std::uint32_t> memory;
  std::optional<std::string> printer;
  // The defaults file to read at start-up and write with W, instead of PRNDEF.DEF.
  std::optional<std::string> defaults;
  // The paper a rendering printer (FILE.pdf, FILE.png, cups:) prints on; none given, the
  // settings file's or the machine's.
  std::optional<targets::PaperChoice> paper;
  // The margin of a fixed paper, inches; none given, the settings file's or the default.
  std::optional<double> margin;
  // The printer a rendering target stands for: ESC 3, J, j and A in its units.
  escp::Pins pins = escp::Pins::k9;
  // The sheet of labels the rendering printers print onto, and how.
  targets::SheetOptions sheet_options;
  // Whether the screen is drawn in colour.
  platform::ColorChoice color = platform::ColorChoice::kAuto;
  // The terminal's mouse is left to the terminal (--no-mouse).
  bool no_mouse = false;
  // The first argument that is not an option; further ones are ignored.
  std::optional<std::string> catalog;
  std::optional<BatchPrint> batch;
  std::optional<FindRequest> find;
  std::optional<ExportRequest> export_request;
  std::optional<DiffRequest> diff;
  std::optional<DuplicatesRequest> duplicates;
  std::optional<SheetsListing> sheets_listing;
};

struct CommandLineResult {
  CommandLine options;
  // Whether to run, to show the help or the version, or the usage error.
  platform::ParsedArguments parsed;
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// The help or the version on standard output, a usage error on standard error: the exit
// status; none when the program is to run.
std::optional<int> AnswerCommandLine(const CommandLineResult& result);

}  // namespace catprint
