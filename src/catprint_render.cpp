// catprint-render: turns a captured printer stream (the bytes of an LPT1.PRN target) into the
// pages an Epson printer would have printed: OUT.pdf, OUT.png (OUT-1.png, OUT-2.png, …) or
// OUT.txt (the text dump of the placed glyphs and bit images), or with --to grid each page as
// its grid of characters. The printer starts from its
// power-on state on continuous 8 1/2 × 11 inch paper, or the form given with --form, unless the
// stream sets a form length. The stream is read a block at a time and each page is written as
// it leaves the printer; a file takes the place of an older one only when the whole stream has
// rendered.
#include <charconv>
#include <cmath>
#include <cstdio>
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
#include "targets/file_outputs.h"
#include "targets/open_printer.h"
#include "targets/rendering_port.h"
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
  bool view = false;
  platform::ColorChoice color = platform::ColorChoice::kAuto;
};

// "3.5x1": inches to quarter inches, each side from a quarter inch (a form of no quarter
// would be the continuous paper) to 100 inches.
std::optional<platform::FormSize> ParseForm(std::string_view text) {
  const auto by = text.find('x');
  if (by == std::string_view::npos) return std::nullopt;
  double sides[2];
  const std::string_view parts[2] = {text.substr(0, by), text.substr(by + 1)};
  for (int i = 0; i < 2; ++i) {
    const char* end = parts[i].data() + parts[i].size();
    const auto [stop, error] = std::from_chars(parts[i].data(), end, sides[i]);
    if (error != std::errc{} || stop != end || !(sides[i] >= 0.25 && sides[i] <= 100)) {
      return std::nullopt;
    }
  }
  return platform::FormSize{static_cast<int>(std::lround(sides[0] * 4)),
                            static_cast<int>(std::lround(sides[1] * 4))};
}

std::optional<int> ParsePageLimit(std::string_view text) {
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
      {"[--form WxL] [--paper SIZE] [--margin INCHES] [--codepage CP] [--max-pages N] "
       "[--to FORMAT] IN OUT",
       "--view [--form WxL] [--codepage CP] [--max-pages N] [--color WHEN] IN"},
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
           "form (default: each page the size of the form), a4 or letter\n"
           "(the form inside a margin of a fixed sheet, shrunk to fit)",
           StoreParsed(into.settings.sheet.paper, render::ParsePaperSize, "form, a4 or letter")},
          {"--margin", "INCHES", "the margin of a4 and letter paper (default 0.25)",
           StoreParsed(into.settings.sheet.margin, render::ParseMargin, "inches from 0 to 2")},
          {"--codepage", "CP",
           "the characters of bytes 128-255: 437 (default), 850, 852, 866\n"
           "or kamenicky",
           StoreParsed(into.settings.code_page, escp::ParseCodePage,
                       "437, 850, 852, 866 or kamenicky")},
          {"--max-pages", "N", "fail, writing nothing, past N pages (default 100000)",
           StoreParsed(into.settings.max_pages, ParsePageLimit, "a number of pages from 1")},
          {"--to", "FORMAT", "pdf, png, txt or grid, instead of the one OUT's name ends in",
           StoreParsed(into.format, ParseOutputFormat, "pdf, png, txt or grid")},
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
      "--max-pages, or OUT cannot be written (no file is written then), 2 bad arguments.\n"};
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
    if (status_ == 0 && !platform::WriteStandardOutput(bytes)) status_ = platform::kStatusIoError;
  }
  std::uint8_t Status() const override { return status_; }
  std::uint8_t Deliver() override { return status_; }
  void Discard() override {}

  std::uint8_t status_ = 0;
};

// The text dump or the grids on standard output, a page at a time.
class StandardOutputText : public targets::PageOutput {
 public:
  using PageText = std::string (*)(const escp::Page& page, int number);
  explicit StandardOutputText(PageText text) : text_(text) {}
  bool Ready() override { return true; }
  void StartJob() override { pages_ = 0; }
  std::uint8_t AddPage(const escp::Page& page) override {
    return platform::WriteStandardOutput(text_(page, ++pages_)) ? 0 : platform::kStatusIoError;
  }
  std::uint8_t FinishJob() override { return 0; }
  void AbandonJob() override {}

 private:
  PageText text_;
  int pages_ = 0;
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

int Failure(const std::string& message) {
  platform::WriteMessage(kProgram, message);
  return 1;
}

// --view: the pager on the stream's pages, shown from the first as the rest are read.
int View(const std::string& in, const Arguments& args) {
  if (in == kStandardStream) {
    return platform::ReportUsageError(kProgram,
                                      "--view reads a file: standard input is the keyboard");
  }
  std::string error;
  const bool color = platform::DrawsInColor(args.color);
  std::unique_ptr<platform::Console> console = platform::OpenTerminalConsole(error, color);
  if (!console) return Failure(error);
  platform::InstallConsole(*console);
  UseMonochrome(!color);
  preview::PreviewPages pages;
  const auto printer = preview::MakePreviewPrinter(pages, args.settings);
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
  if (args.view) {
    if (parsed.operands.size() != 1) {
      return platform::ReportUsageError(kProgram, "--view needs an input file and no output");
    }
    return View(parsed.operands[0], args);
  }
  if (parsed.operands.size() != 2) {
    return platform::ReportUsageError(kProgram, "needs an input and an output file");
  }
  const std::string& in = parsed.operands[0];
  const std::string& out = parsed.operands[1];
  std::string refusal;
  auto output = OutputFor(out, args, refusal);
  if (!output) return platform::ReportUsageError(kProgram, refusal);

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
  if (status != 0) return Failure("cannot write " + NameOf(out, "standard output"));
  if (!printer.LastJobPrinted()) {
    return Failure(NameOf(in, "standard input") + " prints nothing: no page written");
  }
  return 0;
}
