#include "scan/fat_tree.h"

#include "scan/archive_folder.h"
#include "scan/descript_ion.h"
#include "scan/folder_listing.h"
#include "scan/folder_path.h"

namespace catprint::scan {
namespace {

class FatWalk {
 public:
  FatWalk(FatVolume& fat, const std::string& where, WalkSink& sink)
      : fat_(fat), where_(where), sink_(sink) {}

  // Tells the folder, then reads the folders in it in the disk's order. The recursion goes no
  // deeper than a catalogue's paths do: each level adds at least two characters of 255.
  void Folder(const FatDirectory& directory, FolderId id, const std::string& path,
              const std::string& folder_path) {
    if (!directory.problem.empty()) {
      Tell(path.empty() ? "/" : path, std::string("folder ") +
                                          (directory.read ? "cut short" : "left out") + ": " +
                                          directory.problem);
    }
    std::vector<DiskEntry> entries;
    entries.reserve(directory.entries.size());
    std::vector<std::string> folder_paths;  // of the entries, in the catalogue
    std::vector<std::string> damage;        // of the entries: why each is impossible
    std::vector<bool> opens_folder;
    const FatEntry* description_file = nullptr;
    FatFileChain description_chain;
    std::string description_path;
    for (std::size_t i = 0; i < directory.entries.size(); ++i) {
      const FatEntry& entry = directory.entries[i];
      const DiskEntry& child = entries.emplace_back(DiskEntry{
          .name = entry.long_name.empty() ? entry.short_name : entry.long_name,
          .short_name = entry.short_name,
          .attr = entry.attr,
          .directory = entry.IsDirectory(),
          .size = entry.size,
          .stamp = entry.stamp,
      });
      const std::string child_path = path + "/" + std::string(child.name);
      folder_paths.push_back(InnerFolderPath(folder_path, entry.short_name));
      damage.emplace_back();
      opens_folder.push_back(child.directory);
      if (child.directory) continue;
      const bool archive = IsArchiveFile(entry.short_name);
      FatFileChain chain = fat_.ClaimFile(entry, archive ? child_path : std::string());
      if (!chain.problem.empty()) {
        Tell(child_path, chain.problem);
        damage[i] = chain.problem;
      }
      // An entry whose clusters are not its own has nothing to read.
      if (chain.clusters.empty() && !chain.problem.empty()) continue;
      if (description_file == nullptr && IsDescriptionFile(entry.short_name)) {
        description_file = &entry;
        description_chain = std::move(chain);
        description_path = child_path;
        continue;
      }
      // What no catalogue could hold is not read: the volume leaves it out and says so.
      if (archive && FolderPathFits(folder_paths.back())) {
        std::string problem;
        std::vector<ListedEntry> members =
            ArchiveFolderEntries(entry.short_name, *fat_.FileBytes(chain), problem);
        if (!problem.empty()) Tell(child_path, problem);
        sink_.ListedFolder(sink_.BeginFolder(id, i), std::move(members));
      }
      opens_folder[i] = archive;
    }
    std::vector<std::string> dos_names = DosNamesOf(entries);
    Descriptions descriptions;
    if (description_file != nullptr) {
      std::string problem;
      descriptions = ReadDescriptions(*fat_.FileBytes(description_chain),
                                      DescribableNames(entries, dos_names), problem);
      if (!problem.empty()) Tell(description_path, problem);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      ListedEntry listed = ListedEntryOf(entries[i], std::move(dos_names[i]), descriptions);
      listed.damage = std::move(damage[i]);
      sink_.Entry(id,
                  {.listed = std::move(listed),
                   .opens_folder = opens_folder[i],
                   .source_name = opens_folder[i] ? std::string(entries[i].name) : std::string()});
    }
    sink_.EndFolder(id, directory.read);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i].directory || !FolderPathFits(folder_paths[i])) continue;
      Folder(fat_.ReadDirectory(directory.entries[i]), sink_.BeginFolder(id, i),
             path + "/" + std::string(entries[i].name), folder_paths[i]);
    }
  }

 private:
  void Tell(const std::string& path, std::string what) {
    sink_.Report(kTopFolder, {.place = InImage(where_, path), .what = std::move(what)});
  }

  FatVolume& fat_;
  const std::string& where_;
  WalkSink& sink_;
};

}  // namespace

void ReadFatTree(FatVolume& fat, const std::string& where, const std::string& name,
                 WalkSink& sink) {
  FatWalk(fat, where, sink).Folder(fat.Root(), kTopFolder, "", name);
}

}  // namespace catprint::scan
