// The FAT reader on arbitrary disk images: whatever the boot sector, partition table, FATs and
// folders say, the image is read without a crash or a hang, every folder it holds with the
// archives and DESCRIPT.ION files in it, and the volume it makes is written as a catalogue the
// catalogue splitter takes as one whole volume. Names never carry a line end into the catalogue,
// and no folder's path passes the 255 characters a catalogue holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "scan/catalog_append.h"
#include "scan/catalog_writer.h"
#include "scan/fat_tree.h"
#include "scan/fat_volume.h"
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
  const auto fat = FatVolume::Open(image, error);
  if (!fat) return 0;
  VolumeBuilder builder("FUZZ:", "IMAGE:");
  ReadFatTree(*fat, "IMAGE", "FUZZ:", builder);
  std::vector<Problem> problems;
  const Volume volume = builder.Finish(fat->LabelDate(), problems);
  // A volume whose root folder cannot be read is not written.
  if (volume.folders.empty()) return 0;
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
  return 0;
}
