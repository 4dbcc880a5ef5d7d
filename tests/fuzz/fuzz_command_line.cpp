// The command line parser on arbitrary arguments: the input split at NUL bytes. A line that
// parses without an error must be consistent (a batch print has a catalogue, a one-volume
// command its volume, a wait within its range), and written back in the long "--option=value"
// form it must parse again to the same options.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "fuzz_check.h"
#include "print/print_commands.h"

namespace catprint {
namespace {

bool SameBatch(const std::optional<BatchPrint>& a, const std::optional<BatchPrint>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->command == b->command && a->volume == b->volume && a->page_header == b->page_header &&
         a->wait_seconds == b->wait_seconds;
}

std::optional<std::string> PaperName(const CommandLine& options) {
  if (!options.paper) return std::nullopt;
  return options.paper->name;
}

bool SameOptions(const CommandLine& a, const CommandLine& b) {
  return a.memory == b.memory && a.printer == b.printer && a.defaults == b.defaults &&
         PaperName(a) == PaperName(b) && a.catalog == b.catalog && SameBatch(a.batch, b.batch);
}

std::vector<std::string> WrittenBack(const CommandLine& options) {
  std::vector<std::string> args;
  if (options.memory) args.push_back("--memory=" + std::to_string(*options.memory));
  if (options.printer) args.push_back("--printer=" + *options.printer);
  if (options.defaults) args.push_back("--defaults=" + *options.defaults);
  if (const auto paper = PaperName(options)) args.push_back("--paper=" + *paper);
  if (const auto& batch = options.batch) {
    args.push_back("--print=" + std::string(PrintCommandName(batch->command)));
    if (batch->volume) args.push_back("--volume=" + *batch->volume);
    if (batch->page_header)
      args.push_back(*batch->page_header ? "--page-header=on" : "--page-header=off");
    args.push_back("--wait=" + std::to_string(batch->wait_seconds));
  }
  if (options.catalog) {
    args.emplace_back("--");
    args.push_back(*options.catalog);
  }
  return args;
}

}  // namespace
}  // namespace catprint

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint;
  std::vector<std::string> args;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t nul = rest.find('\0');
    args.emplace_back(rest.substr(0, nul));
    rest.remove_prefix(nul == std::string_view::npos ? rest.size() : nul + 1);
  }

  const CommandLineResult result = ParseCommandLine(args);
  if (result.parsed.outcome != platform::ParseOutcome::kRun) {
    FUZZ_CHECK((result.parsed.outcome == platform::ParseOutcome::kUsageError) ==
               !result.parsed.error.empty());
    return 0;
  }
  const CommandLine& options = result.options;
  if (const auto& batch = options.batch) {
    FUZZ_CHECK(options.catalog.has_value());
    if (PrintsOneVolume(batch->command)) FUZZ_CHECK(batch->volume && !batch->volume->empty());
    FUZZ_CHECK(batch->wait_seconds >= 0 && batch->wait_seconds <= 86400);
  }
  if (options.printer) FUZZ_CHECK(!options.printer->empty());
  if (options.defaults) FUZZ_CHECK(!options.defaults->empty());

  const CommandLineResult again = ParseCommandLine(WrittenBack(options));
  FUZZ_CHECK(again.parsed.outcome == platform::ParseOutcome::kRun);
  FUZZ_CHECK(SameOptions(again.options, options));
  return 0;
}
