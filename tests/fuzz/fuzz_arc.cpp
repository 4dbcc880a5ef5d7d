// The ARC member reader on arbitrary archives: the chain of member headers is followed to its end
// mark or its damage in bounded time, one member for every header of at least 25 bytes; member
// names are at most 12 characters of no control character, as the catalogue's names are; the
// archive's folder is listed in name order, damaged exactly when the reader found damage, and
// written as a catalogue the catalogue splitter takes as one whole volume.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "scan/arc_reader.h"
#include "scan/archive_folder.h"
#include "scan/byte_source.h"
#include "scan/catalog_append.h"
#include "scan/catalog_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint::scan;
  const std::string_view archive(reinterpret_cast<const char*>(data), size);
  MemoryBytes bytes(archive);
  const ArchiveListing listing = ReadArcMembers(bytes);
  FUZZ_CHECK(listing.members.size() <= size / 25);
  FUZZ_CHECK(!listing.encrypted);
  for (const ArchiveMember& member : listing.members) {
    FUZZ_CHECK(member.path.size() <= 12 && member.size >= 0);
    FUZZ_CHECK(std::none_of(member.path.begin(), member.path.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 32; }));
  }

  std::string problem;
  const std::vector<ListedEntry> entries = ArchiveFolderEntries("FUZZ.ARC", bytes, problem);
  FUZZ_CHECK(entries.size() == listing.members.size());
  // A member without a name is given one, with a line.
  const bool unnamed = std::any_of(listing.members.begin(), listing.members.end(),
                                   [](const ArchiveMember& member) { return member.path.empty(); });
  FUZZ_CHECK(problem.empty() == (listing.damage.empty() && !unnamed));
  FUZZ_CHECK(std::none_of(entries.begin(), entries.end(),
                          [](const ListedEntry& entry) { return entry.name.empty(); }));
  FUZZ_CHECK(
      std::is_sorted(entries.begin(), entries.end(),
                     [](const ListedEntry& a, const ListedEntry& b) { return a.name < b.name; }));
  Volume volume;
  volume.name = "FUZZ:";
  volume.folders = {{"FUZZ:", 0, {}}, {"FUZZ:\\FUZZ.ARC", 0, entries}};
  std::string text;
  AppendVolumeText(volume, 1, false, text);
  std::vector<VolumeBlock> blocks;
  std::string error;
  FUZZ_CHECK(SplitVolumes(text, blocks, error));
  FUZZ_CHECK(blocks.size() == 1 && blocks[0].text.size() == text.size());
  return 0;
}
