#include "compare/entry_changes.h"

#include <functional>
#include <unordered_map>

namespace catprint::compare {
namespace {

bool SamePath(const EntryStamp& a, const EntryStamp& b) {
  return a.name == b.name && a.folder == b.folder;
}

bool SameStamp(const EntryStamp& a, const EntryStamp& b) {
  return a.size == b.size && a.date == b.date;
}

// The old entries by path, for those that do not stand where the new listing has them: for
// each path the first old entry not yet paired, the others of that path linked behind it.
class OldByPath {
 public:
  OldByPath(const std::vector<EntryStamp>& old, std::size_t from)
      : paired_(old.size()), next_same_(old.size(), kNone) {
    heads_.reserve(old.size() - from);
    for (std::size_t i = old.size(); i-- > from;) {
      // From the back, so each new head has the ones after it behind it.
      auto [it, inserted] = heads_.try_emplace(KeyOf(old[i]), i);
      if (!inserted) {
        next_same_[i] = it->second;
        it->second = i;
      }
    }
  }

  // The old entry paired with this new one, or kNone.
  std::size_t Pair(const EntryStamp& now) {
    const auto it = heads_.find(KeyOf(now));
    if (it == heads_.end() || it->second == kNone) return kNone;
    const std::size_t index = it->second;
    it->second = next_same_[index];
    paired_[index] = true;
    return index;
  }
  bool Paired(std::size_t index) const { return paired_[index]; }

 private:
  struct Key {
    std::string_view folder, name;
    bool operator==(const Key& other) const { return name == other.name && folder == other.folder; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      const std::hash<std::string_view> hash;
      return hash(key.name) * 31 ^ hash(key.folder);
    }
  };
  static Key KeyOf(const EntryStamp& stamp) { return {stamp.folder, stamp.name}; }

  std::vector<bool> paired_;
  std::vector<std::size_t> next_same_;
  std::unordered_map<Key, std::size_t, KeyHash> heads_;
};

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
  // Two listings of one volume mostly agree entry for entry, in the same order: the run of
  // entries that stand in the same places needs no table.
  std::size_t same = 0;
  while (same < old.size() && same < now.size() && SamePath(old[same], now[same])) {
    if (!SameStamp(old[same], now[same])) changes.push_back({Change::kChanged, same, same});
    ++same;
  }
  if (same == old.size() && same == now.size()) return changes;
  OldByPath by_path(old, same);
  std::vector<EntryChange> later;
  for (std::size_t i = same; i < now.size(); ++i) {
    const std::size_t paired = by_path.Pair(now[i]);
    if (paired == kNone) {
      later.push_back({Change::kAdded, kNone, i});
    } else if (!SameStamp(old[paired], now[i])) {
      later.push_back({Change::kChanged, paired, i});
    }
  }
  std::vector<EntryChange> removed;
  for (std::size_t i = same; i < old.size(); ++i) {
    if (!by_path.Paired(i)) removed.push_back({Change::kRemoved, i, kNone});
  }
  std::vector<EntryChange> all;
  all.reserve(removed.size() + changes.size() + later.size());
  all.insert(all.end(), removed.begin(), removed.end());
  all.insert(all.end(), changes.begin(), changes.end());
  all.insert(all.end(), later.begin(), later.end());
  return all;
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
