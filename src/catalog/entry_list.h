// Snapshots of one level of the tree: the visible children of an entry, counted and listed, and
// the lookup of the folder entry that holds a volume's, directory's or archive's contents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "formats/archive_formats.h"
#include "settings/settings.h"

namespace catprint {

// A counted, 1-based sequence of references to entries of the tree; it never owns the entries.
// The count is 32-bit: a level holds fewer entries than the pool can make.
struct EntryList {
  std::int32_t Count = 0;
  std::vector<CatalogEntry*> items;  // items[0] is index 1
  std::uint32_t charged = 0;         // budget taken from FreeMemory

  CatalogEntry* Item(int index) const { return items[index - 1]; }
};

// A directory is always listed; everything else only when it passes the filename masks that
// masks puts in force (the mask screen's settings instance).
bool IsVisible(const CatalogEntry& entry, const SettingsRecord& masks);
// The number of visible children of parent (0 when parent is null).
std::int32_t CountVisibleChildren(const CatalogEntry* parent, const SettingsRecord& masks);
// True when FreeMemory is greater than 4 * n + 3.
bool ListFitsInMemory(std::int32_t n);
// A new list of the n visible children of parent (n from CountVisibleChildren just before; it
// holds fewer when the level has fewer). A null parent gives an empty
// list. Null, with nothing taken, only when the memory test fails (ListFitsInMemory(n) false):
// after a passing test the list is always built.
EntryList* BuildEntryList(const CatalogEntry* parent, std::int32_t n, const SettingsRecord& masks);
// Releases the list and gives its memory back; null is ignored.
void FreeEntryList(EntryList* list);
// A list that FreeEntryList releases when its handle goes.
struct EntryListFree {
  void operator()(EntryList* list) const { FreeEntryList(list); }
};
using EntryListHandle = std::unique_ptr<EntryList, EntryListFree>;

// Directories open a folder of their own, and so do archives; archive_name is MentionsArchive
// of the entry's name, for a caller that has it already.
inline bool OpensFolder(const CatalogEntry& entry, bool archive_name) {
  return (entry.Attr & kDirectoryBit) != 0 || archive_name;
}
inline bool OpensFolder(const CatalogEntry& entry) {
  return OpensFolder(entry, formats::MentionsArchive(entry.Name.View()));
}

// The comment search's test of one entry: it has a comment that holds text (already in upper
// case) once the comment is upper-cased too. An empty text is held by no comment.
bool CommentHolds(const CatalogEntry& entry, std::string_view upper_text);

CatalogEntry* FindChildByName(const CatalogEntry* parent, std::string_view name);
// The path of the folder the entry opens: a volume's name, else the parent's comment, "\" and
// the entry's name. Not cut: a path longer than the 255 characters of formats::kFolderPathLength
// names no folder, and FindFolder finds nothing for it rather than a folder whose comment holds
// only its first 255 characters.
std::string FolderPathOf(const CatalogEntry& entry);
// The path up to and including its second ':' (or its first, or nothing).
std::string_view VolumeKey(std::string_view path);
// The folder entry of the catalogue whose comment is the whole path, under the first volume named
// by the path's VolumeKey (the first such entry in file order); null when there is none or the
// path is longer than formats::kFolderPathLength. It is looked up in a table made from the tree at
// the first call after a change (AppendEntry, SetComment, FreeEntry, NewCatalog); names are given
// right after AppendEntry.
CatalogEntry* FindFolder(const Catalog& catalog, std::string_view path);

}  // namespace catprint
