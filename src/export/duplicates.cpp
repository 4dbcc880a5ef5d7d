#include "export/duplicates.h"

#include <algorithm>
#include <cstring>

#include "export/outline.h"
#include "export/search.h"
#include "formats/ascii_case.h"
#include "formats/catalog_line.h"

namespace catprint {
namespace {

// What an entry must agree on: the keys not chosen stay blank.
struct Key {
  char name[formats::kNameLength] = {};
  std::uint8_t length = 0;
  std::uint16_t date = 0;
  double size = 0;

  bool operator==(const Key& other) const {
    return length == other.length && date == other.date && size == other.size &&
           std::memcmp(name, other.name, length) == 0;
  }
};

std::uint64_t HashOf(const Key& key) {
  // FNV-1a over the name, then the size's bits and the date mixed in.
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < key.length; ++i) {
    hash = (hash ^ static_cast<std::uint8_t>(key.name[i])) * 1099511628211ull;
  }
  std::uint64_t size_bits;
  std::memcpy(&size_bits, &key.size, sizeof size_bits);
  hash ^= size_bits + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  hash ^= key.date;
  hash *= 0xFF51AFD7ED558CCDull;
  return hash ^ (hash >> 33);
}

struct Candidate {
  const CatalogEntry* entry;
  std::uint64_t hash;  // of its keys
  std::uint32_t catalog;
  std::uint32_t next = UINT32_MAX;  // the next entry of its group
};

// The entries of one key, linked through their candidates; the key's hash stands in for it
// until two hashes agree.
struct Group {
  std::uint64_t hash;
  std::uint32_t first;
  std::uint32_t last;
  std::uint32_t count = 1;
};

// Every file and member of the catalogues, and the groups of those whose keys another shares.
// Most entries have keys of their own: the walk marks each hash in a bit table that stays in
// the cache, and only the entries whose hash it met twice go through the table of groups.
class Grouping : public OutlineVisitor {
 public:
  explicit Grouping(const DuplicateKeys& keys)
      : keys_(keys), seen_(kBitWords, 0), seen_twice_(kBitWords, 0) {}

  void Walk(const CatalogEntry& root, std::uint32_t catalog) {
    catalog_ = catalog;
    WalkOutline(root, *this);
  }

  void Item(const OutlineItem& item) override {
    if (item.kind != EntryKind::kFile && item.kind != EntryKind::kMember) return;
    const std::uint64_t hash = HashOf(KeyOf(item.entry));
    candidates.push_back({&item.entry, hash, catalog_});
    const std::uint64_t bit = hash >> (64 - kBitsLog2);
    const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
    std::uint64_t& seen = seen_[bit >> 6];
    if ((seen & mask) != 0) seen_twice_[bit >> 6] |= mask;
    seen |= mask;
  }
  void Enter(const OutlineItem&) override {}
  void Leave(const OutlineItem&) override {}

  // Groups the entries whose hash was met twice, in the order they came.
  void MakeGroups() {
    for (std::uint32_t index = 0; index < candidates.size(); ++index) {
      const std::uint64_t bit = candidates[index].hash >> (64 - kBitsLog2);
      if ((seen_twice_[bit >> 6] & (std::uint64_t{1} << (bit & 63))) != 0) Add(index);
    }
  }

  std::vector<Candidate> candidates;
  std::vector<Group> groups;

 private:
  static constexpr int kBitsLog2 = 24;
  static constexpr std::size_t kBitWords = (std::size_t{1} << kBitsLog2) / 64;

  void Add(std::uint32_t index) {
    const std::uint64_t hash = candidates[index].hash;
    const Key key = KeyOf(*candidates[index].entry);
    std::uint32_t& slot = Slot(key, hash);
    if (slot == 0) {
      groups.push_back({hash, index, index});
      slot = static_cast<std::uint32_t>(groups.size());
      if (groups.size() * 2 > table_.size()) Grow();
      return;
    }
    Group& group = groups[slot - 1];
    candidates[group.last].next = index;
    group.last = index;
    ++group.count;
  }

  // The entry's keys; those not chosen stay blank, so they agree.
  Key KeyOf(const CatalogEntry& entry) const {
    Key key;
    if (keys_.name) {
      const std::string_view name = entry.Name.View();
      key.length = static_cast<std::uint8_t>(name.size());
      for (std::size_t i = 0; i < name.size(); ++i) key.name[i] = formats::UpperLetter(name[i]);
    }
    if (keys_.size) key.size = entry.Size;
    if (keys_.date) key.date = entry.Date;
    return key;
  }

  // The table's slot for the key: the number of its group (1 on), or 0 where it would go. The
  // table is open, probed in turn, and never more than half full.
  std::uint32_t& Slot(const Key& key, std::uint64_t hash) {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      std::uint32_t& slot = table_[at];
      if (slot == 0) return slot;
      const Group& group = groups[slot - 1];
      if (group.hash == hash && KeyOf(*candidates[group.first].entry) == key) return slot;
    }
  }

  void Grow() {
    std::vector<std::uint32_t> table(table_.size() * 2, 0);
    const std::size_t mask = table.size() - 1;
    for (std::uint32_t group = 1; group <= groups.size(); ++group) {
      std::size_t at = groups[group - 1].hash & mask;
      while (table[at] != 0) at = (at + 1) & mask;
      table[at] = group;
    }
    table_.swap(table);
  }

  const DuplicateKeys& keys_;
  std::uint32_t catalog_ = 0;
  std::vector<std::uint32_t> table_ = std::vector<std::uint32_t>(1024, 0);
  std::vector<std::uint64_t> seen_;
  std::vector<std::uint64_t> seen_twice_;
};

}  // namespace

std::optional<DuplicateKeys> ParseDuplicateKeys(std::string_view text) {
  DuplicateKeys keys{false, false, false};
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view word = text.substr(0, comma);
    bool* key = word == "name"   ? &keys.name
                : word == "size" ? &keys.size
                : word == "date" ? &keys.date
                                 : nullptr;
    if (key == nullptr || *key) return std::nullopt;
    *key = true;
    if (comma == std::string_view::npos) return keys;
    text.remove_prefix(comma + 1);
  }
}

DuplicatesResult FindDuplicates(const std::vector<NamedCatalog>& catalogs,
                                const DuplicateKeys& keys, OutputSink& sink) {
  Grouping grouping(keys);
  for (std::size_t i = 0; i < catalogs.size(); ++i) {
    grouping.Walk(*catalogs[i].root, static_cast<std::uint32_t>(i));
  }
  grouping.MakeGroups();
  struct Found {
    const Group* group;
    double wasted;  // all the sizes but the largest
  };
  std::vector<Found> found;
  for (const Group& group : grouping.groups) {
    if (group.count < 2) continue;
    double total = 0, largest = 0;
    for (std::uint32_t i = group.first; i != UINT32_MAX; i = grouping.candidates[i].next) {
      const double size = grouping.candidates[i].entry->Size;
      if (!HasSize(size)) continue;
      total += size;
      largest = std::max(largest, size);
    }
    found.push_back({&group, total - largest});
  }
  // Groups are made in the order of their first entries: a stable sort keeps it among equals.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.wasted > b.wasted; });
  OutputBuffer out(sink);
  const EscapeTable shown{EscapeTable::Controls::kShown};
  std::vector<std::string> prefixes;
  for (const NamedCatalog& catalog : catalogs) {
    prefixes.push_back(catalogs.size() > 1 ? CatalogueLinePrefix(catalog.name) : std::string());
  }
  for (const auto& [group, wasted] : found) {
    for (std::uint32_t i = group->first; i != UINT32_MAX; i = grouping.candidates[i].next) {
      const Candidate& candidate = grouping.candidates[i];
      const CatalogEntry& entry = *candidate.entry;
      std::string& text = out.Text();
      text += prefixes[candidate.catalog];
      // A file's or member's folder entry has the folder's path for its comment.
      AppendText(text, entry.Parent()->CommentText(), shown);
      text += '\\';
      AppendText(text, entry.Name.View(), shown);
      text += '\t';
      AppendSize(text, entry.Size);
      text += '\t';
      AppendDate(text, entry.Date);
      text += '\n';
      out.Pass();
    }
    out.Text() += '\n';
    if (out.Failed()) break;
  }
  return {found.size(), !out.Flush()};
}

}  // namespace catprint
