#include "catalog/entry_list.h"

#include <cstdint>

#include "catalog/folder_index.h"
#include "masks/masks.h"
#include "platform/memory.h"
#include "text/text.h"

namespace catprint {

bool IsVisible(const CatalogEntry& entry, const SettingsRecord& masks) {
  return (entry.Attr & kDirectoryBit) != 0 || PassesMasks(masks, entry.Name.View());
}

std::int32_t CountVisibleChildren(const CatalogEntry* parent, const SettingsRecord& masks) {
  if (parent == nullptr) return 0;
  std::int32_t count = 0;
  for (const CatalogEntry* child = parent->Child(); child != nullptr; child = child->Next()) {
    if (IsVisible(*child, masks)) ++count;
  }
  return count;
}

bool ListFitsInMemory(std::int32_t n) {
  const std::int64_t needed = 4 * static_cast<std::int64_t>(n) + 3;
  return static_cast<std::int64_t>(platform::FreeMemory()) > needed;
}

EntryList* BuildEntryList(const CatalogEntry* parent, std::int32_t n, const SettingsRecord& masks) {
  if (n < 0) n = 0;
  if (!ListFitsInMemory(n)) return nullptr;
  // The budget figure is rounded up to whole 8-byte units, which can be a few bytes more than the
  // memory test asks for; the list then takes what is left rather than fail after a passing test.
  std::uint32_t charge = platform::EntryListBytes(static_cast<std::uint64_t>(n));
  if (charge > platform::FreeMemory()) charge = platform::FreeMemory();
  platform::TakeMemory(charge);

  auto* list = new EntryList;
  list->charged = charge;
  list->items.reserve(static_cast<std::size_t>(n));
  if (parent != nullptr) {
    for (CatalogEntry* child = parent->Child();
         child != nullptr && static_cast<std::int32_t>(list->items.size()) < n;
         child = child->Next()) {
      if (IsVisible(*child, masks)) list->items.push_back(child);
    }
  }
  list->Count = static_cast<std::int32_t>(list->items.size());
  return list;
}

void FreeEntryList(EntryList* list) {
  if (list == nullptr) return;
  platform::GiveMemory(list->charged);
  delete list;
}

bool CommentHolds(const CatalogEntry& entry, std::string_view upper_text) {
  return entry.HasComment() && FindSubstring(UpperCase(entry.CommentText()), upper_text) >= 0;
}

CatalogEntry* FindChildByName(const CatalogEntry* parent, std::string_view name) {
  if (parent == nullptr) return nullptr;
  for (CatalogEntry* child = parent->Child(); child != nullptr; child = child->Next()) {
    if (child->Name.View() == name) return child;
  }
  return nullptr;
}

std::string FolderPathOf(const CatalogEntry& entry) {
  if ((entry.Attr & kVolumeBit) != 0) return std::string(entry.Name.View());
  std::string path;
  if (const CatalogEntry* parent = entry.Parent()) path = parent->CommentText();
  path += '\\';
  path += entry.Name.View();
  return path;
}

std::string_view VolumeKey(std::string_view path) {
  std::size_t first = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != ':') continue;
    if (first != std::string_view::npos) return path.substr(0, i + 1);
    first = i;
  }
  return first == std::string_view::npos ? std::string_view() : path.substr(0, first + 1);
}

CatalogEntry* FindFolder(const Catalog& catalog, std::string_view path) {
  if (path.size() > formats::kFolderPathLength) return nullptr;
  return IndexedFolder(catalog.CatalogRoot, path);
}

}  // namespace catprint
