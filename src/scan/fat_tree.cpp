#include "scan/fat_tree.h"

#include "scan/archive_folder.h"
#include "scan/descript_ion.h"

namespace catprint::scan {
namespace {

// The whole of a small file; problem says why it is not whole.
std::string WholeText(ByteSource& bytes, std::string& problem) {
  std::string text(static_cast<std::size_t>(bytes.Size()), '\0');
  const long got = bytes.ReadAt(0, reinterpret_cast<unsigned char*>(text.data()), text.size());
  if (got < 0) {
    problem = "it cannot be read: " + bytes.Failure();
  } else if (static_cast<std::size_t>(got) < text.size()) {
    problem = "the image ends inside it";
  }
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

}  // namespace

ImageTree ReadFatTree(FatVolume& fat, const std::string& where,
                      std::vector<std::string>& problems) {
  ImageTree tree;
  struct Pending {
    std::size_t node;
    FatEntry entry;
    std::string path;  // in the image, for problems
  };
  std::vector<Pending> pending;
  FatDirectory directory = fat.Root();
  std::size_t node = 0;
  std::string path;
  for (;;) {
    const std::string folder = where + ":" + (path.empty() ? "/" : path);
    if (!directory.problem.empty()) {
      problems.push_back(folder + ": folder " + (directory.read ? "cut short" : "left out") + ": " +
                         directory.problem);
    }
    tree.nodes[node].listed = directory.read;
    bool described = false;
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
      const bool description =
          !child.directory && !described && IsDescriptionFile(entry.short_name);
      child.archive = !child.directory && IsArchiveFile(entry.short_name);
      if (description || child.archive) {
        std::string problem;
        const auto bytes = fat.FileBytes(entry, problem);
        if (!problem.empty()) problems.push_back(where + ":" + child_path + ": " + problem);
        if (description) {
          tree.nodes[node].descriptions = WholeText(*bytes, problem);
          if (!problem.empty()) problems.push_back(where + ":" + child_path + ": " + problem);
          described = true;
        } else {
          child.members = ArchiveFolderEntries(entry.short_name, *bytes, problem);
          if (!problem.empty()) problems.push_back(where + ":" + child_path + ": " + problem);
        }
      }
      const bool directory_entry = child.directory;
      const std::size_t added = tree.Add(node, std::move(child));
      if (directory_entry) inner.push_back({added, std::move(entry), child_path});
    }
    // Taken last in first out: pushed in reverse, the folders are read in their disk's order.
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) pending.push_back(std::move(*it));
    if (pending.empty()) break;
    Pending next = std::move(pending.back());
    pending.pop_back();
    directory = fat.ReadDirectory(next.entry);
    node = next.node;
    path = std::move(next.path);
  }
  return tree;
}

}  // namespace catprint::scan
