// What every source of the scan (a folder of the file system, a FAT image, a CD image) finds,
// told in the order it walks: a folder begun, its entries, the folder ended. The archives it
// lists are folders of the same walk. The sink puts the folders in the catalogue's order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scan/problem.h"
#include "scan/volume_tree.h"

namespace catprint::scan {

// A folder of the walk, as the sink numbers it.
using FolderId = std::size_t;
// The volume's top folder, begun with the walk.
inline constexpr FolderId kTopFolder = 0;

struct WalkEntry {
  ListedEntry listed;         // named by its DOS name, with its comment
  bool opens_folder = false;  // a directory, or an archive whose members the scan lists
  std::string source_name;    // of a folder: its name in the source, for problems
};

// A folder's calls come from one thread at a time, but the folders of a walk may be told on
// several threads at once.
class WalkSink {
 public:
  virtual ~WalkSink() = default;
  // The folder that the entry of parent at index entry (in the order of parent's Entry calls)
  // opens; a folder never begun is left out, its entry listed.
  virtual FolderId BeginFolder(FolderId parent, std::size_t entry) = 0;
  // The next entry of the folder, in the order the source holds them.
  virtual void Entry(FolderId folder, WalkEntry entry) = 0;
  // The folder's entries are all told; read: false when it could not be read at all, and then it
  // has no folder of its own in the catalogue.
  virtual void EndFolder(FolderId folder, bool read) = 0;
  // A problem, told when the catalogue's order reaches the folder told_with: a source that walks
  // in another order (a FAT image in its disk's, a CD in its data's) tells all with the top.
  virtual void Report(FolderId told_with, Problem problem) = 0;

  // A folder listed already (an archive's members, in name order): its entries, and its end.
  // A sink that keeps the entries may take them whole.
  virtual void ListedFolder(FolderId folder, std::vector<ListedEntry> entries) {
    for (ListedEntry& entry : entries) {
      Entry(folder, {.listed = std::move(entry), .opens_folder = false, .source_name = {}});
    }
    EndFolder(folder, true);
  }
};

}  // namespace catprint::scan
