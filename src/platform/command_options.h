// The command lines of the three programs, each read from one table of its options, by the
// conventions of the GNU tools: "--opt=value" or "--opt value", options and operands in any
// order, "--" ends the options, "-" is an operand, --help (or -h) and --version print on
// standard output and exit 0, and a usage error is "prog: message" and "Try 'prog --help'." on
// standard error with exit status 2.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catprint::platform {

inline constexpr int kUsageExitStatus = 2;

// What an option does with its value (empty for an option that takes none): nothing to say when
// the value is good, else what is wrong, to follow "option '--name' " ("takes on or off, not
// 'yes'").
using TakeOption = std::function<std::string(const std::string& value)>;

struct Option {
  std::string name;        // "--paper"
  std::string value_name;  // "SIZE"; empty for an option that takes no value
  std::string help;        // its text in --help; each '\n' starts another line of it
  TakeOption take;
  // The value may be left out; it is then given only joined ("--sheets=avery"), and take gets
  // an empty one when there is none.
  bool value_optional = false;
};

struct Operand {
  std::string name;  // "IN"
  std::string help;
};

struct CommandSyntax {
  std::string program;             // "catprint-render"
  std::vector<std::string> usage;  // the forms of the command line, after the program's name
  std::vector<Operand> operands;
  std::vector<Option> options;  // --help and --version come with every program
  std::string epilogue;         // the lines after the options (the exit statuses)
};

enum class ParseOutcome { kRun, kHelp, kVersion, kUsageError };

struct ParsedArguments {
  ParseOutcome outcome = ParseOutcome::kRun;
  std::vector<std::string> operands;
  std::string error;  // with kUsageError: the message, without the program's name

  // Makes it a usage error (the first one found is the one reported).
  void Refuse(std::string message);
};

// Reads the arguments (without the program's name) by the options; the options take their
// values as they come. --help and --version end the reading.
ParsedArguments ParseArguments(const std::vector<std::string>& args,
                               const std::vector<Option>& options);

std::string HelpText(const CommandSyntax& syntax);

// Prints the help or the version (on standard output, status 0) or the usage error (on
// standard error, status 2); none when the program is to run.
std::optional<int> AnswerArguments(const CommandSyntax& syntax, const ParsedArguments& parsed);
// Prints "prog: message" and "Try 'prog --help'." on standard error; returns status 2.
int ReportUsageError(std::string_view program, std::string_view message);

// Takes a value through parse (text to an optional value) into target; a value parse refuses
// is described by what the option takes ("form, a4 or letter").
template <typename Target, typename Parse>
TakeOption StoreParsed(Target& target, Parse parse, std::string takes) {
  return [&target, parse, takes](const std::string& value) -> std::string {
    auto parsed = parse(value);
    if (!parsed) return "takes " + takes + ", not '" + value + "'";
    target = *parsed;
    return {};
  };
}
// Takes the value as it is.
TakeOption StoreText(std::optional<std::string>& target);
// An option without a value that sets a flag.
TakeOption SetFlag(bool& flag);

}  // namespace catprint::platform
