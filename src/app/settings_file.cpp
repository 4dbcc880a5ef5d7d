#include "app/settings_file.h"

#include "platform/byte_file.h"
#include "platform/user_folders.h"
#include "render/paper_size.h"

namespace catprint {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// What is wrong with the setting at where ("FILE:LINE"); empty when it was taken (or the
// command line had it). A paper given on the command line sets the file's sheet aside: the
// forms go onto that paper.
std::string Take(std::string_view key, const std::string& value, const std::string& where,
                 bool paper_given, CommandLine& options) {
  if (key == "sheet") {
    if (!options.sheet_options.sheet && !paper_given) {
      options.sheet_options.sheet = value;
      options.sheet_options.sheet_origin = where;
    }
  } else if (key == "offset") {
    const auto offset = targets::ParseOffset(value);
    if (!offset) return "offset takes DX,DY in inches, or with mm or in, not '" + value + "'";
    if (!options.sheet_options.offset) options.sheet_options.offset = offset;
  } else if (key == "paper") {
    const auto paper = targets::ParsePaper(value);
    if (!paper) return "paper takes " + std::string(targets::kPaperNames) + ", not '" + value + "'";
    if (!options.paper) options.paper = paper;
  } else if (key == "margin") {
    const auto margin = render::ParseMargin(value);
    if (!margin) return "margin takes inches from 0 to 2, not '" + value + "'";
    if (!options.margin) options.margin = margin;
  } else if (key == "printer") {
    if (value.starts_with('|') && value.find_first_not_of(" \t", 1) == std::string::npos) {
      return "printer needs a command after '|'";
    }
    if (!options.printer) options.printer = value;
  } else {
    return "unknown setting '" + std::string(key) +
           "' (the settings are sheet, offset, paper, margin and printer)";
  }
  return {};
}

}  // namespace

std::optional<std::string> ApplySettings(std::string_view text, const std::string& path,
                                         CommandLine& options) {
  int number = 0;
  const bool paper_given = options.paper.has_value();
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (line.empty() || line.starts_with('#')) continue;
    const std::string where = path + ":" + std::to_string(number);
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return where + ": not 'key = value'";
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string value(Trimmed(line.substr(equals + 1)));
    if (value.empty()) return where + ": " + std::string(key) + " has no value";
    if (const std::string problem = Take(key, value, where, paper_given, options);
        !problem.empty()) {
      return where + ": " + problem;
    }
  }
  return std::nullopt;
}

std::optional<std::string> ApplySettingsFile(CommandLine& options) {
  const std::string folder = platform::UserConfigFolder();
  if (folder.empty()) return std::nullopt;
  const std::string path = folder + "/catprint.conf";
  if (!platform::FileExists(path)) return std::nullopt;
  std::string text, reason;
  if (!platform::ReadWholeFile(path, text, reason)) return "cannot read " + path + ": " + reason;
  return ApplySettings(text, path, options);
}

}  // namespace catprint
