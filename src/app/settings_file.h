// The user's settings file, $XDG_CONFIG_HOME/catprint/catprint.conf (~/.config/catprint/...):
// defaults for the options sheet, offset, paper, margin and printer, one "key = value" a line,
// '#' starting a comment line. The command line wins over it. (The defaults file of the forms,
// PRNDEF.DEF, is another thing and stays as it is.)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"

namespace catprint {

// The settings of text (the file named path) into what the command line left unset; a bad
// line is the error "PATH:LINE: what is wrong".
std::optional<std::string> ApplySettings(std::string_view text, const std::string& path,
                                         CommandLine& options);
// The user's file, when there is one.
std::optional<std::string> ApplySettingsFile(CommandLine& options);

}  // namespace catprint
