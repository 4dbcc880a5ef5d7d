// DOS short names for Linux names: upper case 8.3 names in code page 437, unique in their folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catprint::scan {

// Letters, digits, ! # $ % & ' ( ) - @ ^ _ ` { } ~ and the PC characters from 128 up.
bool AllowedInName(std::uint8_t code);

// The 8.3 form of one name: leading dots dropped, the extension the part after the last dot,
// both parts in upper case with every character DOS does not allow as '_', the base cut to 8
// characters and the extension to 3. exact: nothing but letter case was lost.
struct DosNameForm {
  std::string base;
  std::string extension;
  bool exact = false;
};
DosNameForm DosNameFormOf(std::string_view linux_name);

// The short names of one folder's entries, in the order given, which decides who keeps a name:
// an exact form that no earlier name took stays as it is; every other name gets the first free
// "~N" (LONGNA~1.TXT, LONGNA~2.TXT), its base cut to make room.
std::vector<std::string> ShortNames(const std::vector<std::string_view>& linux_names);

}  // namespace catprint::scan
