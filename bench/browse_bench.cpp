// Browsing costs on a synthetic catalogue of about a million entries: building the volume list,
// opening a folder, moving the bar, paging. Headless: presenting the screen on a terminal is left
// out.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>

#include "bench_keyboard.h"
#include "browse/list_window.h"
#include "browse/view_screen.h"
#include "catalog/catalog.h"
#include "catalog/entry_list.h"
#include "masks/masks.h"
#include "platform/keys.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "screens/find.h"
#include "settings/program_settings.h"

namespace {

using namespace catprint;
using bench::Keyboard;

constexpr int kFilesPerVolume = 490;
constexpr int kBigFolders[] = {15000, 30000};

int built_volumes = -1;
std::int64_t built_entries = 0;

Catalog& Catalogue() {
  static Catalog catalog;
  return catalog;
}

CatalogEntry* AddVolume(CatalogEntry* previous, const std::string& name, int files) {
  CatalogEntry* volume = AppendEntry(Catalogue().CatalogRoot, previous);
  volume->Name.Assign(name);
  volume->Attr = kVolumeBit | kDirectoryBit;
  volume->Size = 1000.0 * files;
  CatalogEntry* folder = AppendEntry(volume, nullptr);
  folder->Name.Assign(name);
  folder->Attr = kDirectoryBit;
  folder->Size = -1;
  SetComment(folder, name);
  CatalogEntry* last = nullptr;
  for (int i = 1; i <= files; ++i) {
    last = AppendEntry(folder, last);
    last->Name.Assign("F" + std::to_string(i) + ".TXT");
    last->Attr = 0x20;
    last->Size = i;
  }
  built_entries += 2 + files;
  return volume;
}

// Ordinary volumes V0000: ... of 490 files each, then BIG15000: and BIG30000: at the end of the
// volume chain, where a folder lookup has the longest walk.
void BuildCatalogue(int ordinary_volumes) {
  Keyboard();
  if (built_volumes == ordinary_volumes) return;
  platform::SetMemoryBudget(std::numeric_limits<std::uint32_t>::max());
  CatalogReports silent;
  NewCatalog(Catalogue(), silent);
  built_entries = 1;
  CatalogEntry* previous = nullptr;
  for (int v = 0; v < ordinary_volumes; ++v) {
    std::string name = std::to_string(v);
    name = "V" + std::string(4 - name.size(), '0') + name + ":";
    previous = AddVolume(previous, name, kFilesPerVolume);
  }
  for (int size : kBigFolders)
    previous = AddVolume(previous, "BIG" + std::to_string(size) + ":", size);
  built_volumes = ordinary_volumes;
}

const CatalogEntry* VolumeNamed(const std::string& name) {
  return FindChildByName(Catalogue().CatalogRoot, name);
}

void BM_BuildVolumeList(benchmark::State& state) {
  BuildCatalogue(static_cast<int>(state.range(0)));
  std::int16_t count = 0;
  for (auto _ : state) {
    count = CountVisibleChildren(Catalogue().CatalogRoot, MaskSettings);
    EntryList* list = BuildEntryList(Catalogue().CatalogRoot, count, MaskSettings);
    benchmark::DoNotOptimize(list->items.data());
    FreeEntryList(list);
  }
  state.SetComplexityN(count);
  state.counters["volumes"] = count;
  state.counters["catalogue_entries"] = static_cast<double>(built_entries);
}
BENCHMARK(BM_BuildVolumeList)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// What Display-dir does before it draws: the path, the folder lookup, the count, the memory test,
// the list; then the list is freed as the window closes.
void OpenFolder(const CatalogEntry& entry) {
  const CatalogEntry* folder = FindFolder(Catalogue(), FolderPathOf(entry));
  const std::int16_t n = CountVisibleChildren(folder, MaskSettings);
  if (!ListFitsInMemory(n)) return;
  EntryList* list = BuildEntryList(folder, n, MaskSettings);
  benchmark::DoNotOptimize(list->items.data());
  FreeEntryList(list);
}

void BM_OpenFolder(benchmark::State& state) {
  BuildCatalogue(2000);
  const CatalogEntry* volume = VolumeNamed("BIG" + std::to_string(state.range(0)) + ":");
  for (auto _ : state) OpenFolder(*volume);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenFolder)
    ->Arg(15000)
    ->Arg(30000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// The same with the default include masks switched on: every name is matched.
void BM_OpenFolderIncludeMasks(benchmark::State& state) {
  BuildCatalogue(2000);
  const CatalogEntry* volume = VolumeNamed("BIG" + std::to_string(state.range(0)) + ":");
  MaskSettings.UseIncludeMasks = true;
  for (auto _ : state) OpenFolder(*volume);
  MaskSettings.UseIncludeMasks = false;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenFolderIncludeMasks)
    ->Arg(15000)
    ->Arg(30000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// The user's view of it: from the volume list, End to the largest volume, D, the first page of
// 30,000 entries drawn, then Esc twice (the parent redrawn, the volume list closed).
void BM_OpenLargestFolderEndToEnd(benchmark::State& state) {
  BuildCatalogue(2000);
  auto& keys = Keyboard();
  const std::int16_t n = CountVisibleChildren(Catalogue().CatalogRoot, MaskSettings);
  EntryList* volumes = BuildEntryList(Catalogue().CatalogRoot, n, MaskSettings);
  FindState find;
  for (auto _ : state) {
    keys.Keys({0, key::kEnd, 'D', key::kEsc, key::kEsc});
    ViewScreen(Catalogue(), find, *volumes, 1);
  }
  FreeEntryList(volumes);
}
BENCHMARK(BM_OpenLargestFolderEndToEnd)->Unit(benchmark::kMicrosecond);

EntryList* LargestList() {
  BuildCatalogue(2000);
  const CatalogEntry* folder = FindFolder(Catalogue(), "BIG30000:");
  return BuildEntryList(folder, CountVisibleChildren(folder, MaskSettings), MaskSettings);
}

// Down and Up within one page: each key should cost two line writes, the old line without the
// bar and the new one with it.
void BM_MoveBarWithinPage(benchmark::State& state) {
  EntryList* list = LargestList();
  auto& keys = Keyboard();
  std::int16_t selection = -5;
  keys.Keys({'x'});
  ListWindowKey(*list, 1, 1, selection);
  constexpr int kMoves = 20;
  std::uint64_t writes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kMoves / 2; ++i) keys.Keys({0, key::kDown, 0, key::kUp});
    keys.Keys({'x'});
    const std::uint64_t before = platform::TheScreen().Generation();
    ListWindowKey(*list, 1, 1, selection);
    // Less the bar drawn on entry and removed on leaving.
    writes += platform::TheScreen().Generation() - before - 2;
  }
  state.counters["screen_writes_per_key"] =
      static_cast<double>(writes) / (static_cast<double>(state.iterations()) * kMoves);
  state.counters["time_per_key"] = benchmark::Counter(
      kMoves, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  FreeEntryList(list);
}
BENCHMARK(BM_MoveBarWithinPage)->Unit(benchmark::kMicrosecond);

// PgDn from the top of the 30,000-entry list to its last page, one key at a time (each page
// drawn in full) or typed ahead (the pages in between cut short).
void PageThrough(benchmark::State& state, bool typed_ahead) {
  EntryList* list = LargestList();
  auto& keys = Keyboard();
  const int presses = (list->Count - 1) / kPageLines;
  std::uint64_t writes = 0;
  for (auto _ : state) {
    std::int16_t selection = 1;
    LastShown = 1;
    for (int i = 0; i < presses; ++i) {
      if (typed_ahead) {
        keys.TypeAhead({0, key::kPgDn});
      } else {
        keys.Keys({0, key::kPgDn});
      }
    }
    keys.Keys({'x'});
    const std::uint64_t before = platform::TheScreen().Generation();
    ListWindowKey(*list, 1, 1, selection);
    writes += platform::TheScreen().Generation() - before;
    if (selection != 1 + presses * kPageLines) state.SkipWithError("did not reach the last page");
  }
  state.counters["screen_writes_per_PgDn"] =
      static_cast<double>(writes) / (static_cast<double>(state.iterations()) * presses);
  state.counters["time_per_PgDn"] = benchmark::Counter(
      presses, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  FreeEntryList(list);
}

void BM_PgDnOneAtATime(benchmark::State& state) {
  PageThrough(state, false);
}
void BM_PgDnTypedAhead(benchmark::State& state) {
  PageThrough(state, true);
}
BENCHMARK(BM_PgDnOneAtATime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PgDnTypedAhead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
