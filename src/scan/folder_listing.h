// One folder's listing in the catalogue from its entries as a disk holds them: DOS names and the
// comments of its DESCRIPT.ION. Folders of the Linux file system and of disk images
// are listed alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/descript_ion.h"
#include "scan/dos_stamp.h"
#include "scan/volume_tree.h"

namespace catprint::scan {

// An entry of a directory; the texts stay the caller's.
struct DiskEntry {
  std::string_view name;        // as the disk shows it: a Linux name or a long name, UTF-8
  std::string_view short_name;  // the 8.3 name a FAT disk holds beside it; empty: one is made
  std::uint8_t attr = kFileAttr;
  bool directory = false;
  std::int64_t size = 0;
  DosStamp stamp;
};

// The DOS names of the entries, in the order given: their short names, else unique 8.3 names
// made in that order, which decides who keeps a name.
std::vector<std::string> DosNamesOf(const std::vector<DiskEntry>& entries);

// The names a DESCRIPT.ION beside the entries may describe them by: their DOS names (those
// DosNamesOf gives) and their names as the disk shows them.
std::vector<std::string> DescribableNames(const std::vector<DiskEntry>& entries,
                                          std::vector<std::string> dos_names);

// The entry as its folder lists it: named by its DOS name (one DosNamesOf gives), with the
// comment a DESCRIPT.ION beside it gives it.
ListedEntry ListedEntryOf(const DiskEntry& entry, std::string dos_name,
                          const Descriptions& descriptions);

// Puts each damaged entry's reason before its comment: "damaged: REASON; COMMENT", cut to what
// a comment holds.
void MarkDamaged(Volume& volume);

}  // namespace catprint::scan
