// The sink every walk of the scan tells its folders to, and the one step that puts them in the
// catalogue's order: each folder's entries by name, the top folder first, then each directory and
// archive as a walk down the listings meets them, each before the folders inside it. A folder
// whose path would pass what a catalogue holds is left out with all in it, one problem saying so.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scan/walk_sink.h"

namespace catprint::scan {

class VolumeBuilder : public WalkSink {
 public:
  // The volume called name; top names what is scanned in the problems of folders left out for
  // their paths (a folder's path, or an image's and its ':').
  VolumeBuilder(std::string name, std::string top);

  FolderId BeginFolder(FolderId parent, std::size_t entry) override;
  void Entry(FolderId folder, WalkEntry entry) override;
  void EndFolder(FolderId folder, bool read) override;
  void Report(FolderId told_with, Problem problem) override;
  void ListedFolder(FolderId folder, std::vector<ListedEntry> entries) override;

  bool TopRead() { return At(kTopFolder).read; }

  // Once the walk is over: the volume (without its free space) of that date, and the problems in
  // the catalogue's order. When the top folder could not be read, the problems told with it and no
  // folder.
  Volume Finish(std::uint16_t date, std::vector<Problem>& problems);

 private:
  // An entry that opens a folder: where it was told, its name in the source, for problems.
  struct Opening {
    std::size_t told;
    std::string source_name;
  };
  struct Record {
    std::vector<ListedEntry> entries;                     // in name order once ended
    std::vector<std::size_t> place;                       // of each entry as told, in that order
    std::vector<Opening> openings;                        // as told
    std::vector<std::pair<std::size_t, FolderId>> inner;  // entry as told, its folder
    std::vector<Problem> problems;
    bool read = false;
  };

  // Records by id at places that never move, so a thread reads its own while another is added:
  // chunk k holds kFirstChunk << k of them.
  static constexpr std::size_t kFirstChunk = 1024;
  struct Slot {
    std::size_t chunk;
    std::size_t place;
  };
  static Slot SlotOf(FolderId id);
  Record& At(FolderId id);

  std::string name_;
  std::string top_;
  std::mutex adding_;
  std::size_t count_ = 0;
  std::array<std::unique_ptr<std::unique_ptr<Record>[]>, 40> chunks_;
};

}  // namespace catprint::scan
