#include "compare/entry_changes.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace catprint::compare {
namespace {

bool SamePath(const EntryStamp& a, const EntryStamp& b) {
  return a.name == b.name && a.folder == b.folder;
}

bool SameStamp(const EntryStamp& a, const EntryStamp& b) {
  return a.size == b.size && a.date == b.date;
}

// An entry of a listing with the first 16 bytes of its name as two numbers that compare as the
// bytes do (those past its end as zeros), and the name's length: names that differ in those bytes
// compare by the numbers, and when one of two that agree in them is at most 16 bytes long, it is
// the start of the other, and they compare by their lengths. Putting a folder in order and
// pairing two folders so seldom look at the names themselves.
struct KeyedEntry {
  std::uint64_t high;
  std::uint64_t low;
  std::size_t length;
  std::size_t index;
};

// The n bytes (at most 8) at text as a number that compares as they do, those after them zeros;
// read in at most two loads that may overlap, so no byte goes through memory.
std::uint64_t BigEndian(const char* text, std::size_t n) {
  const auto load = [text]<typename T>(T, std::size_t at) {
    T value;
    std::memcpy(&value, text + at, sizeof value);
    return std::uint64_t{value};
  };
  std::uint64_t value = 0;
  if (n == 8) {
    value = load(std::uint64_t{}, 0);
  } else if (n >= 4) {
    value = load(std::uint32_t{}, 0) | load(std::uint32_t{}, n - 4) << 8 * (n - 4);
  } else if (n >= 2) {
    value = load(std::uint16_t{}, 0) | load(std::uint16_t{}, n - 2) << 8 * (n - 2);
  } else if (n == 1) {
    value = static_cast<std::uint8_t>(text[0]);
  }
  static_assert(std::endian::native == std::endian::little);
  return __builtin_bswap64(value);
}

KeyedEntry Keyed(std::string_view name, std::size_t index) {
  const std::size_t n = name.size();
  return {BigEndian(name.data(), std::min<std::size_t>(n, 8)),
          n > 8 ? BigEndian(name.data() + 8, std::min<std::size_t>(n - 8, 8)) : 0, n, index};
}

// How the names of a and b (of the listings they come from) compare: below 0, 0 or above.
int CompareNames(const KeyedEntry& a, const std::vector<EntryStamp>& a_stamps, const KeyedEntry& b,
                 const std::vector<EntryStamp>& b_stamps) {
  if (a.high != b.high) return a.high < b.high ? -1 : 1;
  if (a.low != b.low) return a.low < b.low ? -1 : 1;
  if (a.length <= 16 || b.length <= 16) return a.length < b.length ? -1 : a.length > b.length;
  return a_stamps[a.index].name.compare(b_stamps[b.index].name);
}

// The entries of one folder in a listing's path order: [begin, end) of the order.
struct FolderGroup {
  std::string_view folder;
  std::size_t begin;
  std::size_t end;
};

// A listing's entries in the order of their paths: by folder, the folders in the order of their
// paths, and in each folder by name; entries of one path in the listing's order. The entries of
// a folder come in runs: a walk leaves a folder for each folder below it and comes back to it,
// which is found among the few folders it is in. So only the folders are sorted by their paths,
// the entries are placed by folder in one pass, and then each folder whose names are not in
// order already is sorted.
class PathOrder {
 public:
  explicit PathOrder(const std::vector<EntryStamp>& stamps) {
    // Each run of entries with its folder's number, one for each folder met, of those the walk
    // is in.
    struct Run {
      std::size_t folder;
      std::size_t begin;
      std::size_t end;
    };
    std::vector<Run> runs;
    std::vector<std::string_view> folders;
    std::vector<std::size_t> walk_is_in;
    const auto same_view = [](std::string_view a, std::string_view b) {
      return a.data() == b.data() && a.size() == b.size();
    };
    for (std::size_t i = 0; i < stamps.size(); ++i) {
      const std::string_view folder = stamps[i].folder;
      if (!runs.empty() && same_view(folder, folders[runs.back().folder])) {
        runs.back().end = i + 1;
        continue;
      }
      constexpr std::size_t kLooked = 16;  // the deepest a walk comes back from, mostly
      std::size_t in = walk_is_in.size();
      while (in > 0 && walk_is_in.size() - in < kLooked &&
             !same_view(folders[walk_is_in[in - 1]], folder)) {
        --in;
      }
      if (in > 0 && same_view(folders[walk_is_in[in - 1]], folder)) {
        walk_is_in.resize(in);
      } else {
        walk_is_in.push_back(folders.size());
        folders.push_back(folder);
      }
      runs.push_back({walk_is_in.back(), i, i + 1});
    }
    // The folders by path; those of one path (two views of it) make one group.
    std::vector<std::size_t> by_path(folders.size());
    for (std::size_t f = 0; f < by_path.size(); ++f) by_path[f] = f;
    std::sort(by_path.begin(), by_path.end(), [&](std::size_t a, std::size_t b) {
      const int order = folders[a].compare(folders[b]);
      return order != 0 ? order < 0 : a < b;
    });
    std::vector<std::size_t> group_of(folders.size());
    for (const std::size_t f : by_path) {
      if (groups.empty() || groups.back().folder != folders[f]) {
        groups.push_back({folders[f], 0, 0});
      }
      group_of[f] = groups.size() - 1;
    }
    // Each group's place, then its entries in the listing's order.
    for (const Run& run : runs) groups[group_of[run.folder]].end += run.end - run.begin;
    std::size_t place = 0;
    for (FolderGroup& group : groups) {
      group.begin = place;
      place += group.end;
      group.end = group.begin;
    }
    order.resize(stamps.size());
    for (const Run& run : runs) {
      std::size_t& at = groups[group_of[run.folder]].end;
      for (std::size_t i = run.begin; i < run.end; ++i) order[at++] = Keyed(stamps[i].name, i);
    }
    for (const FolderGroup& group : groups) SortByName(stamps, group);
  }

  std::vector<KeyedEntry> order;
  std::vector<FolderGroup> groups;

 private:
  // The folder's entries by name, those of one name in the listing's order.
  void SortByName(const std::vector<EntryStamp>& stamps, const FolderGroup& group) {
    const auto begin = order.begin() + static_cast<std::ptrdiff_t>(group.begin);
    const auto end = order.begin() + static_cast<std::ptrdiff_t>(group.end);
    const auto before = [&](const KeyedEntry& a, const KeyedEntry& b) {
      const int names = CompareNames(a, stamps, b, stamps);
      return names != 0 ? names < 0 : a.index < b.index;
    };
    if (!std::is_sorted(begin, end, before)) std::sort(begin, end, before);
  }
};

// The changes of one folder that both listings have, in the order of the names.
void CompareFolder(const std::vector<EntryStamp>& old, const PathOrder& old_paths,
                   FolderGroup old_group, const std::vector<EntryStamp>& now,
                   const PathOrder& now_paths, FolderGroup now_group,
                   std::vector<EntryChange>& changes) {
  const std::vector<KeyedEntry>& x = old_paths.order;
  const std::vector<KeyedEntry>& y = now_paths.order;
  std::size_t a = old_group.begin, b = now_group.begin;
  while (a < old_group.end && b < now_group.end) {
    const int order = CompareNames(x[a], old, y[b], now);
    if (order < 0) {
      changes.push_back({Change::kRemoved, x[a++].index, kNone});
      continue;
    }
    if (order > 0) {
      changes.push_back({Change::kAdded, kNone, y[b++].index});
      continue;
    }
    // The entries of one path on each side, paired in turn: the old ones left over first, then
    // the new ones, changed or added.
    std::size_t old_end = a + 1, now_end = b + 1;
    while (old_end < old_group.end && CompareNames(x[old_end], old, x[a], old) == 0) ++old_end;
    while (now_end < now_group.end && CompareNames(y[now_end], now, y[b], now) == 0) ++now_end;
    const std::size_t pairs = std::min(old_end - a, now_end - b);
    for (std::size_t k = a + pairs; k < old_end; ++k) {
      changes.push_back({Change::kRemoved, x[k].index, kNone});
    }
    for (std::size_t k = 0; k < now_end - b; ++k) {
      const std::size_t new_index = y[b + k].index;
      if (k >= pairs) {
        changes.push_back({Change::kAdded, kNone, new_index});
      } else if (!SameStamp(old[x[a + k].index], now[new_index])) {
        changes.push_back({Change::kChanged, x[a + k].index, new_index});
      }
    }
    a = old_end;
    b = now_end;
  }
  for (; a < old_group.end; ++a) changes.push_back({Change::kRemoved, x[a].index, kNone});
  for (; b < now_group.end; ++b) changes.push_back({Change::kAdded, kNone, y[b].index});
}

// 1204 as "1,204".
std::string Grouped(std::size_t value) {
  std::string digits = std::to_string(value);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

}  // namespace

std::vector<EntryChange> CompareEntries(const std::vector<EntryStamp>& old,
                                        const std::vector<EntryStamp>& now) {
  std::vector<EntryChange> changes;
  // Two listings of one volume mostly agree entry for entry: when every path stands where it
  // stood, only the changed entries need putting in order.
  if (old.size() == now.size()) {
    std::size_t same = 0;
    for (; same < old.size() && SamePath(old[same], now[same]); ++same) {
      if (!SameStamp(old[same], now[same])) changes.push_back({Change::kChanged, same, same});
    }
    if (same == old.size()) {
      std::stable_sort(changes.begin(), changes.end(),
                       [&](const EntryChange& a, const EntryChange& b) {
                         const EntryStamp &x = now[a.new_index], &y = now[b.new_index];
                         return x.folder != y.folder ? x.folder < y.folder : x.name < y.name;
                       });
      return changes;
    }
    changes.clear();
  }
  const PathOrder old_paths(old), now_paths(now);
  const std::vector<FolderGroup>& old_groups = old_paths.groups;
  const std::vector<FolderGroup>& now_groups = now_paths.groups;
  std::size_t i = 0, j = 0;
  while (i < old_groups.size() || j < now_groups.size()) {
    const int order = i == old_groups.size()   ? 1
                      : j == now_groups.size() ? -1
                                               : old_groups[i].folder.compare(now_groups[j].folder);
    if (order < 0) {
      for (std::size_t k = old_groups[i].begin; k < old_groups[i].end; ++k) {
        changes.push_back({Change::kRemoved, old_paths.order[k].index, kNone});
      }
      ++i;
    } else if (order > 0) {
      for (std::size_t k = now_groups[j].begin; k < now_groups[j].end; ++k) {
        changes.push_back({Change::kAdded, kNone, now_paths.order[k].index});
      }
      ++j;
    } else {
      CompareFolder(old, old_paths, old_groups[i++], now, now_paths, now_groups[j++], changes);
    }
  }
  return changes;
}

ChangeCounts CountChanges(const std::vector<EntryChange>& changes) {
  ChangeCounts counts;
  for (const EntryChange& change : changes) {
    switch (change.change) {
      case Change::kAdded:
        ++counts.added;
        break;
      case Change::kRemoved:
        ++counts.removed;
        break;
      case Change::kChanged:
        ++counts.changed;
        break;
    }
  }
  return counts;
}

std::string ReplacedVolumeLine(std::string_view volume, std::size_t entries,
                               std::size_t entries_before, const ChangeCounts& counts) {
  return std::string(volume) + " " + Grouped(entries) + " entries, was " + Grouped(entries_before) +
         ": " + Grouped(counts.added) + " added, " + Grouped(counts.removed) + " removed, " +
         Grouped(counts.changed) + " changed";
}

}  // namespace catprint::compare
