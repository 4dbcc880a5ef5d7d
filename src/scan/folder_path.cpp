#include "scan/folder_path.h"

namespace catprint::scan {

std::string InnerFolderPath(std::string_view parent, std::string_view name) {
  std::string path;
  path.reserve(parent.size() + 1 + name.size());
  path.append(parent).append("\\").append(name);
  return path;
}

Problem PathTooLong(std::string_view top, std::string_view inside) {
  std::string named(top);
  std::size_t from = inside.size();
  for (int parts = 0; parts < 2 && from > 0; ++parts) from = inside.rfind('/', from - 1);
  if (from != 0 && from != std::string_view::npos) named += "/...";
  named.append(inside.substr(from == std::string_view::npos ? 0 : from));
  return {.place = std::move(named),
          .what = "folder left out: its path in the catalogue would pass " +
                  std::to_string(formats::kFolderPathLength) + " characters"};
}

std::string PathsTooLong(std::size_t folders) {
  const std::string bound = std::to_string(formats::kFolderPathLength) + " characters";
  return folders == 1 ? "1 folder left out: its path passes " + bound
                      : std::to_string(folders) + " folders left out: their paths pass " + bound;
}

}  // namespace catprint::scan
