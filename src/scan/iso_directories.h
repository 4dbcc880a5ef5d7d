// The folders of an ISO 9660 CD as its directory records give them, walked without libarchive
// only to name what libarchive could not reach on a damaged CD: the Joliet tree where the CD has
// one (the one libarchive reads), else the ISO 9660 one with its Rock Ridge names. Bounded by the
// image: a folder whose extent lies past its end is given without entries, one walked already not
// again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scan/byte_source.h"

namespace catprint::scan {

// A file of a folder: where its data lies in the image.
struct IsoFile {
  std::string name;
  std::uint64_t start = 0;
  std::uint64_t size = 0;
};

struct IsoFolder {
  std::string path;                  // "" for the root folder, else "/GAMES/OLD"
  std::vector<std::string> entries;  // the names of its folders and files, in UTF-8
  std::vector<IsoFile> files;
  std::uint64_t end = 0;  // where its records end in the image
};

// The root folder records of the CD's primary volume descriptor and of its Joliet one (a
// supplementary descriptor whose escape sequence names UCS-2 level 1, 2 or 3); none where it
// has no such descriptor.
using RootRecord = std::array<unsigned char, 34>;
struct IsoRoots {
  std::optional<RootRecord> primary;
  std::optional<RootRecord> joliet;
};
IsoRoots ReadIsoRoots(ByteSource& image);

// The CD's folders, each after the folder that holds it.
std::vector<IsoFolder> IsoFolders(ByteSource& image);

}  // namespace catprint::scan
