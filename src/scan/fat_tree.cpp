#include "scan/fat_tree.h"

#include "scan/archive_folder.h"
#include "scan/descript_ion.h"
#include "scan/folder_listing.h"
#include "scan/folder_path.h"

namespace catprint::scan {

ImageTree ReadFatTree(FatVolume& fat, const std::string& where, const std::string& name,
                      std::vector<std::string>& problems) {
  ImageTree tree;
  struct Pending {
    std::size_t node;
    FatEntry entry;
    std::string path;         // in the image, for problems
    std::string folder_path;  // in the catalogue
  };
  std::vector<Pending> pending;
  FatDirectory directory = fat.Root();
  std::size_t node = 0;
  std::string path;
  std::string folder_path = name;
  for (;;) {
    const std::string folder = where + ":" + (path.empty() ? "/" : path);
    if (!directory.problem.empty()) {
      problems.push_back(folder + ": folder " + (directory.read ? "cut short" : "left out") + ": " +
                         directory.problem);
    }
    tree.nodes[node].listed = directory.read;
    const FatEntry* description_file = nullptr;
    std::string description_path;
    std::vector<Pending> inner;
    for (FatEntry& entry : directory.entries) {
      ImageNode child;
      child.name = entry.long_name.empty() ? entry.short_name : entry.long_name;
      child.short_name = entry.short_name;
      child.attr = entry.attr;
      child.directory = entry.IsDirectory();
      child.size = entry.size;
      child.stamp = entry.stamp;
      const std::string child_path = path + "/" + child.name;
      // What no catalogue could hold is not read: the volume's walk leaves it out and says so.
      std::string child_folder_path = InnerFolderPath(folder_path, entry.short_name);
      const bool fits = FolderPathFits(child_folder_path);
      if (!child.directory && description_file == nullptr && IsDescriptionFile(entry.short_name)) {
        description_file = &entry;
        description_path = child_path;
      }
      child.archive = !child.directory && IsArchiveFile(entry.short_name);
      if (child.archive && fits) {
        std::string problem;
        const auto bytes = fat.FileBytes(entry, problem);
        if (!problem.empty()) problems.push_back(where + ":" + child_path + ": " + problem);
        child.members = ArchiveFolderEntries(entry.short_name, *bytes, problem);
        if (!problem.empty()) problems.push_back(where + ":" + child_path + ": " + problem);
      }
      const bool directory_entry = child.directory;
      const std::size_t added = tree.Add(node, std::move(child));
      if (directory_entry && fits) {
        inner.push_back({added, std::move(entry), child_path, std::move(child_folder_path)});
      }
    }
    if (description_file != nullptr) {
      const std::string where_file = where + ":" + description_path;
      std::string problem;
      const auto bytes = fat.FileBytes(*description_file, problem);
      if (!problem.empty()) problems.push_back(where_file + ": " + problem);
      const std::vector<DiskEntry> entries = EntriesOf(tree, node);
      tree.nodes[node].descriptions =
          ReadDescriptions(*bytes, DescribableNames(entries, DosNamesOf(entries)), problem);
      if (!problem.empty()) problems.push_back(where_file + ": " + problem);
    }
    // Taken last in first out: pushed in reverse, the folders are read in their disk's order.
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) pending.push_back(std::move(*it));
    if (pending.empty()) break;
    Pending next = std::move(pending.back());
    pending.pop_back();
    directory = fat.ReadDirectory(next.entry);
    node = next.node;
    path = std::move(next.path);
    folder_path = std::move(next.folder_path);
  }
  return tree;
}

}  // namespace catprint::scan
