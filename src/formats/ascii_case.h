// Letter case as DOS knows it: only the ASCII letters have two cases; PC letters (ç, é, ...) and
// every other byte stay as they are.
#pragma once

#include <cstddef>
#include <string_view>

namespace catprint::formats {

// Letters a to z become A to Z; everything else, accented letters included, stays.
constexpr char UpperLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char LowerLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether two texts differ only in the case of ASCII letters, as DOS compares names:
// "Descript.ion" is "DESCRIPT.ION".
constexpr bool SameInAnyCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperLetter(a[i]) != UpperLetter(b[i])) return false;
  }
  return true;
}

}  // namespace catprint::formats
