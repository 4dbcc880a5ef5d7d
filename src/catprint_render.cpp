// catprint-render: turns a captured printer stream (the bytes of an LPT1.PRN target) into the
// pages an Epson printer would have printed: OUT.pdf, OUT.png (OUT-1.png, OUT-2.png, …) or
// OUT.txt (the text dump of the placed glyphs and bit images), or with --to grid each page as
// its grid of characters. The printer starts from its
// power-on state on continuous 8 1/2 × 11 inch paper, or the form given with --form, unless the
// stream sets a form length. The stream is read a block at a time and each page is written as
// it leaves the printer; a file takes the place of an older one only when the whole stream has
// rendered.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "escp/character_tables.h"
#include "escp/dump.h"
#include "escp/grid.h"
#include "platform/byte_file.h"
#include "platform/command_options.h"
#include "platform/console.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "platform/stop_signals.h"
#include "platform/terminal_console.h"
#include "preview/pager.h"
#include "preview/preview_pages.h"
#include "render/paper_size.h"
#include "render/render.h"
#include "sheets/sheet_library.h"
#include "targets/file_outputs.h"
#include "targets/open_printer.h"
#include "targets/paper_choice.h"
#include "targets/rendering_port.h"
#include "targets/sheet_choice.h"
#include "ui/colors.h"

namespace {

using namespace catprint;

constexpr const char* kProgram = "catprint-render";
constexpr std::string_view kStandardStream = "-";

enum class OutputFormat { kPdf, kPng, kText, kGrid };

std::optional<OutputFormat> ParseOutputFormat(std::string_view text) {
  if (text == "pdf") return OutputFormat::kPdf;
  if (text == "png") return OutputFormat::kPng;
  if (text == "txt") return OutputFormat::kText;
  if (text == "grid") return OutputFormat::kGrid;
  return std::nullopt;
}

// What the options set.
struct Arguments {
  targets::RenderSettings settings;
  platform::FormSize form{};  // the printer's continuous paper
  std::optional<OutputFormat> format;
  targets::SheetOptions sheet_options;
  bool calibration = false;
  bool list_sheets = false;
  std::optional<std::string> sheets_pattern;
  std::optional<std::pair<double, double>> label_size;
  bool view = false;
  platform::ColorChoice color = platform::ColorChoice::kAuto;
};

// "3.5x1": inches to quarter inches, each side from a quarter inch (a form of no quarter
// would be the continuous paper) to 100 inches; "90x25mm" in millimetres.
std::optional<platform::FormSize> ParseForm(std::string_view text) {
  const auto size = sheets::ParseLabelSize(text);
  if (!size) return std::nullopt;
  const double sides[2] = {size->first / sheets::kPointsPerInch,
                           size->second / sheets::kPointsPerInch};
  for (const double side : sides) {
    if (!(side >= 0.25 && side <= 100)) return std::nullopt;
  }
  return platform::FormSize{static_cast<int>(std::lround(sides[0] * 4)),
                            static_cast<int>(std::lround(sides[1] * 4))};
}

// A count from 1: pages, a label's number.
std::optional<int> ParseCount(std::string_view text) {
  int pages = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, pages);
  if (error != std::errc{} || stop != end || pages < 1) return std::nullopt;
  return pages;
}

platform::CommandSyntax Syntax(Arguments& into) {
  using platform::StoreParsed;
  return {
      kProgram,
      {"[--form WxL] [--paper SIZE] [--margin INCHES] [--codepage CP] [--pins 9|24]\n"
       "                       [--max-pages N] [--to FORMAT] [--sheet NAME [--fit]\n"
       "                       [--first-label N] [--outlines]] [--offset DX,DY] IN OUT",
       "--calibration --sheet NAME [--offset DX,DY] OUT", "--sheets [PATTERN] [--label-size WxH]",
       "--view [--form WxL] [--codepage CP] [--pins 9|24] [--max-pages N] [--sheet NAME]\n"
       "                       [--first-label N] [--color WHEN] IN"},
      {{"IN", "a captured printer stream (e.g. LPT1.PRN); - reads standard input"},
       {"OUT",
        "OUT.pdf, OUT.png (one image a page: OUT-1.png, OUT-2.png, ...) or\n"
        "OUT.txt (a text dump: page, line, column, style and text of each run,\n"
        "and the place, size and dots of each bit image);\n"
        "or with --to grid any name (each page as its grid of characters, one\n"
        "a printer column and line, pages separated by form feeds);\n"
        "- writes the PDF (or with --to txt or grid the text) to standard output"}},
      {
          {"--form", "WxL",
           "the form the stream was printed on, in inches (quarters allowed):\n"
           "3.5x1 for a label, 5x5 for an insert (default 8.5x11)",
           StoreParsed(into.form, ParseForm, "inches from 0.25 to 100, e.g. 3.5x1")},
          {"--paper", "SIZE",
           "form (default: each page the size of the form) or a paper\n"
           "libpaper knows: a4, letter, legal, a5, ... (the form inside a\n"
           "margin of a fixed sheet, shrunk to fit)",
           [&into](const std::string& value) -> std::string {
             const auto paper = targets::ParsePaper(value);
             if (!paper)
               return "takes " + std::string(targets::kPaperNames) + ", not '" + value + "'";
             into.settings.sheet.paper = paper->sheet;
             return {};
           }},
          {"--margin", "INCHES", "the margin of a fixed paper (default 0.25)",
           StoreParsed(into.settings.sheet.margin, render::ParseMargin, "inches from 0 to 2")},
          {"--codepage", "CP",
           "the characters of bytes 128-255: 437 (default), 850, 852, 866\n"
           "or kamenicky",
           StoreParsed(into.settings.code_page, escp::ParseCodePage,
                       "437, 850, 852, 866 or kamenicky")},
          {"--pins", "9|24",
           "the printer the stream was written for: 9 (default) or 24 pins,\n"
           "whose ESC 3, J and j count in 1/180 inch and ESC A in 1/60",
           StoreParsed(into.settings.pins, escp::ParsePins, "9 or 24")},
          {"--max-pages", "N", "fail, writing nothing, past N pages (default 100000)",
           StoreParsed(into.settings.max_pages, ParseCount, "a number of pages from 1")},
          {"--to", "FORMAT", "pdf, png, txt or grid, instead of the one OUT's name ends in",
           StoreParsed(into.format, ParseOutputFormat, "pdf, png, txt or grid")},
          {"--sheet", "NAME",
           "put each page (form) into the next label of a sheet of labels:\n"
           "a template of glabels-data by brand and part (avery-5196)",
           platform::StoreText(into.sheet_options.sheet)},
          {"--fit", "", "with --sheet: scale a form larger than the label down to it",
           platform::SetFlag(into.sheet_options.fit)},
          {"--first-label", "N", "with --sheet: start on label N of the first sheet",
           StoreParsed(into.sheet_options.first_label, ParseCount, "a label number from 1")},
          {"--offset", "DX,DY",
           "move everything printed right and down, in inches or with mm\n"
           "or in: 0.05,-0.1 or 1,-2.5mm",
           StoreParsed(into.sheet_options.offset, targets::ParseOffset,
                       "DX,DY in inches, or with mm or in")},
          {"--outlines", "", "with --sheet: draw the labels' outlines",
           platform::SetFlag(into.sheet_options.outlines)},
          {"--calibration", "",
           "with --sheet, and OUT alone: a calibration page of the sheet\n"
           "(label outlines, a cross at each centre, rulers in in and mm)",
           platform::SetFlag(into.calibration)},
          {"--sheets", "[PATTERN]",
           "list the label sheets (those matching PATTERN, given as\n"
           "--sheets=PATTERN or an operand, or --label-size), then exit",
           [&into](const std::string& value) {
             into.list_sheets = true;
             if (!value.empty()) into.sheets_pattern = value;
             return std::string();
           },
           true},
          {"--label-size", "WxH", "with --sheets: only labels of that size (inches, or with mm)",
           StoreParsed(into.label_size, sheets::ParseLabelSize, "WxH in inches or mm")},
          {"--view", "",
           "show the pages in the terminal, one character a printer column\n"
           "and line, as they come (Esc leaves)",
           platform::SetFlag(into.view)},
          {"--color", "WHEN",
           "with --view: auto (in colour unless NO_COLOR is set and not empty),\n"
           "always or never",
           StoreParsed(into.color, platform::ParseColorChoice, "auto, always or never")},
      },
      "Exit status: 0 done, 1 IN cannot be read, prints nothing or more pages than\n"
      "--max-pages, a form larger than the labels of --sheet (without --fit), or OUT\n"
      "cannot be written (no file is written then), 2 bad arguments (an unknown sheet,\n"
      "a --first-label past it); with --sheets 0 listed, 1 none matched.\n"};
}

// A PDF on standard output, written as it is made: what a failure leaves there is cut short,
// and the exit status says so.
class StandardOutputPdf : public targets::PdfJobOutput {
 public:
  using PdfJobOutput::PdfJobOutput;
  bool Ready() override { return true; }

 private:
  std::uint8_t Open() override { return 0; }
  void Write(std::string_view bytes) override {
    if (status_ == 0 && !platform::WriteStandardOutput(bytes)) {
      status_ = platform::kStatusIoError;
      reason_ = std::strerror(errno);
    }
  }
  std::uint8_t Status() const override { return status_; }
  std::uint8_t Deliver() override { return status_; }
  void Discard() override {}
  std::string FailureReason() const override { return reason_; }

  std::uint8_t status_ = 0;
  std::string reason_;
};

// The text dump or the grids on standard output, a page at a time.
class StandardOutputText : public targets::PageOutput {
 public:
  using PageText = std::string (*)(const escp::Page& page, int number);
  explicit StandardOutputText(PageText text) : text_(text) {}
  bool Ready() override { return true; }
  void StartJob() override { pages_ = 0; }
  std::uint8_t AddPage(const escp::Page& page) override {
    if (platform::WriteStandardOutput(text_(page, ++pages_))) return 0;
    reason_ = std::strerror(errno);
    return platform::kStatusIoError;
  }
  std::uint8_t FinishJob() override { return 0; }
  void AbandonJob() override {}
  std::string FailureReason() const override { return reason_; }

 private:
  PageText text_;
  int pages_ = 0;
  std::string reason_;
};

// The output for OUT in the format asked for or named by OUT's ending (PDF for "-"); none,
// with the reason, when they do not go together.
std::unique_ptr<targets::PageOutput> OutputFor(const std::string& out, const Arguments& args,
                                               std::string& refusal) {
  const render::SheetLayout& sheet = args.settings.sheet;
  std::optional<OutputFormat> format = args.format;
  if (!format && out == kStandardStream) format = OutputFormat::kPdf;
  if (!format && targets::HasExtension(out, ".pdf")) format = OutputFormat::kPdf;
  if (!format && targets::HasExtension(out, ".png")) format = OutputFormat::kPng;
  if (!format && targets::HasExtension(out, ".txt")) format = OutputFormat::kText;
  if (!format) {
    refusal = "'" + out + "' must end in .pdf, .png or .txt, or name the format with --to";
    return nullptr;
  }
  switch (*format) {
    case OutputFormat::kPdf:
      if (out != kStandardStream) return targets::MakePdfFileOutput(out, sheet);
      // Binary bytes would garble the terminal.
      if (platform::StandardOutputIsTerminal()) {
        refusal = "a PDF is not written to a terminal: redirect the standard output";
        return nullptr;
      }
      return std::make_unique<StandardOutputPdf>(sheet);
    case OutputFormat::kPng:
      // The images are named after OUT, one a page.
      if (!targets::HasExtension(out, ".png")) {
        refusal = "PNG pages go to files OUT-1.png, OUT-2.png, ...: OUT must end in .png";
        return nullptr;
      }
      return targets::MakePngFilesOutput(out, sheet);
    case OutputFormat::kText:
      if (out == kStandardStream) return std::make_unique<StandardOutputText>(escp::DumpPage);
      return targets::MakeDumpFileOutput(out);
    case OutputFormat::kGrid:
      if (out == kStandardStream) return std::make_unique<StandardOutputText>(escp::GridPage);
      return targets::MakeGridFileOutput(out);
  }
  return nullptr;
}

bool ReadInput(const std::string& in, const std::function<bool(std::string_view)>& take,
               std::string& reason) {
  if (in == kStandardStream) return platform::ReadStandardInputBlocks(take, reason);
  return platform::ReadFileBlocks(in, take, reason);
}

std::string NameOf(const std::string& file, std::string_view stream) {
  return file == kStandardStream ? std::string(stream) : file;
}

void Note(const std::string& message) {
  platform::WriteMessage(kProgram, message);
}

int Failure(const std::string& message) {
  Note(message);
  return 1;
}

// The calibration page: one sheet, its marks alone.
int Calibration(std::unique_ptr<targets::PageOutput> output, const std::string& out) {
  platform::CatchStopSignals();
  if (!output->Ready()) return Failure(output->NotReadyReason());
  output->StartJob();
  escp::Page nothing;  // the smallest form, which every label holds
  nothing.width = 1;
  nothing.length = 1;
  if (output->AddPage(nothing) != 0 || output->FinishJob() != 0) {
    output->AbandonJob();
    return Failure("cannot write " + NameOf(out, "standard output"));
  }
  return 0;
}

// --view: the pager on the stream's pages, shown from the first as the rest are read.
int View(const std::string& in, const Arguments& args) {
  if (in == kStandardStream) {
    return platform::ReportUsageError(kProgram,
                                      "--view reads a file: standard input is the keyboard");
  }
  targets::RenderSettings rendering = args.settings;
  const targets::SheetChoice sheet =
      targets::ApplySheetOptions(args.sheet_options, rendering.sheet);
  for (const std::string& note : sheet.notes) Note(note);
  if (!sheet.error.empty()) return platform::ReportUsageError(kProgram, sheet.error);
  std::string error;
  const bool color = platform::DrawsInColor(args.color);
  std::unique_ptr<platform::Console> console = platform::OpenTerminalConsole(error, color);
  if (!console) return Failure(error);
  platform::InstallConsole(*console);
  UseMonochrome(!color);
  preview::PreviewPages pages;
  pages.labels = rendering.sheet.labels;
  pages.first_label = rendering.sheet.first_label;
  const auto printer = preview::MakePreviewPrinter(pages, rendering);
  std::string problem;
  {
    preview::Pager pager(pages);
    printer->BeginJob(args.form);
    std::string reason;
    const bool read = ReadInput(
        in,
        [&](std::string_view block) {
          std::size_t accepted = 0;
          printer->PrintBytes(reinterpret_cast<const std::uint8_t*>(block.data()), block.size(),
                              accepted);
          return pager.Poll();
        },
        reason);
    printer->EndJob();
    pages.complete = true;
    if (!read && !pager.Left()) problem = "cannot read " + in + ": " + reason;
    if (printer->LastJobTooLong()) {
      problem = in + " prints more than " + std::to_string(args.settings.max_pages) +
                " pages (--max-pages): the first ones are shown";
    }
    if (!pager.Left()) {
      if (!problem.empty()) pager.Say(problem);
      pager.Run();
    }
  }
  console.reset();
  return problem.empty() ? 0 : Failure(problem);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  const platform::CommandSyntax syntax = Syntax(args);
  const platform::ParsedArguments parsed =
      platform::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), syntax.options);
  if (const auto status = platform::AnswerArguments(syntax, parsed)) return *status;
  if (args.list_sheets) {
    if (parsed.operands.size() > (args.sheets_pattern ? 0 : 1)) {
      return platform::ReportUsageError(kProgram, "--sheets takes one PATTERN");
    }
    if (!args.sheets_pattern && !parsed.operands.empty()) args.sheets_pattern = parsed.operands[0];
    std::vector<std::string> notes;
    const int status = targets::ListSheets(args.sheets_pattern, args.label_size, notes);
    for (const std::string& note : notes) Note(note);
    return status;
  }
  if (args.view) {
    if (parsed.operands.size() != 1) {
      return platform::ReportUsageError(kProgram, "--view needs an input file and no output");
    }
    return View(parsed.operands[0], args);
  }
  if (args.label_size)
    return platform::ReportUsageError(kProgram, "--label-size goes with --sheets");
  const std::size_t operands = args.calibration ? 1 : 2;
  if (parsed.operands.size() != operands) {
    return platform::ReportUsageError(kProgram, args.calibration
                                                    ? "--calibration needs an output file alone"
                                                    : "needs an input and an output file");
  }
  if (args.calibration && !args.sheet_options.sheet) {
    return platform::ReportUsageError(kProgram, "--calibration needs --sheet NAME");
  }
  const targets::SheetChoice sheet =
      targets::ApplySheetOptions(args.sheet_options, args.settings.sheet);
  for (const std::string& note : sheet.notes) Note(note);
  if (!sheet.error.empty()) return platform::ReportUsageError(kProgram, sheet.error);
  render::SheetLayout& layout = args.settings.sheet;
  layout.calibration = args.calibration;
  const escp::Paper form = targets::PaperOfForm(args.form);
  escp::Page form_page;
  form_page.width = form.width;
  form_page.length = form.length;
  std::string refusal;
  if (!args.calibration && !render::FormFitsLayout(layout, render::FormOf(form_page), refusal)) {
    return Failure(refusal + " (--form)");
  }
  if (const std::string warning = render::OffsetWarning(layout, render::FormOf(form_page));
      !warning.empty()) {
    Note("warning: " + warning);
  }
  const std::string in = args.calibration ? "" : parsed.operands[0];
  const std::string& out = parsed.operands.back();
  auto output = OutputFor(out, args, refusal);
  if (!output) return platform::ReportUsageError(kProgram, refusal);
  if (args.calibration) return Calibration(std::move(output), out);

  // Stopped by a signal, the run leaves no file behind, not even a temporary one.
  platform::CatchStopSignals();
  targets::RenderingPort printer(std::move(output), args.settings);
  printer.BeginJob(args.form);
  std::string reason;
  const bool read = ReadInput(
      in,
      [&printer](std::string_view block) {
        std::size_t accepted = 0;
        printer.PrintBytes(reinterpret_cast<const std::uint8_t*>(block.data()), block.size(),
                           accepted);
        return !platform::StopRequested();
      },
      reason);
  if (platform::StopRequested()) {
    printer.AbandonJob();
    platform::StopWithSignal();
  }
  if (!read) {
    printer.AbandonJob();
    return Failure("cannot read " + NameOf(in, "standard input") + ": " + reason);
  }
  const std::uint8_t status = printer.EndJob();
  if (printer.LastJobTooLong()) {
    return Failure(NameOf(in, "standard input") + " prints more than " +
                   std::to_string(args.settings.max_pages) +
                   " pages (--max-pages): nothing written");
  }
  if (printer.LastJobPageTooFull()) {
    return Failure(NameOf(in, "standard input") + " puts more on one page than a page holds (" +
                   std::to_string(targets::kMostCharactersOnAPage) + " characters, " +
                   std::to_string(targets::kMostDotBytesOnAPage >> 20) +
                   " MiB of dots): nothing written");
  }
  if (status != 0) {
    const std::string reason = printer.FailureReason();
    return Failure("cannot write " + NameOf(out, "standard output") +
                   (reason.empty() ? "" : ": " + reason));
  }
  if (!printer.LastJobPrinted()) {
    return Failure(NameOf(in, "standard input") + " prints nothing: no page written");
  }
  return 0;
}
