// The command line: catprint [--memory BYTES] [--printer TARGET] [--paper SIZE] [CATALOG]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/render.h"

namespace catprint {

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::uint32_t> memory;
  std::optional<std::string> printer;
  // The paper a rendering printer (FILE.pdf, FILE.png, cups:) prints on.
  render::PaperSize paper = render::PaperSize::kForm;
  // The first argument that is not an option; further ones are ignored.
  std::optional<std::string> catalog;
};

struct CommandLineResult {
  CommandLine options;
  std::string error;  // empty when the arguments are good
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace catprint
