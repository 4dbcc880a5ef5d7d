// Catalogue files made whole or not at all, new or with the volumes of the old file kept: the old
// file is split at the text level into its volumes, each kept byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compare/entry_changes.h"

namespace catprint::scan {

// One volume of a catalogue file: its entry line and everything below it.
struct VolumeBlock {
  std::string_view text;
  std::string name;  // as the reader keeps it: at most 12 characters
  std::int32_t lead = 0;
  std::size_t next_flag = 0;  // where in text the volume line's NextFlag stands
};

// The volumes of a catalogue file's text; false, with the reason, when the text is not a
// catalogue. An empty text has none. Bytes after the last volume, which the reader never sees,
// belong to no volume.
bool SplitVolumes(std::string_view text, std::vector<VolumeBlock>& blocks, std::string& error);

// The entries of one volume's text (a block of an old file, or what AppendVolumeText wrote), as
// the comparison of two listings takes them: each entry its folder's path without volume_name
// and its name, views into text. False, with the reason, when the text is not a volume.
bool VolumeStamps(std::string_view text, std::string_view volume_name,
                  std::vector<compare::EntryStamp>& stamps, std::string& error);

struct OldCatalog {
  std::string text;
  std::vector<VolumeBlock> volumes;  // views into text
};

// The catalogue file at path; a file that does not exist reads as one without volumes. False,
// with the reason, when it cannot be read or is not a catalogue.
bool ReadOldCatalog(const std::string& path, OldCatalog& old, std::string& error);

// The highest lead number of the volumes, 0 when there are none.
std::int32_t LastLead(const std::vector<VolumeBlock>& volumes);

struct NewVolume {
  std::string name;
  std::string text;  // as AppendVolumeText wrote it
};

// Replaces the file at path with the old volumes (those named like a new one left out, the
// others followed by another), then the new ones, the last of them ending the file's top level.
// False, with the reason, when it cannot be written; the old file is then as it was.
bool WriteCatalog(const std::string& path, const std::vector<VolumeBlock>& old_volumes,
                  const std::vector<NewVolume>& new_volumes, std::string& error);

}  // namespace catprint::scan
