// catprint-render: turns a captured printer stream (the bytes of an LPT1.PRN target) into the
// pages an Epson printer would have printed: OUT.pdf, OUT.png (OUT-1.png, OUT-2.png, …) or
// OUT.txt (the text dump of the placed glyphs). The printer starts from its power-on state on
// continuous 8 1/2 × 11 inch paper, or the form given with --form, unless the stream sets a
// form length.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/option_value.h"
#include "escp/dump.h"
#include "platform/byte_file.h"
#include "platform/printer_port.h"
#include "render/render.h"
#include "targets/file_outputs.h"
#include "targets/open_printer.h"
#include "targets/rendering_port.h"

namespace {

using namespace catprint;

constexpr std::string_view kUsage =
    "usage: catprint-render [--form WxL] [--paper SIZE] IN OUT\n"
    "  IN            a captured printer stream (e.g. LPT1.PRN)\n"
    "  OUT           OUT.pdf, OUT.png (one image a page: OUT-1.png, OUT-2.png, ...) or\n"
    "                OUT.txt (a text dump: page, line, column, style and text of each run)\n"
    "  --form WxL    the form the stream was printed on, in inches (quarters allowed):\n"
    "                3.5x1 for a label, 5x5 for an insert (default 8.5x11)\n"
    "  --paper SIZE  form (default: each page the size of the form), a4 or letter\n"
    "                (the form at the top left of a fixed sheet)\n"
    "  --help        show this help\n";

// OUT.txt: every page's dump, in one file.
class DumpOutput : public targets::PageOutput {
 public:
  explicit DumpOutput(std::string path) : path_(std::move(path)) {}
  bool Ready() override { return true; }
  void StartJob() override {}
  void AddPage(const escp::Page& page) override { text_ += escp::DumpPage(page, ++pages_); }
  std::uint8_t FinishJob() override {
    if (pages_ == 0) return 0;
    return platform::ReplaceFile(path_, text_) == 0 ? 0 : platform::kStatusIoError;
  }

 private:
  std::string path_;
  std::string text_;
  int pages_ = 0;
};

std::unique_ptr<targets::PageOutput> OutputFor(const std::string& out, render::PaperSize paper) {
  if (targets::HasExtension(out, ".pdf")) return targets::MakePdfFileOutput(out, paper);
  if (targets::HasExtension(out, ".png")) return targets::MakePngFilesOutput(out, paper);
  if (targets::HasExtension(out, ".txt")) return std::make_unique<DumpOutput>(out);
  return nullptr;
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
  render::PaperSize paper = render::PaperSize::kForm;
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
      paper = *size;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option '" + arg + "'");
    } else {
      names.push_back(arg);
    }
  }
  if (names.size() != 2) return UsageError("needs an input and an output file");
  const std::string& in = names[0];
  const std::string& out = names[1];
  auto output = OutputFor(out, paper);
  if (!output) return UsageError("'" + out + "' must end in .pdf, .png or .txt");

  std::string bytes;
  std::string reason;
  if (!platform::ReadWholeFile(in, bytes, reason)) {
    std::fprintf(stderr, "catprint-render: cannot read %s: %s\n", in.c_str(), reason.c_str());
    return 1;
  }
  targets::RenderingPort printer(std::move(output));
  printer.BeginJob(form);
  std::size_t accepted = 0;
  printer.PrintBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), accepted);
  if (printer.EndJob() != 0) {
    std::fprintf(stderr, "catprint-render: cannot write %s\n", out.c_str());
    return 1;
  }
  if (!printer.LastJobPrinted()) {
    std::fprintf(stderr, "catprint-render: %s prints nothing: no page written\n", in.c_str());
    return 1;
  }
  return 0;
}
