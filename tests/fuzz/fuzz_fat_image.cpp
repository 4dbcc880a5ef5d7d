// The FAT reader on arbitrary disk images: whatever the boot sector, partition table (MBR with
// logical partitions, or GPT), FATs and folders say, the image is read without a crash or a hang,
// every folder of every partition with the archives and DESCRIPT.ION files in it, and each volume
// it makes is written as a catalogue the catalogue splitter takes as one whole volume. Names never
// carry a line end into the catalogue, and no folder's path passes the 255 characters a catalogue
// holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "scan/catalog_append.h"
#include "scan/catalog_writer.h"
#include "scan/fat_disk.h"
#include "scan/fat_tree.h"
#include "scan/volume_builder.h"

namespace catprint::scan {
namespace {

bool HasLineEnd(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace
}  // namespace catprint::scan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint::scan;
  MemoryBytes image(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string error;
  const FatDisk disk = OpenFatDisk(image, error);
  for (const FatPart& part : disk.parts) {
    FatVolume& fat = *part.volume;
    // A volume whose root folder cannot be read is not written.
    if (!fat.Root().read) continue;
    VolumeBuilder builder("FUZZ:", "IMAGE:");
    ReadFatTree(fat, "IMAGE", "FUZZ:", builder);
    std::vector<Problem> problems;
    const Volume volume = builder.Finish(fat.LabelDate(), problems);
    FUZZ_CHECK(!volume.folders.empty());
    for (const Folder& folder : volume.folders) {
      FUZZ_CHECK(folder.path.size() <= 255);
      for (const ListedEntry& entry : folder.entries) {
        FUZZ_CHECK(!HasLineEnd(entry.name) && !HasLineEnd(entry.comment));
      }
    }
    std::string text;
    AppendVolumeText(volume, 1, false, text);
    std::vector<VolumeBlock> blocks;
    FUZZ_CHECK(SplitVolumes(text, blocks, error));
    FUZZ_CHECK(blocks.size() == 1 && blocks[0].name == "FUZZ:");
  }
  return 0;
}
