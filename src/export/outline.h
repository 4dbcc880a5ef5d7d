// The whole catalogue as the view screen nests it: each volume, the entries of its top folder,
// and under every directory and archive the entries of the folder it opens, depth first, in
// file order. Exports and the search from the command line walk it.
#pragma once

#include <string>
#include <string_view>

#include "catalog/catalog.h"

namespace catprint {

enum class EntryKind { kVolume, kFolder, kFile, kArchive, kMember };

// "volume", "folder", "file", "archive", "member".
std::string_view KindName(EntryKind kind);

struct OutlineItem {
  const CatalogEntry& entry;
  const CatalogEntry& volume;  // the volume it lies on (itself for a volume)
  EntryKind kind;
  int depth;  // 0 a volume, 1 the entries of its top folder, 2 those below them, ...
  // The path of the folder that lists it ("GAMES:\DOOMISH"); for a volume, its name.
  std::string_view folder_path;
  // A folder entry that no directory or archive of its volume opens (its path is too long to
  // be looked up, or two folders share it): listed after the volume's tree, with its own path.
  bool stray = false;
  // The folder entry whose entries follow between Enter and Leave; null when none follow. A
  // volume is entered always: the entries of its top folder (this one) and its strays follow.
  const CatalogEntry* folder = nullptr;

  // Its full path, "GAMES:\DOOMISH\DOOMISH.EXE" (a volume's is its name), made in scratch.
  std::string_view Path(std::string& scratch) const;
  // Its comment: none for a stray, whose comment is its path.
  std::string_view Comment() const { return stray ? std::string_view() : entry.CommentText(); }
};

class OutlineVisitor {
 public:
  virtual ~OutlineVisitor() = default;
  virtual void Item(const OutlineItem& item) = 0;
  // The entries of the item just visited follow, up to the matching Leave.
  virtual void Enter(const OutlineItem& item) = 0;
  virtual void Leave(const OutlineItem& item) = 0;
  // After each volume, with how many are done of all; false stops the walk.
  virtual bool VolumeDone(int done, int volumes) {
    (void)done;
    (void)volumes;
    return true;
  }
};

// Walks every volume under root. A folder is opened once: a second entry naming the same path
// is visited without its entries, so the walk meets each entry of the tree at most once.
void WalkOutline(const CatalogEntry& root, OutlineVisitor& visitor);
// Walks one volume (a child of the root) as WalkOutline does; VolumeDone is not called.
void WalkVolume(const CatalogEntry& volume, OutlineVisitor& visitor);

}  // namespace catprint
