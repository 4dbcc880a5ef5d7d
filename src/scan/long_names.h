// The long names of today's disks and archives kept beside their DOS names: as the comment of an
// entry that has none, so listings, labels and searches show the name a person gave the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scan/volume_tree.h"

namespace catprint::scan {

// What an entry's long name becomes: its comment where the entry has none, or nothing.
enum class LongNames { kComment, kNone };

// "comment" or "none".
std::optional<LongNames> LongNamesFrom(std::string_view text);

// The long name (UTF-8 where it is, else PC bytes) as a comment holds it, what code page 437
// cannot hold as '?'; empty where the DOS name is that name in some letter case.
std::string LongNameOf(std::string_view long_name, std::string_view dos_name);

// With kComment, gives every entry that has a long name and no comment (no description, no path
// in its archive) its long name as its comment.
void CarryLongNames(Volume& volume, LongNames long_names);

}  // namespace catprint::scan
