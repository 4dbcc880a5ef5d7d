#include "export/outline.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "catalog/entry_list.h"
#include "formats/archive_formats.h"

namespace catprint {
namespace {

// The folder entries of one volume, handed to the entries that open them: for a path, the first
// folder entry of that path in file order that no entry has opened yet, so each is opened at
// most once (two directories of one name open their own folders, in turn). The catalogue lists
// a volume's folders in the order the tree opens them, so the next folder entry is nearly always
// the one asked for, and the walk reads the volume front to back; when it is not, a table of
// the volume's folders answers from then on.
class VolumeFolders {
 public:
  explicit VolumeFolders(const CatalogEntry& volume) : volume_(volume), next_(volume.Child()) {}

  const CatalogEntry* Open(std::string_view path) {
    if (!table_) {
      if (next_ != nullptr && next_->HasComment() && next_->CommentText() == path) {
        const CatalogEntry* folder = next_;
        next_ = next_->Next();
        return folder;
      }
      BuildTable();
    }
    const auto it = chains_.find(path);
    if (it == chains_.end() || it->second.head == kNone) return nullptr;
    return Take(it->second.head);
  }

  // The next folder entry no entry opened, in file order, now taken too; null when none is left.
  const CatalogEntry* TakeUnopened() {
    if (!table_) {
      const CatalogEntry* folder = next_;
      if (folder != nullptr) next_ = folder->Next();
      return folder;
    }
    while (scan_ < folders_.size() && opened_[scan_]) ++scan_;
    if (scan_ == folders_.size()) return nullptr;
    const CatalogEntry* folder = folders_[scan_];
    if (folder->HasComment()) {
      // Every folder of its path before it is open, so it heads the chain of its path.
      Chain& chain = chains_[folder->CommentText()];
      if (chain.head == scan_) chain.head = next_same_[scan_];
    }
    opened_[scan_] = true;
    return folder;
  }

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // The unopened folders of one path, in file order, linked through next_same_.
  struct Chain {
    std::uint32_t head = kNone;
    std::uint32_t tail = kNone;
  };

  const CatalogEntry* Take(std::uint32_t index) {
    Chain& chain = chains_[folders_[index]->CommentText()];
    chain.head = next_same_[index];
    opened_[index] = true;
    return folders_[index];
  }

  // Every folder entry before next_ has been opened; those from next_ on have not.
  void BuildTable() {
    table_ = true;
    bool opened = true;
    for (const CatalogEntry* f = volume_.Child(); f != nullptr; f = f->Next()) {
      if (f == next_) opened = false;
      const auto index = static_cast<std::uint32_t>(folders_.size());
      folders_.push_back(f);
      opened_.push_back(opened);
      next_same_.push_back(kNone);
      if (opened || !f->HasComment()) continue;
      Chain& chain = chains_[f->CommentText()];
      if (chain.head == kNone) {
        chain.head = index;
      } else {
        next_same_[chain.tail] = index;
      }
      chain.tail = index;
    }
  }

  const CatalogEntry& volume_;
  const CatalogEntry* next_;  // the folder entry expected next, while there is no table
  bool table_ = false;
  std::vector<const CatalogEntry*> folders_;  // every child of the volume, in file order
  std::vector<bool> opened_;
  std::vector<std::uint32_t> next_same_;
  std::unordered_map<std::string_view, Chain> chains_;
  std::size_t scan_ = 0;  // where TakeUnopened goes on looking
};

EntryKind KindOf(const CatalogEntry& entry, bool archive_name, bool members) {
  if (members) return EntryKind::kMember;
  if ((entry.Attr & kDirectoryBit) != 0) return EntryKind::kFolder;
  return archive_name ? EntryKind::kArchive : EntryKind::kFile;
}

class Walk {
 public:
  explicit Walk(OutlineVisitor& visitor) : visitor_(visitor) {}

  void Volumes(const CatalogEntry& root) {
    int volumes = 0;
    for (const CatalogEntry* v = root.Child(); v != nullptr; v = v->Next()) ++volumes;
    int done = 0;
    for (const CatalogEntry* v = root.Child(); v != nullptr; v = v->Next()) {
      Volume(*v);
      if (!visitor_.VolumeDone(++done, volumes)) return;
    }
  }

  void Volume(const CatalogEntry& volume) {
    VolumeFolders folders(volume);
    folders_ = &folders;
    OutlineItem item{volume, volume, EntryKind::kVolume, 0, volume.Name.View()};
    item.folder = folders.Open(volume.Name.View());
    visitor_.Item(item);
    visitor_.Enter(item);
    if (item.folder != nullptr) Entries(volume, *item.folder, volume.Name.View(), 1, false);
    // What the tree did not reach is listed after it, so an export loses nothing.
    while (const CatalogEntry* f = folders.TakeUnopened()) {
      // A folder entry is a directory's or an archive's, by its name.
      const bool archive_name = formats::MentionsArchive(f->Name.View());
      const EntryKind kind = (f->Attr & kDirectoryBit) != 0 && archive_name
                                 ? EntryKind::kArchive
                                 : KindOf(*f, archive_name, false);
      OutlineItem stray{*f, volume, kind, 1, volume.Name.View(), true};
      stray.folder = f->Child() != nullptr ? f : nullptr;
      std::string scratch;
      const std::string path(stray.Path(scratch));
      Visit(stray, path, kind == EntryKind::kArchive);
    }
    visitor_.Leave(item);
  }

 private:
  // The entries of folder, listed under path; members when they lie in an archive.
  void Entries(const CatalogEntry& volume, const CatalogEntry& folder, std::string_view path,
               int depth, bool members) {
    std::string child_path;
    for (const CatalogEntry* e = folder.Child(); e != nullptr; e = e->Next()) {
      // A folder's entries lie one after another in the pool: asking for those a little ahead
      // keeps the walk from waiting on memory at each of them.
      __builtin_prefetch(reinterpret_cast<const char*>(e) + 64 * sizeof(CatalogEntry));
      // A directory's name needs no test: it opens, and it is a folder.
      const bool archive_name =
          (e->Attr & kDirectoryBit) == 0 && formats::MentionsArchive(e->Name.View());
      OutlineItem item{*e, volume, KindOf(*e, archive_name, members), depth, path};
      if (OpensFolder(*e, archive_name)) {
        child_path.assign(path).append(1, '\\').append(e->Name.View());
        item.folder = folders_->Open(child_path);
      }
      Visit(item, child_path, members || item.kind == EntryKind::kArchive);
    }
  }

  // The item, then the entries of its folder (under path) when it has one.
  void Visit(const OutlineItem& item, std::string_view path, bool members) {
    visitor_.Item(item);
    if (item.folder == nullptr) return;
    visitor_.Enter(item);
    Entries(item.volume, *item.folder, path, item.depth + 1, members);
    visitor_.Leave(item);
  }

  OutlineVisitor& visitor_;
  VolumeFolders* folders_ = nullptr;
};

}  // namespace

std::string_view KindName(EntryKind kind) {
  switch (kind) {
    case EntryKind::kVolume:
      return "volume";
    case EntryKind::kFolder:
      return "folder";
    case EntryKind::kFile:
      return "file";
    case EntryKind::kArchive:
      return "archive";
    case EntryKind::kMember:
      break;
  }
  return "member";
}

std::string_view OutlineItem::Path(std::string& scratch) const {
  if (kind == EntryKind::kVolume) return entry.Name.View();
  if (stray) return entry.HasComment() ? entry.CommentText() : entry.Name.View();
  scratch.assign(folder_path).append(1, '\\').append(entry.Name.View());
  return scratch;
}

void WalkOutline(const CatalogEntry& root, OutlineVisitor& visitor) {
  Walk walk(visitor);
  walk.Volumes(root);
}

void WalkVolume(const CatalogEntry& volume, OutlineVisitor& visitor) {
  Walk walk(visitor);
  walk.Volume(volume);
}

}  // namespace catprint
