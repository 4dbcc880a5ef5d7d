#include "export/duplicates.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "export/outline.h"
#include "text/text.h"

namespace catprint {
namespace {

// An entry's keys: those not chosen stay blank, so they agree.
struct Key {
  char name[kNameCapacity] = {};
  std::uint8_t length = 0;
  std::uint16_t date = 0;
  double size = 0;

  bool operator==(const Key& other) const {
    return length == other.length && date == other.date && size == other.size &&
           std::memcmp(name, other.name, length) == 0;
  }
};

struct KeyHash {
  std::size_t operator()(const Key& key) const {
    const std::size_t name = std::hash<std::string_view>()(std::string_view(key.name, key.length));
    return name ^ (std::hash<double>()(key.size) * 31) ^ (std::size_t{key.date} << 40);
  }
};

struct Candidate {
  const CatalogEntry* entry;
  std::uint32_t catalog;
  std::uint32_t next = UINT32_MAX;  // the next entry of its group
};

struct Group {
  std::uint32_t first;
  std::uint32_t last;
  std::uint32_t count = 1;
  double total = 0;
  double largest = 0;
};

// Every file and member of the catalogues, each in the group of its keys.
class Grouping : public OutlineVisitor {
 public:
  explicit Grouping(const DuplicateKeys& keys) : keys_(keys) {}

  void Walk(const CatalogEntry& root, std::uint32_t catalog) {
    catalog_ = catalog;
    WalkOutline(root, *this);
  }

  void Item(const OutlineItem& item) override {
    if (item.kind != EntryKind::kFile && item.kind != EntryKind::kMember) return;
    const CatalogEntry& entry = item.entry;
    Key key;
    if (keys_.name) {
      const std::string_view name = entry.Name.View();
      key.length = static_cast<std::uint8_t>(name.size());
      for (std::size_t i = 0; i < name.size(); ++i) key.name[i] = UpperLetter(name[i]);
    }
    if (keys_.size) key.size = entry.Size;
    if (keys_.date) key.date = entry.Date;
    const auto index = static_cast<std::uint32_t>(candidates.size());
    candidates.push_back({&entry, catalog_});
    const double size = HasSize(entry.Size) ? entry.Size : 0;
    const auto [it, inserted] = by_key_.try_emplace(key, static_cast<std::uint32_t>(groups.size()));
    if (inserted) {
      groups.push_back({index, index, 1, size, size});
      return;
    }
    Group& group = groups[it->second];
    candidates[group.last].next = index;
    group.last = index;
    ++group.count;
    group.total += size;
    group.largest = std::max(group.largest, size);
  }
  void Enter(const OutlineItem&) override {}
  void Leave(const OutlineItem&) override {}

  std::vector<Candidate> candidates;
  std::vector<Group> groups;

 private:
  const DuplicateKeys& keys_;
  std::uint32_t catalog_ = 0;
  std::unordered_map<Key, std::uint32_t, KeyHash> by_key_;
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
  std::vector<const Group*> found;
  for (const Group& group : grouping.groups) {
    if (group.count > 1) found.push_back(&group);
  }
  // Groups are made in the order of their first entries: a stable sort keeps it among equals.
  std::stable_sort(found.begin(), found.end(), [](const Group* a, const Group* b) {
    return a->total - a->largest > b->total - b->largest;
  });
  OutputBuffer out(sink);
  const EscapeTable shown{EscapeTable::Controls::kShown};
  const bool several = catalogs.size() > 1;
  for (const Group* group : found) {
    for (std::uint32_t i = group->first; i != UINT32_MAX; i = grouping.candidates[i].next) {
      const Candidate& candidate = grouping.candidates[i];
      const CatalogEntry& entry = *candidate.entry;
      std::string& text = out.Text();
      if (several) {
        AppendUtf8Text(text, catalogs[candidate.catalog].name, shown);
        text += '\t';
      }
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
