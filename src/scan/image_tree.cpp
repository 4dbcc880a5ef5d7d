#include "scan/image_tree.h"

#include "scan/descript_ion.h"
#include "scan/folder_listing.h"

namespace catprint::scan {

Volume VolumeOfImage(const ImageTree& tree, const std::string& name, std::int64_t free_bytes,
                     std::uint16_t date) {
  Volume volume;
  volume.name = name;
  volume.free_bytes = free_bytes;
  volume.date = date;
  struct Pending {
    std::size_t node;
    std::string path;
    std::uint16_t date;
  };
  std::vector<Pending> pending = {{0, name, date}};
  while (!pending.empty()) {
    const Pending folder = std::move(pending.back());
    pending.pop_back();
    const ImageNode& node = tree.nodes[folder.node];
    if (node.archive) {
      volume.folders.push_back({folder.path, folder.date, node.members});
      continue;
    }
    if (!node.listed) continue;
    std::vector<DiskEntry> entries;
    entries.reserve(node.children.size());
    for (const std::size_t child : node.children) {
      const ImageNode& c = tree.nodes[child];
      entries.push_back({c.name, c.short_name, c.attr, c.directory, c.size, c.stamp});
    }
    std::vector<std::size_t> order;
    Folder& listed = volume.folders.emplace_back();
    listed.path = folder.path;
    listed.date = folder.date;
    listed.entries = ListFolder(entries, ParseDescriptions(node.descriptions), order);
    // Pushed last to first, so the walk meets them in listing order.
    for (std::size_t k = order.size(); k-- > 0;) {
      const std::size_t child = node.children[order[k]];
      const ImageNode& c = tree.nodes[child];
      if (c.directory || c.archive) {
        const ListedEntry& entry = volume.folders.back().entries[k];
        pending.push_back({child, folder.path + "\\" + entry.name, entry.stamp.date});
      }
    }
  }
  // The volume is still listed when its top directory cannot be read, as an empty one.
  if (volume.folders.empty()) volume.folders.push_back(Folder{name, date, {}});
  return volume;
}

}  // namespace catprint::scan
