#include "export/outline.h"

#include <unordered_map>

#include "catalog/entry_list.h"

namespace catprint {
namespace {

struct FolderSlot {
  const CatalogEntry* folder;
  bool opened = false;
};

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

 private:
  // The volume's folder entries by path, the first of each path in file order.
  void IndexFolders(const CatalogEntry& volume) {
    folders_.clear();
    for (const CatalogEntry* f = volume.Child(); f != nullptr; f = f->Next()) {
      if (f->HasComment()) folders_.try_emplace(f->CommentText(), FolderSlot{f});
    }
  }

  // The folder of that path on this volume, unless it was opened already.
  const CatalogEntry* Open(std::string_view path) {
    const auto it = folders_.find(path);
    if (it == folders_.end() || it->second.opened) return nullptr;
    it->second.opened = true;
    return it->second.folder;
  }

  bool Opened(const CatalogEntry& folder) const {
    const auto it = folders_.find(folder.CommentText());
    return folder.HasComment() && it != folders_.end() && it->second.folder == &folder &&
           it->second.opened;
  }

  void Volume(const CatalogEntry& volume) {
    IndexFolders(volume);
    const CatalogEntry* top = Open(volume.Name.View());
    OutlineItem item{volume, volume, EntryKind::kVolume, 0, volume.Name.View()};
    item.folder = top;
    visitor_.Item(item);
    visitor_.Enter(item);
    if (top != nullptr) Entries(volume, *top, volume.Name.View(), 1, false);
    // What the tree did not reach is listed after it, so an export loses nothing.
    for (const CatalogEntry* f = volume.Child(); f != nullptr; f = f->Next()) {
      if (f == top || Opened(*f)) continue;
      OutlineItem stray{*f, volume, StrayKind(*f), 1, volume.Name.View(), true};
      stray.folder = f->Child() != nullptr ? f : nullptr;
      std::string scratch;
      const std::string path(stray.Path(scratch));
      Visit(stray, path, stray.kind == EntryKind::kArchive);
    }
    visitor_.Leave(item);
  }

  static EntryKind KindOf(const CatalogEntry& entry, bool in_archive) {
    if (in_archive) return EntryKind::kMember;
    if ((entry.Attr & kDirectoryBit) != 0) return EntryKind::kFolder;
    return MentionsArchive(entry.Name.View()) ? EntryKind::kArchive : EntryKind::kFile;
  }

  // A folder entry is a directory's or an archive's, by its name.
  static EntryKind StrayKind(const CatalogEntry& entry) {
    if ((entry.Attr & kDirectoryBit) == 0) return KindOf(entry, false);
    return MentionsArchive(entry.Name.View()) ? EntryKind::kArchive : EntryKind::kFolder;
  }

  // The entries of folder, listed under path; members when they lie in an archive.
  void Entries(const CatalogEntry& volume, const CatalogEntry& folder, std::string_view path,
               int depth, bool members) {
    std::string child_path;
    for (const CatalogEntry* e = folder.Child(); e != nullptr; e = e->Next()) {
      const EntryKind kind = KindOf(*e, members);
      OutlineItem item{*e, volume, kind, depth, path};
      if (OpensFolder(*e)) {
        child_path.assign(path).append(1, '\\').append(e->Name.View());
        item.folder = Open(child_path);
      }
      Visit(item, child_path, members || kind == EntryKind::kArchive);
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
  std::unordered_map<std::string_view, FolderSlot> folders_;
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

}  // namespace catprint
