// The defaults file: the print-order table, printer codes, flags, form size, printer name and
// set-up string, kept between runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace catprint {

// Reads the file into settings; a file that cannot be opened changes nothing. Reports nothing.
void ReadDefaults(std::string_view name, SettingsRecord& settings);
// Writes the file from settings; a failed write leaves the previous file whole. Reports nothing.
void WriteDefaults(std::string_view name, const SettingsRecord& settings);

// The defaults file of the run: start-up reads it and the W keys of the settings screens write
// it (R reads it again). "PRNDEF.DEF" in the current directory, or the file named with
// catprint --defaults FILE.
const std::string& DefaultsFileName();
// A file named by the user is used as named: found in any letter case when it exists, created
// with the name as given when it does not.
void UseDefaultsFile(std::string name);

// Why the defaults file the user named cannot be read ("cannot read defaults file FILE:
// REASON"); none when it can be, or when the user named none: a missing PRNDEF.DEF is no fault,
// but a mistyped name must not pass for the built-in defaults unnoticed.
std::optional<std::string> UnreadableDefaultsFile();

// The file a name of the defaults file reaches, whatever its letter case ("PRNDEF.DEF" and
// "prndef.def" reach the same one): an existing file whose name differs only in case, else the
// name with its file name in capitals.
std::string DefaultsFilePath(std::string_view name);

}  // namespace catprint
