// DOS short names for long names, made the way Windows makes them on a FAT disk: upper case 8.3
// names in code page 437, unique in their folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catprint::scan {

// The base of the names made for names with nothing left to make one of: NONAME~1.
inline constexpr std::string_view kNamelessBase = "NONAME";

// Letters, digits, ! # $ % & ' ( ) - @ ^ _ ` { } ~ and the PC characters from 128 up.
bool AllowedInName(std::uint8_t code);

// The 8.3 form of one name, as Windows forms it: the dots and blanks at its end dropped (no
// Windows name has them), then every blank and every dot but the one before the extension (the
// part after the last dot); both parts in upper case, a character outside code page 437 as its
// nearest letter (Ł as L) or '_', one DOS does not allow as '_'; the base cut to 8 characters and
// the extension to 3. A name with nothing left has the base NONAME.
// lossy: more than letter case and the dots and blanks at the end was lost, so the name is given
// a number (~1). exact: nothing but letter case was lost.
struct DosNameForm {
  std::string base;
  std::string extension;
  bool lossy = false;
  bool exact = false;
};
DosNameForm DosNameFormOf(std::string_view long_name);

// The short names of one folder's entries, in the order given, which decides who keeps a name:
// a form that lost nothing and that no earlier name took stays as it is; every other name gets
// the first free "~N" (LONGNA~1.TXT, LONGNA~2.TXT), its base cut to make room.
std::vector<std::string> ShortNames(const std::vector<std::string_view>& long_names);

// Whether short_name is long_name itself, in some letter case: README.TXT is readme.txt, so a
// listing needs no more than the short name.
bool IsNameInAnyCase(std::string_view short_name, std::string_view long_name);

}  // namespace catprint::scan
