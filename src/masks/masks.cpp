#include "masks/masks.h"

namespace catprint {

namespace {

bool IsWildcard(char c) {
  return c == '*' || c == '?';
}

// Index of the first mask of the list that matches name, 0 when none does. Empty masks are
// skipped; a mask of blanks is an ordinary mask.
int FirstMatchingMask(const std::array<std::string, kMaskCount + 1>& masks, std::string_view name) {
  for (int k = 1; k <= kMaskCount; ++k) {
    if (!masks[k].empty() && MatchMask(name, masks[k])) return k;
  }
  return 0;
}

}  // namespace

bool PassesMasks(const SettingsRecord& masks, std::string_view name) {
  bool passes = true;
  if (masks.UseExcludeMasks) passes = FirstMatchingMask(masks.ExcludeMasks, name) == 0;
  // When both lists are on, the include list alone decides.
  if (masks.UseIncludeMasks) passes = FirstMatchingMask(masks.IncludeMasks, name) != 0;
  return passes;
}

bool MatchMask(std::string_view name, std::string_view pattern) {
  if (pattern.size() > 80) pattern = pattern.substr(0, 80);
  const std::size_t m = pattern.size();
  const std::size_t n = name.size();
  // 0-based positions: p in the pattern, q in the name.
  std::size_t p = 0;
  std::size_t q = 0;
  bool ok = true;
  while (ok && p < m && q < n) {
    const char c = pattern[p];
    if (c == '*') {
      std::size_t run = 0;
      while (p + 1 + run < m && !IsWildcard(pattern[p + 1 + run])) ++run;
      if (run > 0) {
        // The first occurrence of the literal run is taken and never revised.
        const int r = FindSubstring(name.substr(q), pattern.substr(p + 1, run));
        if (r < 0) {
          ok = false;
        } else {
          q += static_cast<std::size_t>(r) + run;
          p += run + 1;
        }
      } else if (p + 1 < m) {
        ++p;  // a star right before another wildcard matches nothing
      } else {
        q = n;  // a final star takes the rest of the name
        ++p;
      }
    } else if (c == '?' || c == name[q]) {
      ++p;
      ++q;
    } else {
      ok = false;
    }
  }
  // Wildcards left at the end of the pattern match nothing.
  if (ok) {
    while (p < m && IsWildcard(pattern[p])) ++p;
  }
  return ok && p >= m && q >= n;
}

int FindSubstring(std::string_view text, std::string_view sequence) {
  if (sequence.empty() || sequence.size() > text.size()) return -1;
  const std::size_t at = text.find(sequence);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace catprint
