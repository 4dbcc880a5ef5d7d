#include "targets/open_printer.h"

#include <string>

#include "platform/printer_target.h"
#include "targets/cups_output.h"
#include "targets/file_outputs.h"
#include "targets/rendering_port.h"

namespace catprint::targets {
namespace {

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() <= tail.size()) return false;
  text.remove_prefix(text.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    if (c != tail[i]) return false;
  }
  return true;
}

std::unique_ptr<platform::PrinterPort> Rendering(std::unique_ptr<PageOutput> output) {
  return std::make_unique<RenderingPort>(std::move(output));
}

}  // namespace

std::unique_ptr<platform::PrinterPort> OpenPrinter(std::string_view target,
                                                   render::PaperSize paper) {
  constexpr std::string_view kCups = "cups:";
  if (target.starts_with('|')) return platform::OpenPrinterTarget(target);
  if (target.starts_with(kCups)) {
    return Rendering(MakeCupsOutput(std::string(target.substr(kCups.size())), paper));
  }
  if (EndsWithNoCase(target, ".pdf"))
    return Rendering(MakePdfFileOutput(std::string(target), paper));
  if (EndsWithNoCase(target, ".png"))
    return Rendering(MakePngFilesOutput(std::string(target), paper));
  return platform::OpenPrinterTarget(target);
}

}  // namespace catprint::targets
