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

// FNV-1a, going on from hash.
std::uint64_t Fnv(std::string_view text, std::uint64_t hash = 14695981039346656037ull) {
  for (const char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
  return hash;
}

// The old entries by path, for those that do not stand where the new listing has them: for
// each path the first old entry not yet paired, the others of that path linked behind it. An
// open table, probed in turn and at most half full; the entries of one folder come together,
// so the folder's part of the hash is made once for them.
class OldByPath {
 public:
  OldByPath(const std::vector<EntryStamp>& old, std::size_t from)
      : old_(old), paired_(old.size()), next_same_(old.size(), kNone) {
    std::size_t size = 1024;
    while (size < 2 * (old.size() - from)) size *= 2;
    heads_.assign(size, kEmpty);
    keys_.resize(size);
    for (std::size_t i = old.size(); i-- > from;) {
      // From the back, so each new head has the ones after it behind it.
      const std::size_t at = Find(old[i]);
      if (heads_[at] == kEmpty) {
        keys_[at] = i;
      } else {
        next_same_[i] = heads_[at];
      }
      heads_[at] = i;
    }
  }

  // The old entry paired with this new one, or kNone.
  std::size_t Pair(const EntryStamp& now) {
    std::size_t& head = heads_[Find(now)];
    if (head == kEmpty || head == kNone) return kNone;
    const std::size_t index = head;
    // A path whose entries are all paired keeps its slot, with none left in it.
    head = next_same_[index];
    paired_[index] = true;
    return index;
  }
  bool Paired(std::size_t index) const { return paired_[index]; }

 private:
  static constexpr std::size_t kEmpty = kNone - 1;

  // Where the path's slot is, or the empty one where it would go.
  std::size_t Find(const EntryStamp& stamp) {
    if (stamp.folder.data() != folder_.data() || stamp.folder.size() != folder_.size()) {
      folder_ = stamp.folder;
      folder_hash_ = Fnv(stamp.folder);
    }
    std::uint64_t hash = Fnv(stamp.name, folder_hash_ ^ 0x5C);
    hash ^= hash >> 29;
    const std::size_t mask = heads_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      // A slot keeps the first old entry of its path in keys_, paired or not.
      if (heads_[at] == kEmpty || SamePath(old_[keys_[at]], stamp)) return at;
    }
  }

  const std::vector<EntryStamp>& old_;
  std::vector<bool> paired_;
  std::vector<std::size_t> next_same_;
  std::vector<std::size_t> heads_;  // the next old entry of the path to pair; kNone when none is
  std::vector<std::size_t> keys_;   // an old entry of the slot's path
  std::string_view folder_;
  std::uint64_t folder_hash_ = 0;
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
