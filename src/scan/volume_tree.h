// A volume as catprint-scan finds it, already in the shape of the catalogue: the volume, its
// folders (the top directory, each directory and each archive) and the entries listed in each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scan/dos_stamp.h"

namespace catprint::scan {

inline constexpr std::uint8_t kFileAttr = 0x20;
inline constexpr std::uint8_t kDirectoryAttr = 0x10;
// Volumes carry the directory bit as well, so the view screen opens them and the filename
// masks never hide them.
inline constexpr std::uint8_t kVolumeAttr = 0x08 | kDirectoryAttr;

// A file, directory or archive in its folder's listing, or an archive member.
struct ListedEntry {
  std::string name;  // DOS name
  std::uint8_t attr = kFileAttr;
  std::int64_t size = 0;  // -1 for a directory
  DosStamp stamp;
  std::string comment;  // empty: none
  // The name on the disk or in the archive, as a comment holds it, where the DOS name is not that
  // name in some letter case; empty otherwise. Given as the comment where there is none.
  std::string long_name;
  // Why the disk cannot hold the entry as its entry says (a FAT file whose clusters are not
  // there); put before its comment once the comment is chosen. Empty for a sound entry.
  std::string damage;
};

struct Folder {
  std::string path;  // the volume's name for its top directory, else VOL:\DIR\SUB
  std::uint16_t date = 0;
  std::vector<ListedEntry> entries;  // in name order
};

struct Volume {
  std::string name;  // ends in ':'
  std::int64_t free_bytes = 0;
  std::uint16_t date = 0;
  std::string comment;  // empty: none (only an ncdu export of catprint's carries one)
  // The top directory first, then each directory and archive in turn as a walk down the
  // listings meets them, each before the folders inside it.
  std::vector<Folder> folders;
  // Folders left out, with all in them, as their paths would pass what a catalogue holds.
  std::size_t folders_too_deep = 0;
};

}  // namespace catprint::scan
