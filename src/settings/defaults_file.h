// The defaults file: the print-order table, printer codes, flags, form size, printer name and
// set-up string, kept between runs.
#pragma once

#include <string>
#include <string_view>

namespace catprint {

// Reads the file into Settings, FormfeedAfterVolume, ArcPrint and PrinterName; a file that cannot
// be opened changes nothing. Reports nothing.
void ReadDefaults(std::string_view name);
// Writes the file from them; a failed write leaves the previous file whole. Reports nothing.
void WriteDefaults(std::string_view name);

// The file a name of the defaults file reaches, whatever its letter case ("PRNDEF.DEF" and
// "prndef.def" reach the same one): an existing file whose name differs only in case, else the
// name with its file name in capitals.
std::string DefaultsFilePath(std::string_view name);

}  // namespace catprint
