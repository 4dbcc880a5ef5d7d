// What changed between two listings of one volume. An entry is known by its path; it is changed
// when its size or its date is not the same. catprint --diff and catprint-scan's line for a
// volume it replaces both count by this one rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catprint::compare {

// An entry of a volume: its path in two parts, views into text that outlives the comparison.
struct EntryStamp {
  // The path of the folder that lists it, without the volume's name: "" for the volume's top
  // folder, "\DOOM" for the folder DOOM in it.
  std::string_view folder;
  std::string_view name;
  double size = -1;  // -1: none
  std::uint16_t date = 0;
};

enum class Change { kAdded, kRemoved, kChanged };

struct EntryChange {
  Change change;
  std::size_t old_index;  // in the old listing; kNone for an added entry
  std::size_t new_index;  // in the new listing; kNone for a removed entry
};
inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The changes from old to now in the order of their paths: by folder, the folders in the order
// of their paths, and in each folder by name. Entries of one path are paired in the order they
// come; of one path, the old ones left over come first, then the new ones.
std::vector<EntryChange> CompareEntries(const std::vector<EntryStamp>& old,
                                        const std::vector<EntryStamp>& now);

struct ChangeCounts {
  std::size_t added = 0;
  std::size_t removed = 0;
  std::size_t changed = 0;
};
ChangeCounts CountChanges(const std::vector<EntryChange>& changes);

// "GAMES: 1,204 entries, was 1,190: 20 added, 6 removed, 3 changed".
std::string ReplacedVolumeLine(std::string_view volume, std::size_t entries,
                               std::size_t entries_before, const ChangeCounts& counts);

}  // namespace catprint::compare
