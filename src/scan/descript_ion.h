// DESCRIPT.ION, the DOS way of giving files a comment: a file of that name in a folder holds one
// line per described file, its name (in any case, in double quotes when it holds blanks), blanks
// and the description.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace catprint::scan {

inline constexpr std::string_view kDescriptionFile = "DESCRIPT.ION";

// Whether a file of this name, in any case, holds its folder's descriptions.
bool IsDescriptionFile(std::string_view name);

// Descriptions by name in upper case, each in code page 437 and cut to the comment's 80
// characters. The file is taken as UTF-8 when it is valid UTF-8, else as PC bytes.
using Descriptions = std::unordered_map<std::string, std::string>;
Descriptions ParseDescriptions(std::string_view text);

// The description of a file by its Linux name or, failing that, its DOS name; empty when none.
std::string_view DescriptionOf(const Descriptions& descriptions, std::string_view linux_name,
                               std::string_view dos_name);

}  // namespace catprint::scan
