// The include and exclude filename masks and the wildcard matcher.
#pragma once

#include <string_view>

#include "settings/settings.h"

namespace catprint {

// Whether a name passes the masks that masks puts in force (its include and exclude lists and
// their two flags).
bool PassesMasks(const SettingsRecord& masks, std::string_view name);
// Whether the whole name matches the pattern: '*' and '?' wildcards, first occurrence, no
// backtracking.
bool MatchMask(std::string_view name, std::string_view pattern);
// 0-based offset of the first occurrence of sequence in text; -1 when none, when sequence is
// empty or longer than text.
int FindSubstring(std::string_view text, std::string_view sequence);

}  // namespace catprint
