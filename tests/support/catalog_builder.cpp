#include "support/catalog_builder.h"

#include <string_view>
#include <utility>

#include "formats/catalog_line.h"

namespace catprint::testing {

TestEntry Volume(std::string name, double free_bytes, std::vector<TestEntry> folders) {
  return TestEntry{
      .name = std::move(name), .attr = 0x08, .size = free_bytes, .children = std::move(folders)};
}

TestEntry Folder(std::string path, std::vector<TestEntry> entries) {
  const auto slash = path.find_last_of('\\');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return TestEntry{.name = std::move(name),
                   .attr = 0x10,
                   .size = -1,
                   .comment = std::move(path),
                   .children = std::move(entries)};
}

TestEntry File(std::string name, double size, std::optional<std::string> comment,
               std::uint16_t date) {
  return TestEntry{.name = std::move(name),
                   .attr = 0x20,
                   .size = size,
                   .date = date,
                   .comment = std::move(comment)};
}

TestEntry Dir(std::string name, std::uint16_t date) {
  return TestEntry{.name = std::move(name), .attr = 0x10, .size = -1, .date = date};
}

namespace {

void Append(CatalogEntry* parent, const std::vector<TestEntry>& entries) {
  CatalogEntry* previous = nullptr;
  for (const TestEntry& source : entries) {
    CatalogEntry* entry = AppendEntry(parent, previous);
    entry->Name.Assign(source.name);
    entry->Attr = source.attr;
    entry->Size = source.size;
    entry->Date = source.date;
    if (source.comment) SetComment(entry, *source.comment);
    Append(entry, source.children);
    previous = entry;
  }
}

// Each entry's line, its comment line, then its children; the last of a level has no next flag.
void AppendText(const std::vector<TestEntry>& entries, std::string& text) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TestEntry& e = entries[i];
    formats::AppendEntryLine({.lead = 1,
                              .attr = e.attr,
                              .size = e.size,
                              .date = e.date,
                              .extra_text = formats::kBlankExtraText,
                              .comment = e.comment.has_value(),
                              .next = i + 1 < entries.size(),
                              .child = !e.children.empty(),
                              .name = e.name},
                             text);
    if (e.comment) formats::AppendCommentLine(*e.comment, text);
    AppendText(e.children, text);
  }
}

}  // namespace

std::string CatalogFileText(const std::vector<TestEntry>& volumes) {
  std::string text;
  AppendText(volumes, text);
  return text;
}

CatalogEntry* LoadCatalog(Catalog& catalog, const std::vector<TestEntry>& volumes) {
  CatalogReports silent;
  NewCatalog(catalog, silent);
  Append(catalog.CatalogRoot, volumes);
  return catalog.CatalogRoot;
}

std::vector<TestEntry> NestedFolders(const std::string& volume, const std::string& dir_name,
                                     int depth) {
  std::vector<TestEntry> folders;
  std::string path = volume;
  for (int level = 0; level <= depth; ++level) {
    char file[32];
    std::snprintf(file, sizeof file, "FILE%03d.TXT", level);
    TestEntry folder = Folder(path, {File(file, level + 1)});
    if (level < depth) folder.children.push_back(Dir(dir_name));
    folders.push_back(std::move(folder));
    path += "\\" + dir_name;
  }
  return folders;
}

std::string HugeFolderName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "%06d.TXT", index);
  return name;
}

CatalogEntry* LoadHugeFolder(Catalog& catalog, const std::string& volume, int count) {
  LoadCatalog(catalog, {Volume(volume, 0, {Folder(volume, {})})});
  CatalogEntry* folder = catalog.CatalogRoot->Child()->Child();
  CatalogEntry* previous = nullptr;
  for (int i = 1; i <= count; ++i) {
    previous = AppendEntry(folder, previous);
    previous->Name.Assign(HugeFolderName(i));
    previous->Attr = 0x20;
    previous->Size = i;
    previous->Date = DosDate(1990, 3, 7);
  }
  return folder;
}

}  // namespace catprint::testing
