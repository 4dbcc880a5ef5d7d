// Builds a catalogue in memory for tests, in the shape the cataloguing program writes: volumes
// under the root, folder entries under each volume (their comment the folder's path), and the
// files, directories and archives of each folder under its folder entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "formats/dos_date.h"

namespace catprint::testing {

struct TestEntry {
  std::string name;
  std::uint8_t attr = 0x20;
  double size = 0;
  std::uint16_t date = 0;
  std::optional<std::string> comment = std::nullopt;
  std::vector<TestEntry> children = {};
};

// A DOS packed date.
constexpr std::uint16_t DosDate(int year, int month, int day) {
  return formats::PackDosDate({.year = year, .month = month, .day = day});
}

TestEntry Volume(std::string name, double free_bytes, std::vector<TestEntry> folders);
// A folder entry: its name is the last component of the path, its comment the path.
TestEntry Folder(std::string path, std::vector<TestEntry> entries);
TestEntry File(std::string name, double size, std::optional<std::string> comment = {},
               std::uint16_t date = DosDate(1990, 3, 7));
TestEntry Dir(std::string name, std::uint16_t date = DosDate(1990, 3, 7));

// Replaces the catalogue's tree with the given volumes (NewCatalog, then the entries); returns
// the root.
CatalogEntry* LoadCatalog(Catalog& catalog, const std::vector<TestEntry>& volumes);
// The same volumes as a catalogue file holds them, lines ending in CR LF.
std::string CatalogFileText(const std::vector<TestEntry>& volumes);

// The folders of a volume whose directories nest depth levels deep, each named dir_name: every
// folder holds a file FILEnnn.TXT (nnn its level, 0 for the top) and, but the deepest, the next
// directory.
std::vector<TestEntry> NestedFolders(const std::string& volume, const std::string& dir_name,
                                     int depth);
// The name of the file a huge folder holds at index (from 1): 000001.TXT and on.
std::string HugeFolderName(int index);
// Replaces the catalogue's tree with one volume whose top folder holds count files named by
// HugeFolderName, made straight in the tree (a vector of TestEntry would be slow); returns the
// folder entry.
CatalogEntry* LoadHugeFolder(Catalog& catalog, const std::string& volume, int count);

}  // namespace catprint::testing
