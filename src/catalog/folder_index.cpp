// An open-addressing table of entry handles keyed by comment text. Comparing the path with the
// comments of every folder along the volume chain cost more than printing them once there were
// thousands of volumes.
#include "catalog/folder_index.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "catalog/entry_list.h"

namespace catprint {
namespace {

// Entries by a text of theirs; of entries with the same text the first one added stays. A slot
// holds only the handle (a lookup compares the texts), and the table is sized to what it holds,
// so a catalogue of a hundred thousand folders needs half a megabyte.
class EntryTable {
 public:
  using KeyOf = std::string_view (*)(const CatalogEntry&);
  constexpr explicit EntryTable(KeyOf key) : key_(key) {}

  // Room for n entries without growing.
  void Reserve(std::size_t n) {
    if (SizeFor(n) > slots_.size()) Resize(SizeFor(n));
  }

  // True when the entry went in, false when one with its text was there already.
  bool Add(EntryHandle handle) {
    if (SizeFor(count_ + 1) > slots_.size()) Resize(2 * SizeFor(count_ + 1));
    const std::string_view text = key_(*EntryAt(handle));
    std::size_t i = Home(text);
    for (; slots_[i] != 0; i = Following(i)) {
      if (key_(*EntryAt(slots_[i])) == text) return false;
    }
    slots_[i] = handle;
    ++count_;
    return true;
  }

  CatalogEntry* Find(std::string_view text) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = Home(text); slots_[i] != 0; i = Following(i)) {
      if (key_(*EntryAt(slots_[i])) == text) return EntryAt(slots_[i]);
    }
    return nullptr;
  }

  void Clear() {
    std::vector<EntryHandle>().swap(slots_);
    count_ = 0;
  }

 private:
  // At most three quarters full, so that a probe stays short.
  static std::size_t SizeFor(std::size_t n) { return n + n / 3 + 1; }

  // The text's first slot: its hash scaled to the table, which need not be a power of two.
  std::size_t Home(std::string_view text) const {
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>()(text));
    return static_cast<std::size_t>((std::uint64_t{hash} * slots_.size()) >> 32);
  }
  std::size_t Following(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }

  void Resize(std::size_t size) {
    std::vector<EntryHandle> old;
    old.swap(slots_);
    slots_.assign(size, 0);
    for (const EntryHandle handle : old) {
      if (handle == 0) continue;
      std::size_t i = Home(key_(*EntryAt(handle)));
      while (slots_[i] != 0) i = Following(i);
      slots_[i] = handle;
    }
  }

  KeyOf key_;
  std::vector<EntryHandle> slots_;  // 0: empty
  std::size_t count_ = 0;
};

std::string_view NameOf(const CatalogEntry& entry) {
  return entry.Name.View();
}
std::string_view CommentOf(const CatalogEntry& entry) {
  return entry.CommentText();
}

constinit EntryTable folders(CommentOf);
// The root whose folders the table holds.
const CatalogEntry* indexed_root = nullptr;

// Only the first volume of each name is looked in, and in it only the folders whose paths name
// that volume. The folders are counted first, so the table is made once at its size.
void Build(const CatalogEntry* root) {
  folders.Clear();
  const EntryHandle first_volume = root != nullptr ? root->child : 0;
  EntryTable volumes(NameOf);
  std::size_t count = 0;
  for (EntryHandle v = first_volume; v != 0; v = EntryAt(v)->next) {
    if (!volumes.Add(v)) continue;
    for (EntryHandle f = EntryAt(v)->child; f != 0; f = EntryAt(f)->next) ++count;
  }
  folders.Reserve(count);
  for (EntryHandle v = first_volume; v != 0; v = EntryAt(v)->next) {
    const std::string_view name = EntryAt(v)->Name.View();
    if (volumes.Find(name) != EntryAt(v)) continue;
    for (EntryHandle f = EntryAt(v)->child; f != 0; f = EntryAt(f)->next) {
      if (EntryAt(f)->HasComment() && VolumeKey(EntryAt(f)->CommentText()) == name) {
        folders.Add(f);
      }
    }
  }
  indexed_root = root;
  folder_index::built = true;
}

}  // namespace

CatalogEntry* IndexedFolder(const CatalogEntry* root, std::string_view path) {
  if (!folder_index::built || root != indexed_root) Build(root);
  return folders.Find(path);
}

void folder_index::Drop() {
  folders.Clear();
  built = false;
}

}  // namespace catprint
