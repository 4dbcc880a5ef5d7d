// The printer named on the command line (catprint --printer TARGET): FILE.pdf and FILE.png
// render each job to paper of our own making, cups:QUEUE (cups: for the default destination)
// sends it to CUPS, and every other target gets the printer's bytes as they are.
#pragma once

#include <memory>
#include <string_view>

#include "platform/printer_port.h"
#include "targets/rendering_port.h"

namespace catprint::targets {

// Whether a file name ends in the extension (".pdf"), in any case, after at least one character.
bool HasExtension(std::string_view name, std::string_view extension);

// Whether the target prints on rendered paper: FILE.pdf, FILE.png, cups:QUEUE.
bool RendersPages(std::string_view target);

std::unique_ptr<platform::PrinterPort> OpenPrinter(std::string_view target,
                                                   const RenderSettings& settings);

}  // namespace catprint::targets
