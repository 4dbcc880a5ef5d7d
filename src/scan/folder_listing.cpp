#include "scan/folder_listing.h"

#include <string>

#include "formats/catalog_line.h"
#include "scan/dos_names.h"
#include "scan/long_names.h"

namespace catprint::scan {

std::vector<std::string> DosNamesOf(const std::vector<DiskEntry>& entries) {
  std::vector<std::string> dos_names(entries.size());
  std::vector<std::size_t> unnamed;
  std::vector<std::string_view> long_names;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].short_name.empty()) {
      unnamed.push_back(i);
      long_names.push_back(entries[i].name);
    } else {
      dos_names[i] = entries[i].short_name;
    }
  }
  if (!unnamed.empty()) {
    std::vector<std::string> made = ShortNames(long_names);
    for (std::size_t k = 0; k < unnamed.size(); ++k) dos_names[unnamed[k]] = std::move(made[k]);
  }
  return dos_names;
}

std::vector<std::string> DescribableNames(const std::vector<DiskEntry>& entries,
                                          std::vector<std::string> dos_names) {
  std::vector<std::string> names = std::move(dos_names);
  names.reserve(2 * entries.size());
  for (const DiskEntry& entry : entries) names.emplace_back(entry.name);
  return names;
}

ListedEntry ListedEntryOf(const DiskEntry& entry, std::string dos_name,
                          const Descriptions& descriptions) {
  ListedEntry listed;
  listed.comment = DescriptionOf(descriptions, entry.name, dos_name);
  listed.long_name = LongNameOf(entry.name, dos_name);
  listed.name = std::move(dos_name);
  listed.attr = entry.attr;
  listed.size = entry.directory ? -1 : entry.size;
  listed.stamp = entry.stamp;
  return listed;
}

void MarkDamaged(Volume& volume) {
  for (Folder& folder : volume.folders) {
    for (ListedEntry& entry : folder.entries) {
      if (entry.damage.empty()) continue;
      std::string comment = "damaged: " + entry.damage;
      if (!entry.comment.empty()) comment += "; " + entry.comment;
      if (comment.size() > formats::kCommentLength) comment.resize(formats::kCommentLength);
      entry.comment = std::move(comment);
    }
  }
}

}  // namespace catprint::scan
