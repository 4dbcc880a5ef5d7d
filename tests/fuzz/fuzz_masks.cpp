// The filename mask matcher on arbitrary masks and names. The first byte of the input is the
// mask's length (cut to what follows), then the mask, then the name. Only what the matcher's rules
// promise is checked: a mask of stars matches every name; a mask without a star matches position
// by position, '?' for any one character and for nothing once the name has ended; a name without
// wildcards matches itself; and taking the first occurrence without backtracking may miss a match
// but never makes one that a backtracking matcher would not find.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "masks/masks.h"

namespace catprint {
namespace {

// Only the first 80 characters of a mask are used.
constexpr std::size_t kMaskCut = 80;
// The backtracking matcher costs mask length times name length.
constexpr std::size_t kLongestCheckedName = 256;

bool IsWildcard(char c) {
  return c == '*' || c == '?';
}

bool StarFreeMatch(std::string_view name, std::string_view mask) {
  if (name.size() > mask.size()) return false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '?') continue;
    if (i >= name.size() || mask[i] != name[i]) return false;
  }
  return true;
}

// Every way of matching: '*' takes any run, '?' one character, or nothing at the end of the name.
bool BacktrackingMatch(std::string_view name, std::string_view mask) {
  const std::size_t m = mask.size(), n = name.size();
  // matches[j]: mask[i..] matches name[j..], for i from the end of the mask down.
  std::vector<char> matches(n + 1, 0), next(n + 1, 0);
  matches[n] = 1;
  for (std::size_t i = m; i-- > 0;) {
    next.swap(matches);
    for (std::size_t j = n + 1; j-- > 0;) {
      const char c = mask[i];
      bool ok;
      if (c == '*') {
        ok = next[j] || (j < n && matches[j + 1]);
      } else if (c == '?') {
        ok = j < n ? next[j + 1] : next[j];
      } else {
        ok = j < n && name[j] == c && next[j + 1];
      }
      matches[j] = ok;
    }
  }
  return matches[0];
}

}  // namespace
}  // namespace catprint

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t mask_length = std::min<std::size_t>(data[0], rest.size());
  const std::string_view mask = rest.substr(0, mask_length);
  const std::string_view name = rest.substr(mask_length);
  const std::string_view used = mask.substr(0, std::min(mask.size(), kMaskCut));

  const bool matches = MatchMask(name, mask);
  if (used.find('*') == std::string_view::npos) FUZZ_CHECK(matches == StarFreeMatch(name, used));
  if (!used.empty() && used.find_first_not_of('*') == std::string_view::npos) FUZZ_CHECK(matches);
  if (matches && name.size() <= kLongestCheckedName) FUZZ_CHECK(BacktrackingMatch(name, used));

  FUZZ_CHECK(MatchMask(name, "*"));
  FUZZ_CHECK(MatchMask(name, "**"));
  if (name.size() <= kMaskCut && std::none_of(name.begin(), name.end(), IsWildcard)) {
    FUZZ_CHECK(MatchMask(name, name));
  }
  return 0;
}
