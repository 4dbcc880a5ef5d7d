// The paths of a volume's folders as the catalogue gives them, VOL:\DIR\SUB, each its folder
// entry's comment. catprint finds a folder by that path and keeps 255 characters of it, so a
// folder whose path is longer could never be found: the scan leaves such folders out, with all
// that is in them, and says so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/catalog_line.h"
#include "scan/problem.h"

namespace catprint::scan {

// The path of the folder (a directory or archive) called name inside the folder at parent.
std::string InnerFolderPath(std::string_view parent, std::string_view name);

inline bool FolderPathFits(std::string_view path) {
  return path.size() <= formats::kFolderPathLength;
}

// The problem of a folder left out for its path: top is the PATH scanned (a folder, or an image
// and its ':'), inside the folder's place in it (/DIR/SUB), of which the last two parts are named.
Problem PathTooLong(std::string_view top, std::string_view inside);

// The line that ends a scan that left folders out for their paths.
std::string PathsTooLong(std::size_t folders);

}  // namespace catprint::scan
