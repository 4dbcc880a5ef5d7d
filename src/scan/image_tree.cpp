#include "scan/image_tree.h"

#include "scan/folder_path.h"

namespace catprint::scan {

std::vector<DiskEntry> EntriesOf(const ImageTree& tree, std::size_t directory) {
  const ImageNode& node = tree.nodes[directory];
  std::vector<DiskEntry> entries;
  entries.reserve(node.children.size());
  for (const std::size_t child : node.children) {
    const ImageNode& c = tree.nodes[child];
    entries.push_back({c.name, c.short_name, c.attr, c.directory, c.size, c.stamp});
  }
  return entries;
}

Volume VolumeOfImage(const ImageTree& tree, const std::string& where, const std::string& name,
                     std::int64_t free_bytes, std::uint16_t date,
                     std::vector<std::string>& problems) {
  Volume volume;
  volume.name = name;
  volume.free_bytes = free_bytes;
  volume.date = date;
  struct Pending {
    std::size_t node;
    std::string path;
    std::string image_path;  // for problems
    std::uint16_t date;
  };
  std::vector<Pending> pending = {{0, name, "", date}};
  while (!pending.empty()) {
    const Pending folder = std::move(pending.back());
    pending.pop_back();
    if (!FolderPathFits(folder.path)) {
      problems.push_back(PathTooLong(where + ":", folder.image_path));
      ++volume.folders_too_deep;
      continue;
    }
    const ImageNode& node = tree.nodes[folder.node];
    if (node.archive) {
      volume.folders.push_back({folder.path, folder.date, node.members});
      continue;
    }
    if (!node.listed) continue;
    std::vector<std::size_t> order;
    Folder& listed = volume.folders.emplace_back();
    listed.path = folder.path;
    listed.date = folder.date;
    const std::vector<DiskEntry> entries = EntriesOf(tree, folder.node);
    listed.entries = ListFolder(entries, DosNamesOf(entries), node.descriptions, order);
    // Pushed last to first, so the walk meets them in listing order.
    for (std::size_t k = order.size(); k-- > 0;) {
      const std::size_t child = node.children[order[k]];
      const ImageNode& c = tree.nodes[child];
      if (c.directory || c.archive) {
        const ListedEntry& entry = volume.folders.back().entries[k];
        pending.push_back({child, InnerFolderPath(folder.path, entry.name),
                           folder.image_path + "/" + c.name, entry.stamp.date});
      }
    }
  }
  return volume;
}

}  // namespace catprint::scan
