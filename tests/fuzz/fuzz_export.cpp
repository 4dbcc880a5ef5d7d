// The exports and the search on arbitrary catalogue files: whatever the tree holds (folders in
// any order, none, twice, paths that nest in circles of names), the outline meets each entry at
// most once with its levels balanced, and every writer finishes with output of a sound shape:
// one CSV row per item, JSON and the ncdu export whose brackets close, a search line per match,
// no difference of a catalogue from itself.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "catalog/catalog.h"
#include "export/catalog_diff.h"
#include "export/duplicates.h"
#include "export/exports.h"
#include "export/outline.h"
#include "export/search.h"
#include "fuzz_check.h"
#include "fuzz_dir.h"
#include "platform/io_result.h"
#include "platform/memory.h"
#include "platform/text_file.h"

namespace catprint {
namespace {

struct Counter : OutlineVisitor {
  void Item(const OutlineItem& item) override {
    FUZZ_CHECK(seen.insert(&item.entry).second);
    FUZZ_CHECK(item.depth == open);
    FUZZ_CHECK((item.kind == EntryKind::kVolume) == (item.depth == 0));
    std::string scratch;
    // A path is its folder's, which the catalogue keeps to 255 characters, and a name.
    FUZZ_CHECK(item.Path(scratch).size() <= formats::kFolderPathLength + 1 + formats::kNameLength);
    ++items;
  }
  void Enter(const OutlineItem& item) override {
    FUZZ_CHECK(item.depth == open);
    ++open;
  }
  void Leave(const OutlineItem& item) override {
    --open;
    FUZZ_CHECK(item.depth == open);
  }
  std::unordered_set<const CatalogEntry*> seen;
  int open = 0;
  std::uint64_t items = 0;
};

struct Sink : OutputSink {
  bool Write(std::string_view bytes) override {
    text += bytes;
    return true;
  }
  std::string text;
};

// Without recursion: a tree may nest as deep as its file is long.
std::uint64_t EntriesBelow(const CatalogEntry& root) {
  std::uint64_t n = 0;
  const CatalogEntry* e = root.Child();
  while (e != nullptr) {
    ++n;
    if (e->Child() != nullptr) {
      e = e->Child();
      continue;
    }
    while (e != &root && e->Next() == nullptr) e = e->Parent();
    e = e == &root ? nullptr : e->Next();
  }
  return n;
}

// Rows of RFC 4180 text: line ends outside quotes.
std::uint64_t CsvRows(const std::string& csv) {
  std::uint64_t rows = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    if (csv[i] == '"') quoted = !quoted;
    if (!quoted && csv[i] == '\r') {
      FUZZ_CHECK(i + 1 < csv.size() && csv[i + 1] == '\n');
      ++rows;
    }
  }
  FUZZ_CHECK(!quoted);
  return rows;
}

// Brackets and braces outside strings close in order; no raw control code inside a string.
void CheckJsonShape(const std::string& json) {
  std::string open;
  bool in_string = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (in_string) {
      FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
      if (c == '\\') ++i;
      if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      open += c;
    } else if (c == ']' || c == '}') {
      FUZZ_CHECK(!open.empty() && open.back() == (c == ']' ? '[' : '{'));
      open.pop_back();
    }
  }
  FUZZ_CHECK(!in_string && open.empty());
}

}  // namespace
}  // namespace catprint

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint;
  static const std::string path = fuzz::FuzzPath("INPUT.CAT");
  fuzz::PutFile(path, data, size);
  platform::SetMemoryBudget(64u << 20);
  Catalog catalog;
  CatalogReports silent;
  NewCatalog(catalog, silent);
  platform::TextReader file;
  FUZZ_CHECK(file.Open(path));
  ReadCatalog(catalog.CatalogRoot, file, silent);
  file.Close();
  platform::TakeIoResult();
  const CatalogEntry& root = *catalog.CatalogRoot;

  Counter counter;
  WalkOutline(root, counter);
  FUZZ_CHECK(counter.open == 0);
  FUZZ_CHECK(counter.items <= EntriesBelow(root));

  Sink csv, json, html, text, found;
  FUZZ_CHECK(WriteExport(ExportFormat::kCsv, root, "in.cat", csv));
  FUZZ_CHECK(CsvRows(csv.text) == counter.items + 1);
  FUZZ_CHECK(WriteExport(ExportFormat::kJson, root, "in.cat", json));
  CheckJsonShape(json.text);
  FUZZ_CHECK(WriteExport(ExportFormat::kHtml, root, "in.cat", html));
  FUZZ_CHECK(html.text.ends_with("</html>\n"));
  FUZZ_CHECK(WriteExport(ExportFormat::kText, root, "in.cat", text));
  Sink ncdu, differences, copies;
  FUZZ_CHECK(WriteExport(ExportFormat::kNcdu, root, "in.cat", ncdu));
  CheckJsonShape(ncdu.text);
  // A catalogue differs from itself in nothing.
  const DiffResult diff = DiffCatalogs(root, root, std::nullopt, differences);
  FUZZ_CHECK(diff.differences == 0 && differences.text.empty());
  FindDuplicates({{"in.cat", &root}}, DuplicateKeys{}, copies);
  const FindResult result = FindEntries(root, FindQuery{}, "", found);
  FUZZ_CHECK(result.matches == counter.items);
  std::uint64_t lines = 0;
  for (const char c : found.text) lines += c == '\n';
  FUZZ_CHECK(lines == counter.items);
  return 0;
}
