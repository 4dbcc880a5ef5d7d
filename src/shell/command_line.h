// The command line: catprint [--memory BYTES] [--printer TARGET] [CATALOG]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace catprint {

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::uint32_t> memory;
  std::optional<std::string> printer;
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
