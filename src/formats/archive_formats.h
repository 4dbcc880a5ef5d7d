// The archives by their extensions: the program takes every one of them as an archive (a folder
// of the catalogue to open and print), the scanner lists the members of those it can read.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace catprint::formats {

struct ArchiveFormat {
  std::string_view extension;  // upper case, as catalogue names are
  bool scanned;                // the scanner lists its members (ARC by its own reader)
};

// ARJ, ZOO and PAK archives are archives to the program, but libarchive reads none of them.
inline constexpr ArchiveFormat kArchiveFormats[] = {
    {.extension = "ARC", .scanned = true},  {.extension = "ZIP", .scanned = true},
    {.extension = "LZH", .scanned = true},  {.extension = "LHA", .scanned = true},
    {.extension = "ARJ", .scanned = false}, {.extension = "ZOO", .scanned = false},
    {.extension = "PAK", .scanned = false}, {.extension = "7Z", .scanned = true},
    {.extension = "RAR", .scanned = true},  {.extension = "CAB", .scanned = true},
    {.extension = "TAR", .scanned = true},  {.extension = "TGZ", .scanned = true},
    {.extension = "TAZ", .scanned = true},
};

// Whether a name is an archive's, or a folder's path is an archive's folder: the name (the
// path's last part) holds ".ARC", as the cataloguing program writes ARC archives, or ends in the
// extension of an archive format.
inline bool MentionsArchive(std::string_view text) {
  // Every entry of a walk asks, so the test reads few bytes and hardly branches: ".ARC" four
  // bytes at a time, then back from the end to the last dot of the last part.
  std::uint32_t arc;
  std::memcpy(&arc, ".ARC", 4);
  for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
    std::uint32_t window;
    std::memcpy(&window, text.data() + i, 4);
    if (window == arc) return true;
  }
  std::size_t dot = text.size();
  while (dot > 0 && text[dot - 1] != '.' && text[dot - 1] != '\\') --dot;
  if (dot == 0 || text[dot - 1] != '.') return false;
  const std::string_view extension = text.substr(dot);
  if (extension.size() != 2 && extension.size() != 3) return false;
  for (const ArchiveFormat& format : kArchiveFormats) {
    if (extension == format.extension) return true;
  }
  return false;
}

}  // namespace catprint::formats
