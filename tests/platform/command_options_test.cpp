#include "platform/command_options.h"

#include <gtest/gtest.h>

#include <charconv>

namespace catprint::platform {
namespace {

std::optional<int> ParseCount(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A program with one option of each kind.
struct Toy {
  std::optional<int> count;
  std::optional<std::string> name;
  bool quiet = false;

  std::vector<Option> Options() {
    return {{"--count", "N", "how many", StoreParsed(count, ParseCount, "a number")},
            {"--name", "TEXT", "what to call it", StoreText(name)},
            {"--quiet", "", "say nothing", SetFlag(quiet)}};
  }
};

TEST(CommandOptions, ReadsOptionsAndOperandsByTheConventions) {
  struct Case {
    std::vector<std::string> args;
    ParseOutcome outcome;
    std::vector<std::string> operands;
    std::optional<int> count;
    std::optional<std::string> name;
    bool quiet;
  };
  const Case cases[] = {
      {{"--count", "3", "in", "out"}, ParseOutcome::kRun, {"in", "out"}, 3, {}, false},
      {{"--count=3", "--name=a=b"}, ParseOutcome::kRun, {}, 3, "a=b", false},
      // Operands and options in any order; "-" is an operand; a value may begin with '-'.
      {{"in", "--quiet", "-", "--name", "-x"}, ParseOutcome::kRun, {"in", "-"}, {}, "-x", true},
      // "--" ends the options.
      {{"--", "--count", "-h"}, ParseOutcome::kRun, {"--count", "-h"}, {}, {}, false},
      // --help and -h, --version end the reading: what follows is not looked at.
      {{"-h", "--bogus"}, ParseOutcome::kHelp, {}, {}, {}, false},
      {{"--quiet", "--help"}, ParseOutcome::kHelp, {}, {}, {}, true},
      {{"--version", "--count"}, ParseOutcome::kVersion, {}, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Toy toy;
    const ParsedArguments parsed = ParseArguments(c.args, toy.Options());
    EXPECT_EQ(parsed.outcome, c.outcome);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.operands, c.operands);
    EXPECT_EQ(toy.count, c.count);
    EXPECT_EQ(toy.name, c.name);
    EXPECT_EQ(toy.quiet, c.quiet);
  }
}

TEST(CommandOptions, RefusesWithTheFirstUsageError) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
      {{"-x"}, "unrecognized option '-x'"},
      {{"-hx"}, "unrecognized option '-hx'"},
      {{"--count"}, "option '--count' needs a value"},
      {{"--name="}, "option '--name' needs a value"},
      {{"--quiet=yes"}, "option '--quiet' takes no value"},
      {{"--help=me"}, "option '--help' takes no value"},
      {{"--count", "many", "--bogus"}, "option '--count' takes a number, not 'many'"},
      // Long options are never abbreviated: adding one must not break another's prefix.
      {{"--coun=3"}, "unrecognized option '--coun=3'"},
  };
  for (const Case& c : cases) {
    Toy toy;
    const ParsedArguments parsed = ParseArguments(c.args, toy.Options());
    EXPECT_EQ(parsed.outcome, ParseOutcome::kUsageError) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(CommandOptions, HelpListsUsageOperandsAndOptionsInOneColumn) {
  Toy toy;
  const CommandSyntax syntax{"toy",
                             {"[--count N] IN OUT", "--quiet IN"},
                             {{"IN", "what to read;\n- reads standard input"}},
                             toy.Options(),
                             "Exit status: 0.\n"};
  EXPECT_EQ(HelpText(syntax),
            "usage: toy [--count N] IN OUT\n"
            "       toy --quiet IN\n"
            "  IN           what to read;\n"
            "               - reads standard input\n"
            "  --count N    how many\n"
            "  --name TEXT  what to call it\n"
            "  --quiet      say nothing\n"
            "  -h, --help   show this help and exit\n"
            "  --version    show the version and exit\n"
            "Exit status: 0.\n");
}

}  // namespace
}  // namespace catprint::platform
