// catprint-render: turns a captured printer stream (the bytes of an LPT1.PRN target) into the
// pages an Epson printer would have printed: OUT.pdf, OUT.png (OUT-1.png, OUT-2.png, …) or
// OUT.txt (the text dump of the placed glyphs and bit images). The printer starts from its
// power-on state on continuous 8 1/2 × 11 inch paper, or the form given with --form, unless the
// stream sets a form length. Each page is written as it leaves the printer; the output takes the
// place of an older one only when the whole stream has rendered.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/option_value.h"
#include "escp/character_tables.h"
#include "platform/byte_file.h"
#include "platform/printer_port.h"
#include "platform/stop_signals.h"
#include "render/render.h"
#include "targets/file_outputs.h"
#include "targets/open_printer.h"
#include "targets/rendering_port.h"

namespace {

using namespace catprint;

constexpr std::string_view kUsage =
    "usage: catprint-render [--form WxL] [--paper SIZE] [--margin INCHES] [--codepage CP]\n"
    "                       [--max-pages N] IN OUT\n"
    "  IN            a captured printer stream (e.g. LPT1.PRN)\n"
    "  OUT           OUT.pdf, OUT.png (one image a page: OUT-1.png, OUT-2.png, ...) or\n"
    "                OUT.txt (a text dump: page, line, column, style and text of each run,\n"
    "                and the place, size and dots of each bit image)\n"
    "  --form WxL    the form the stream was printed on, in inches (quarters allowed):\n"
    "                3.5x1 for a label, 5x5 for an insert (default 8.5x11)\n"
    "  --paper SIZE  form (default: each page the size of the form), a4 or letter\n"
    "                (the form inside a margin of a fixed sheet, shrunk to fit)\n"
    "  --margin INCHES  the margin on a4 and letter paper (default 0.25; 0 to 2)\n"
    "  --codepage CP the characters of bytes 128-255: 437 (default), 850, 852, 866\n"
    "                or kamenicky\n"
    "  --max-pages N fail, writing nothing, past N pages (default 100000)\n"
    "  --help        show this help\n";

std::unique_ptr<targets::PageOutput> OutputFor(const std::string& out,
                                               const render::SheetLayout& sheet) {
  if (targets::HasExtension(out, ".pdf")) return targets::MakePdfFileOutput(out, sheet);
  if (targets::HasExtension(out, ".png")) return targets::MakePngFilesOutput(out, sheet);
  if (targets::HasExtension(out, ".txt")) return targets::MakeDumpFileOutput(out);
  return nullptr;
}

// A decimal number from low to high, the whole text.
std::optional<double> ParseNumber(std::string_view text, double low, double high) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end || !(value >= low && value <= high)) return std::nullopt;
  return value;
}

// "3.5x1": inches to quarter inches, each side above 0 and at most 100 inches.
std::optional<platform::FormSize> ParseForm(std::string_view text) {
  const auto by = text.find('x');
  if (by == std::string_view::npos) return std::nullopt;
  double sides[2];
  const std::string_view parts[2] = {text.substr(0, by), text.substr(by + 1)};
  for (int i = 0; i < 2; ++i) {
    const char* end = parts[i].data() + parts[i].size();
    const auto [stop, error] = std::from_chars(parts[i].data(), end, sides[i]);
    if (error != std::errc{} || stop != end || !(sides[i] > 0 && sides[i] <= 100)) {
      return std::nullopt;
    }
  }
  return platform::FormSize{static_cast<int>(std::lround(sides[0] * 4)),
                            static_cast<int>(std::lround(sides[1] * 4))};
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "catprint-render: %s\n%s", message.c_str(), std::string(kUsage).c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  targets::RenderSettings settings;
  platform::FormSize form{};  // the printer's continuous paper
  std::vector<std::string> names;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(std::string(kUsage).c_str(), stdout);
      return 0;
    }
    std::string value;
    if (arg == "--form" || arg.starts_with("--form=")) {
      if (!OptionValue(args, i, "--form", value)) return UsageError("--form needs a size");
      const auto size = ParseForm(value);
      if (!size) return UsageError("bad value for --form: '" + value + "' (inches, e.g. 3.5x1)");
      form = *size;
    } else if (arg == "--paper" || arg.starts_with("--paper=")) {
      if (!OptionValue(args, i, "--paper", value)) return UsageError("--paper needs a size");
      const auto size = render::ParsePaperSize(value);
      if (!size) return UsageError("bad value for --paper: '" + value + "' (form, a4 or letter)");
      settings.sheet.paper = *size;
    } else if (arg == "--margin" || arg.starts_with("--margin=")) {
      if (!OptionValue(args, i, "--margin", value)) return UsageError("--margin needs inches");
      const auto inches = ParseNumber(value, 0, render::kMaxMarginInches);
      if (!inches) return UsageError("bad value for --margin: '" + value + "' (inches, 0 to 2)");
      settings.sheet.margin = *inches;
    } else if (arg == "--codepage" || arg.starts_with("--codepage=")) {
      if (!OptionValue(args, i, "--codepage", value)) return UsageError("--codepage needs a name");
      const auto page = escp::ParseCodePage(value);
      if (!page) {
        return UsageError("bad value for --codepage: '" + value +
                          "' (437, 850, 852, 866 or kamenicky)");
      }
      settings.code_page = *page;
    } else if (arg == "--max-pages" || arg.starts_with("--max-pages=")) {
      if (!OptionValue(args, i, "--max-pages", value)) {
        return UsageError("--max-pages needs a number");
      }
      const auto pages = ParseNumber(value, 1, 1e9);
      if (!pages || *pages != std::floor(*pages)) {
        return UsageError("bad value for --max-pages: '" + value + "' (1 to 1000000000)");
      }
      settings.max_pages = static_cast<int>(*pages);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option '" + arg + "'");
    } else {
      names.push_back(arg);
    }
  }
  if (names.size() != 2) return UsageError("needs an input and an output file");
  const std::string& in = names[0];
  const std::string& out = names[1];
  auto output = OutputFor(out, settings.sheet);
  if (!output) return UsageError("'" + out + "' must end in .pdf, .png or .txt");

  // Stopped by a signal, the run leaves no file behind, not even a temporary one.
  platform::CatchStopSignals();
  targets::RenderingPort printer(std::move(output), settings);
  printer.BeginJob(form);
  std::string reason;
  const bool read = platform::ReadFileBlocks(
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
    std::fprintf(stderr, "catprint-render: cannot read %s: %s\n", in.c_str(), reason.c_str());
    return 1;
  }
  const std::uint8_t status = printer.EndJob();
  if (printer.LastJobTooLong()) {
    std::fprintf(stderr,
                 "catprint-render: %s prints more than %d pages (--max-pages): nothing written\n",
                 in.c_str(), settings.max_pages);
    return 1;
  }
  if (status != 0) {
    std::fprintf(stderr, "catprint-render: cannot write %s\n", out.c_str());
    return 1;
  }
  if (!printer.LastJobPrinted()) {
    std::fprintf(stderr, "catprint-render: %s prints nothing: no page written\n", in.c_str());
    return 1;
  }
  return 0;
}
