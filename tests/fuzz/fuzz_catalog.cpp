// The catalogue reader on arbitrary catalogue files. Each input is loaded four times: with a
// large budget in the normal read blocks; the same in tiny blocks, where lines cross the block
// ends and the field-by-field reader takes over from the in-place one, so both must build the
// same tree; with half the memory the first load took, which stops the load part way and must
// keep the entries before that point; and with no memory at all. Every tree must be well linked,
// cost exactly what the budget lost, and give all of it back when it goes. The input cut short
// at a place it chooses must give the first entries of the whole one and none that it lacks,
// and say that it is cut unless it gives them all.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "fuzz_check.h"
#include "fuzz_dir.h"
#include "platform/headless_console.h"
#include "platform/io_result.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace catprint {
namespace {

constexpr std::uint32_t kLargeBudget = 64u << 20;
// The reader stops before an entry when this many bytes or fewer are free.
constexpr std::uint32_t kReserveBytes = 322;

const std::string& InputPath() {
  static const std::string path = fuzz::FuzzPath("INPUT.CAT");
  return path;
}

const std::string& CutPath() {
  static const std::string path = fuzz::FuzzPath("CUT.CAT");
  return path;
}

struct Loaded {
  std::string tree;  // a line an entry, in the order of the file
  std::uint64_t entries = 0;
  bool read_error = false;
  bool out_of_memory = false;
  bool cut_short = false;
};

void AppendEntryLine(std::string& out, const CatalogEntry& e, std::size_t depth) {
  char numbers[96];
  std::snprintf(
      numbers, sizeof numbers, "%zu %d %u %016llx %u [", depth, e.LeadNumber, unsigned{e.Attr},
      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(e.Size)), unsigned{e.Date});
  out += numbers;
  out += e.ExtraText.View();
  out += "] ";
  out += e.Name.View();
  if (e.HasComment()) {
    out += " {";
    out += e.CommentText();
    out += "}";
  }
  out += '\n';
}

// Walks the tree without recursion and checks its links on the way. The budget paid for every
// entry, so a walk that meets more entries than it paid for has found a cycle.
Loaded WalkTree(const CatalogEntry* root, std::uint32_t paid) {
  FUZZ_CHECK(root != nullptr);
  FUZZ_CHECK(root->Parent() == nullptr);
  FUZZ_CHECK(root->Next() == nullptr);
  FUZZ_CHECK(root->Name.View() == "root");
  Loaded loaded;
  std::uint64_t comments_cost = 0;
  std::vector<const CatalogEntry*> path{root};
  const CatalogEntry* e = root->Child();
  while (e != nullptr) {
    FUZZ_CHECK(e->Parent() == path.back());
    FUZZ_CHECK(++loaded.entries * platform::kEntryBytes <= paid);
    FUZZ_CHECK(e->Name.length <= formats::kNameLength);
    FUZZ_CHECK(e->ExtraText.length <= formats::kExtraTextLength);
    FUZZ_CHECK(e->CommentText().size() <= CommentCapacity(*e));
    if (e->HasComment()) comments_cost += platform::CommentBytes(e->CommentText().size());
    AppendEntryLine(loaded.tree, *e, path.size());
    if (e->Child() != nullptr) {
      path.push_back(e);
      e = e->Child();
      continue;
    }
    while (e->Next() == nullptr && path.size() > 1) {
      e = path.back();
      path.pop_back();
    }
    e = e->Next();
  }
  FUZZ_CHECK(loaded.entries * platform::kEntryBytes + comments_cost == paid);
  return loaded;
}

Loaded LoadWith(std::uint32_t budget, std::size_t block_bytes, std::size_t file_size,
                const std::string& path = InputPath()) {
  platform::SetMemoryBudget(budget);
  Loaded loaded;
  {
    Catalog catalog;
    CatalogReports silent;
    NewCatalog(catalog, silent);
    const std::uint32_t empty_catalogue_free = platform::FreeMemory();
    platform::TextReader file(block_bytes);
    FUZZ_CHECK(file.Open(path));
    const ReadOutcome outcome = ReadCatalog(catalog.CatalogRoot, file, silent);
    file.Close();
    platform::TakeIoResult();

    const std::uint32_t free_after = platform::FreeMemory();
    FUZZ_CHECK(free_after <= empty_catalogue_free);
    loaded = WalkTree(catalog.CatalogRoot, empty_catalogue_free - free_after);
    loaded.read_error = outcome.ReadError;
    loaded.out_of_memory = outcome.OutOfMemory;
    loaded.cut_short = outcome.CutShort;
    // Each entry kept had its line end in the file: none is made up where the file ends.
    FUZZ_CHECK(loaded.entries <= std::uint64_t{file_size});
    FUZZ_CHECK(outcome.OutOfMemory == (free_after <= kReserveBytes));

    NewCatalog(catalog, silent);
    FUZZ_CHECK(platform::FreeMemory() == empty_catalogue_free);
  }
  FUZZ_CHECK(platform::FreeMemory() == budget);
  return loaded;
}

}  // namespace
}  // namespace catprint

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace catprint;
  static platform::HeadlessConsole console;
  platform::InstallConsole(console);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint;
  fuzz::PutFile(InputPath(), data, size);
  const Loaded whole = LoadWith(kLargeBudget, platform::TextReader::kDefaultBlockBytes, size);
  FUZZ_CHECK(!whole.out_of_memory);

  constexpr std::size_t kTinyBlocks[] = {1, 2, 3, 5, 8, 13, 64};
  const Loaded in_blocks = LoadWith(kLargeBudget, kTinyBlocks[size % std::size(kTinyBlocks)], size);
  FUZZ_CHECK(in_blocks.tree == whole.tree);
  FUZZ_CHECK(in_blocks.read_error == whole.read_error);

  const std::uint64_t whole_cost = whole.entries * platform::kEntryBytes;
  const auto half_budget = static_cast<std::uint32_t>(
      platform::kEntryBytes + platform::kCommentBytes + kReserveBytes + whole_cost / 2);
  const Loaded half = LoadWith(half_budget, platform::TextReader::kDefaultBlockBytes, size);
  FUZZ_CHECK(whole.tree.starts_with(half.tree));

  const Loaded none = LoadWith(0, platform::TextReader::kDefaultBlockBytes, size);
  FUZZ_CHECK(none.entries == 0 && none.out_of_memory);

  // Cut short, the input is read as far as it goes. (A cut that leaves no CR would be read with
  // LF line ends, another file.)
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t cut_at = size == 0 ? 0 : data[size / 2] * 131 % size;
  const std::string_view cut = bytes.substr(0, cut_at);
  // (A cut that leaves no byte is an empty file, which is the empty catalogue.)
  if (cut_at > 0 &&
      (cut.find('\r') == std::string_view::npos) == (bytes.find('\r') == std::string_view::npos)) {
    fuzz::PutFile(CutPath(), cut);
    const Loaded part =
        LoadWith(kLargeBudget, platform::TextReader::kDefaultBlockBytes, cut_at, CutPath());
    FUZZ_CHECK(whole.tree.starts_with(part.tree));
    if (!part.cut_short && !part.read_error) FUZZ_CHECK(part.tree == whole.tree);
  }
  return 0;
}
