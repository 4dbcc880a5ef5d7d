#include "scan/folder_listing.h"

#include <algorithm>
#include <numeric>
#include <string>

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

std::vector<ListedEntry> ListFolder(const std::vector<DiskEntry>& entries,
                                    std::vector<std::string> dos_names,
                                    const Descriptions& descriptions,
                                    std::vector<std::size_t>& order) {
  order.resize(entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return dos_names[a] < dos_names[b]; });
  std::vector<ListedEntry> listed;
  listed.reserve(entries.size());
  for (const std::size_t i : order) {
    const DiskEntry& entry = entries[i];
    ListedEntry& out = listed.emplace_back();
    out.comment = DescriptionOf(descriptions, entry.name, dos_names[i]);
    out.long_name = LongNameOf(entry.name, dos_names[i]);
    out.name = std::move(dos_names[i]);
    out.attr = entry.attr;
    out.size = entry.directory ? -1 : entry.size;
    out.stamp = entry.stamp;
  }
  return listed;
}

}  // namespace catprint::scan
