#include "platform/command_options.h"

#include <algorithm>
#include <cstdio>

#include "platform/messages.h"

namespace catprint::platform {
namespace {

constexpr std::string_view kHelpName = "--help";
constexpr std::string_view kVersionName = "--version";
// Labels up to this long line their texts up in one column; a longer one takes the room it needs.
constexpr std::size_t kLabelColumnMax = 18;

struct HelpEntry {
  std::string label;
  std::string text;
};

const Option* FindOption(const std::vector<Option>& options, std::string_view name) {
  for (const Option& option : options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

void Take(const Option& option, const std::string& value, ParsedArguments& parsed) {
  const std::string problem = option.take(value);
  if (!problem.empty()) parsed.Refuse("option " + Quoted(option.name) + " " + problem);
}

// One long option, arg as typed; i moves onto a value taken from the next argument.
void ReadLongOption(const std::vector<std::string>& args, std::size_t& i,
                    const std::vector<Option>& options, ParsedArguments& parsed) {
  const std::string& arg = args[i];
  const std::size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  const bool joined = equals != std::string::npos;
  const bool help = name == kHelpName, version = name == kVersionName;
  const Option* option = FindOption(options, name);
  if (!option && !help && !version) return parsed.Refuse("unrecognized option " + Quoted(arg));
  if (!option || option->value_name.empty()) {
    if (joined) return parsed.Refuse("option " + Quoted(name) + " takes no value");
    if (help) parsed.outcome = ParseOutcome::kHelp;
    if (version) parsed.outcome = ParseOutcome::kVersion;
    if (option) Take(*option, {}, parsed);
    return;
  }
  if (option->value_optional && !joined) return Take(*option, {}, parsed);
  std::string value;
  if (joined) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    value = args[++i];
  }
  if (value.empty()) return parsed.Refuse("option " + Quoted(name) + " needs a value");
  Take(*option, value, parsed);
}

void AppendEntries(std::string& text, const std::vector<HelpEntry>& entries) {
  std::size_t width = 0;
  for (const HelpEntry& entry : entries) {
    if (entry.label.size() <= kLabelColumnMax) width = std::max(width, entry.label.size());
  }
  const std::string indent(2 + width + 2, ' ');
  for (const HelpEntry& entry : entries) {
    std::string line = "  " + entry.label + "  ";
    if (line.size() < indent.size()) line.resize(indent.size(), ' ');
    std::string_view rest = entry.text;
    for (;;) {
      const std::size_t end = rest.find('\n');
      text += line;
      text += rest.substr(0, end);
      text += '\n';
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
      line = indent;
    }
  }
}

}  // namespace

void ParsedArguments::Refuse(std::string message) {
  if (message.empty() || outcome == ParseOutcome::kUsageError) return;
  outcome = ParseOutcome::kUsageError;
  error = std::move(message);
}

ParsedArguments ParseArguments(const std::vector<std::string>& args,
                               const std::vector<Option>& options) {
  ParsedArguments parsed;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size() && parsed.outcome == ParseOutcome::kRun; ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg == "-" || !arg.starts_with('-')) {
      parsed.operands.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "-h") {
      parsed.outcome = ParseOutcome::kHelp;
    } else if (arg.starts_with("--")) {
      ReadLongOption(args, i, options, parsed);
    } else {
      parsed.Refuse("unrecognized option " + Quoted(arg));
    }
  }
  return parsed;
}

std::string HelpText(const CommandSyntax& syntax) {
  std::string text;
  for (std::size_t i = 0; i < syntax.usage.size(); ++i) {
    text += i == 0 ? "usage: " : "       ";
    text += syntax.program + " " + syntax.usage[i] + "\n";
  }
  std::vector<HelpEntry> entries;
  for (const Operand& operand : syntax.operands) entries.push_back({operand.name, operand.help});
  for (const Option& option : syntax.options) {
    std::string label = option.name;
    if (!option.value_name.empty()) label += " " + option.value_name;
    entries.push_back({label, option.help});
  }
  entries.push_back({"-h, --help", "show this help and exit"});
  entries.push_back({"--version", "show the version and exit"});
  AppendEntries(text, entries);
  text += syntax.epilogue;
  return text;
}

std::optional<int> AnswerArguments(const CommandSyntax& syntax, const ParsedArguments& parsed) {
  switch (parsed.outcome) {
    case ParseOutcome::kRun:
      return std::nullopt;
    case ParseOutcome::kHelp:
      std::fputs(HelpText(syntax).c_str(), stdout);
      return 0;
    case ParseOutcome::kVersion:
      std::printf("%s %s\n", syntax.program.c_str(), CATPRINT_VERSION);
      return 0;
    case ParseOutcome::kUsageError:
      break;
  }
  return ReportUsageError(syntax.program, parsed.error);
}

int ReportUsageError(std::string_view program, std::string_view message) {
  WriteMessage(program, message);
  const int length = static_cast<int>(program.size());
  std::fprintf(stderr, "Try '%.*s --help'.\n", length, program.data());
  return kUsageExitStatus;
}

TakeOption StoreText(std::optional<std::string>& target) {
  return [&target](const std::string& value) {
    target = value;
    return std::string();
  };
}

TakeOption SetFlag(bool& flag) {
  return [&flag](const std::string&) {
    flag = true;
    return std::string();
  };
}

}  // namespace catprint::platform
