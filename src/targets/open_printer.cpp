#include "targets/open_printer.h"

#include <string>

#include "platform/printer_target.h"
#include "targets/cups_output.h"
#include "targets/file_outputs.h"
#include "targets/rendering_port.h"

namespace catprint::targets {
namespace {

std::unique_ptr<platform::PrinterPort> Rendering(std::unique_ptr<PageOutput> output,
                                                 const RenderSettings& settings) {
  return std::make_unique<RenderingPort>(std::move(output), settings);
}

}  // namespace

bool HasExtension(std::string_view name, std::string_view extension) {
  if (name.size() <= extension.size()) return false;
  name.remove_prefix(name.size() - extension.size());
  for (std::size_t i = 0; i < extension.size(); ++i) {
    const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
    if (c != extension[i]) return false;
  }
  return true;
}

bool RendersPages(std::string_view target) {
  return !target.starts_with('|') && (target.starts_with("cups:") || HasExtension(target, ".pdf") ||
                                      HasExtension(target, ".png"));
}

std::unique_ptr<platform::PrinterPort> OpenPrinter(std::string_view target,
                                                   const RenderSettings& settings) {
  constexpr std::string_view kCups = "cups:";
  const std::string name(target);
  if (target.starts_with('|')) return platform::OpenPrinterTarget(target);
  if (target.starts_with(kCups)) {
    return Rendering(MakeCupsOutput(name.substr(kCups.size()), settings.sheet), settings);
  }
  if (HasExtension(target, ".pdf")) {
    return Rendering(MakePdfFileOutput(name, settings.sheet), settings);
  }
  if (HasExtension(target, ".png")) {
    return Rendering(MakePngFilesOutput(name, settings.sheet), settings);
  }
  return platform::OpenPrinterTarget(target);
}

}  // namespace catprint::targets
