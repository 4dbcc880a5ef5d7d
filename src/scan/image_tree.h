// A disk image's folders and files as its reader found them, made into the volume's folders the
// way the folders of the Linux file system are: the same names, comments, order and archives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scan/dos_stamp.h"
#include "scan/volume_tree.h"

namespace catprint::scan {

struct ImageNode {
  std::string name;        // as the disk shows it: a long name in UTF-8, or the 8.3 name
  std::string short_name;  // the 8.3 name a FAT disk holds, in PC bytes; empty: one is made
  std::uint8_t attr = kFileAttr;
  bool directory = false;
  std::int64_t size = 0;
  DosStamp stamp;
  // A directory: its entries (places in the tree), whether they could be read at all, and the
  // text of its DESCRIPT.ION.
  std::vector<std::size_t> children;
  bool listed = false;
  std::string descriptions;
  // An archive: its members.
  bool archive = false;
  std::vector<ListedEntry> members;
};

// The nodes in one array, linked by place, so no tree however deep is walked or freed by
// recursion. nodes[0] is the top directory.
struct ImageTree {
  std::vector<ImageNode> nodes = std::vector<ImageNode>(1);

  std::size_t Add(std::size_t parent, ImageNode node) {
    nodes.push_back(std::move(node));
    nodes[parent].children.push_back(nodes.size() - 1);
    return nodes.size() - 1;
  }
};

// The volume: its top folder first, then each directory and archive as a walk down the
// listings meets them, each before the folders inside it; a directory that could not be read is
// in its folder's listing but has no folder of its own.
Volume VolumeOfImage(const ImageTree& tree, const std::string& name, std::int64_t free_bytes,
                     std::uint16_t date);

}  // namespace catprint::scan
